#include "update/package_check.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString file_md5(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!md5.addData(&file) || !file.atEnd())
        return {};
    return QString::fromLatin1(md5.result().toHex());
}

QString archive_program()
{
    const QString program = archiver_path();
    return QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
}

bool verify_package(const QString &path, const QString &hash)
{
    write_update_log(QStringLiteral("Diagnostics downloaded module %1").arg(path));
    if (!QFileInfo(path).isFile())
        return false;
    // A file that cannot be read is no verified package.
    if (file_md5(path) != hash) {
        write_update_log(QStringLiteral("Checking downloaded module: hash is not match. file : %1").arg(path));
        return false;
    }
    const QString program = archive_program();
    if (program.isEmpty()) {
        write_update_log(archiver_path() + QStringLiteral(" not exist"));
        return false;
    }
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {QStringLiteral("t"), QStringLiteral("-bd"), QStringLiteral("--"), path});
    const bool ran = process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (ran && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
        output.contains(QLatin1String("Everything is Ok"))) {
        write_update_log(QStringLiteral("Checking downloaded module: diagnostics file success."));
        return true;
    }
    write_update_log(QStringLiteral("Checking downloaded module: diagnostics file failed."));
    return false;
}
