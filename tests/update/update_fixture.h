#pragma once
// The real kernel, whose product database answers the update client's questions, with an Update
// folder of the test's own; packages are real archives made by the archive program.
#include "kernel/kernel_fixture.h"
#include "rig/files.h"
#include "rig/wait.h"
#include "shared/framework.h"
#include "shared/paths.h"
#include "shared/update_interfaces.h"
#include "update/auto_updater.h"
#include "update/update_books.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace update_test {

inline constexpr u16 suite = 1;
inline constexpr u16 mouse = 301;
inline constexpr u16 keyboard = 302;

/// What the client tells its listeners.
class recording_listener : public listener_i, public auto_updater_listener_i {
public:
    void *query_interface(const iid &asked) override
    {
        return answer_query<listener_i, auto_updater_listener_i>(this, asked);
    }
    void release() override {}
    void on_listener_mgr_destroyed(listener_mgr_i *) override {}
    void on_search_finished() override { ++searches; }
    void on_download_started() override { ++started; }
    void on_download_finished(bool ok) override { finished.append(ok); }
    void on_download_progress(int percent) override { progress.append(percent); }
    void on_update_finished() override { ++updates; }

    int searches = 0;
    int started = 0;
    int updates = 0;
    QList<bool> finished;
    QList<int> progress;
};

/// The update client of a running kernel, with a listener registered for as long as this lives.
class listened_client {
public:
    listened_client(orvex_kernel_c *kernel, listener_i *listener)
        : m_client(dynamic_cast<auto_updater_c *>(kernel->auto_updater())), m_listener(listener)
    {
        if (m_client)
            m_client->add_listener(m_listener);
    }
    ~listened_client()
    {
        if (m_client)
            m_client->remove_listener(m_listener);
    }
    auto_updater_c *client() const { return m_client; }

private:
    auto_updater_c *m_client;
    listener_i *m_listener;
};

/// Clears what an earlier preparation left in the data folder. The updater that a test's preparation
/// started may still be running from "Install/" as the next kernel starts, which then keeps the folder.
inline void clear_install_folders()
{
    for (const QString &folder : {QStringLiteral("Install/"), QStringLiteral("InstallDeviceJson/")})
        QDir(data_dir() + folder).removeRecursively();
}

/// An archive of `files` (name -> content) made by the archive program in `folder`; those named in
/// `programs` are stored executable, those named in `read_only` without any write permission.
inline QString make_package(const QString &folder, const QString &name, const QMap<QString, QByteArray> &files,
                            const QStringList &programs = {}, const QStringList &read_only = {})
{
    const QString source = folder + QStringLiteral("/src_") + name;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        rig::write_file(source + u'/' + it.key(), it.value());
    for (const QString &program : programs)
        QFile::setPermissions(source + u'/' + program,
                              QFile::permissions(source + u'/' + program) | QFileDevice::ExeOwner);
    for (const QString &member : read_only)
        QFile::setPermissions(source + u'/' + member,
                              QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString archive = folder + u'/' + name;
    QProcess zip;
    zip.setWorkingDirectory(source);
    zip.setStandardInputFile(QProcess::nullDevice());
    zip.start(QStandardPaths::findExecutable(QStringLiteral("7zz")),
              {QStringLiteral("a"), QStringLiteral("-bd"), archive, QStringLiteral(".")});
    if (!zip.waitForFinished(-1) || zip.exitCode() != 0)
        return {};
    return archive;
}

/// Another application folder whose product folders hold these versions, by "Area/FOLDER"
/// ("Devices/ORVEX_SAMPLE"); the product database reads it from then on.
class installed_versions {
public:
    explicit installed_versions(const QMap<QString, QString> &versions)
    {
        for (auto it = versions.cbegin(); it != versions.cend(); ++it)
            rig::write_file(m_folder.filePath(QStringLiteral("Data/") + it.key() + QStringLiteral("/version.ini")),
                            "[General]\nversion=" + it.value().toUtf8() + "\n");
        override_application_dir(m_folder.path() + u'/');
    }
    ~installed_versions() { override_application_dir(QStringLiteral(ORVEX_APP_DIR)); }

private:
    QTemporaryDir m_folder;
};

inline QString md5_of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}
