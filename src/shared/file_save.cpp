#include "shared/file_save.h"

#include "platform/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

int unix_mode(QFileDevice::Permissions permissions)
{
    int mode = 0;
    const std::pair<QFileDevice::Permission, int> bits[] = {
        {QFileDevice::ReadOwner, 0400}, {QFileDevice::WriteOwner, 0200}, {QFileDevice::ExeOwner, 0100},
        {QFileDevice::ReadGroup, 040},  {QFileDevice::WriteGroup, 020},  {QFileDevice::ExeGroup, 010},
        {QFileDevice::ReadOther, 04},   {QFileDevice::WriteOther, 02},   {QFileDevice::ExeOther, 01}};
    for (const auto &[permission, bit] : bits)
        if (permissions.testFlag(permission))
            mode |= bit;
    return mode;
}

bool save_with_mode(const QString &path, const QByteArray &bytes, int mode, QString *error, bool *opened = nullptr)
{
    if (opened)
        *opened = false;
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be made").arg(folder);
        return false;
    }
    std::string reason;
    if (platform::save_file(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), bytes.size()),
                            reason, mode, opened))
        return true;
    if (error)
        *error = QString::fromStdString(reason);
    return false;
}

}

bool save_file(const QString &path, const QByteArray &bytes, QString *error, bool *opened)
{
    return save_with_mode(path, bytes, -1, error, opened);
}

bool save_file(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions, QString *error)
{
    return save_with_mode(path, bytes, unix_mode(permissions), error);
}

void remove_save_leftovers(const QString &folder)
{
    platform::remove_save_leftovers(QFile::encodeName(folder).toStdString());
}
