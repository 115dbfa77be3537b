#include "tools/updater/handover.h"
#include "shared/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString as_folder(QString path)
{
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

bool is_folder(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && QDir::isAbsolutePath(path) && info.isDir();
}

} // namespace

handover handover::take(const QString &setting_folder)
{
    handover result;
    settings_file file(setting_folder, QStringLiteral("UpdateInstall.ini"));
    if (!file.exists())
        return result;
    result.install_path = as_folder(file.value({}, QStringLiteral("install_path")).toString());
    result.data_path = as_folder(file.value({}, QStringLiteral("my_docunment_orvex_path")).toString());
    const QString path = file.path();
    QFile::remove(path);
    return result;
}

QString handover::problem(const QString &main_program_name) const
{
    if (!is_folder(install_path))
        return QStringLiteral("the install path \"%1\" is not an existing absolute folder").arg(install_path);
    if (!is_folder(data_path))
        return QStringLiteral("the data path \"%1\" is not an existing absolute folder").arg(data_path);
    const QFileInfo program(install_path + main_program_name);
    if (!program.isFile())
        return QStringLiteral("the install path \"%1\" holds no main program").arg(install_path);
    const QString install = QFileInfo(install_path).canonicalFilePath() + u'/';
    const QString prepared = QFileInfo(data_path + QStringLiteral("Install")).canonicalFilePath();
    if (!prepared.isEmpty() && QString(install).startsWith(prepared + u'/'))
        return QStringLiteral("the install path \"%1\" lies inside the prepared update").arg(install_path);
    return {};
}
