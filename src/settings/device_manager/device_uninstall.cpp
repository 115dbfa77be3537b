#include "settings/device_manager/device_uninstall.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr u16 suite_type = 1;

QString clean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool is_inside(const QString &path, const QString &folder)
{
    return path.startsWith(folder + u'/');
}

/// The root that `folder` lies strictly inside with no link on the way, or empty.
QString root_of(const QString &folder, const uninstall_bounds &bounds)
{
    const QString path = clean(folder);
    for (const QString &root_path : bounds.roots) {
        if (root_path.isEmpty())
            continue;
        QString root = clean(root_path);
        if (!is_inside(path, root))
            continue;
        // The folder's real place must be the same place below the root's real place: a link
        // anywhere between them could lead out of it.
        const QString real_root = QFileInfo(root).canonicalFilePath();
        const QString real = QFileInfo(path).canonicalFilePath();
        if (!real_root.isEmpty() && real == real_root + path.mid(root.size()) && !QFileInfo(path).isSymLink())
            return root;
    }
    return {};
}

bool is_kept(const QString &folder, const uninstall_bounds &bounds)
{
    const QString path = clean(folder);
    for (const QString &kept_path : bounds.kept) {
        if (kept_path.isEmpty())
            continue;
        const QString kept = clean(kept_path);
        if (path == kept || is_inside(path, kept) || is_inside(kept, path))
            return true;
    }
    return false;
}

bool may_remove(const QString &folder, const uninstall_bounds &bounds)
{
    if (root_of(folder, bounds).isEmpty() || is_kept(folder, bounds)) {
        log_line(QStringLiteral("Not removing %1: it is not a folder of a device.").arg(folder));
        return false;
    }
    return true;
}

bool exists(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

} // namespace

uninstall_bounds default_uninstall_bounds()
{
    uninstall_bounds bounds{{application_dir(), data_dir()}, {}};
    // The suite's own folders hold what every device shares.
    for (const QString &folder : {get_module_dir(suite_type), get_data_dir(suite_type), get_install_dir(suite_type)})
        if (!folder.isEmpty())
            bounds.kept.append(folder);
    return bounds;
}

bool remove_device_folder(const QString &folder, const uninstall_bounds &bounds)
{
    if (!may_remove(folder, bounds))
        return false;
    if (!QDir(clean(folder)).removeRecursively()) {
        log_line(QStringLiteral("Removing %1 failed.").arg(folder));
        return false;
    }
    return true;
}

bool remove_empty_device_folder(const QString &folder, const uninstall_bounds &bounds)
{
    const QString path = clean(folder);
    if (!QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return false;
    if (!may_remove(path, bounds))
        return false;
    if (!QDir().rmdir(path)) {
        log_line(QStringLiteral("Removing %1 failed.").arg(folder));
        return false;
    }
    return true;
}

void uninstall_device_types(const QString &name, const QList<u16> &related,
                            const std::function<device_type_folders(u16)> &folders_of,
                            const std::function<bool(u16)> &is_loaded, const uninstall_bounds &bounds)
{
    for (u16 type : related) {
        const device_type_folders folders = folders_of(type);
        const bool loaded = is_loaded(type);
        if (exists(folders.firmware)) {
            log_line(QStringLiteral("Uninstall %1 firmware data...").arg(name));
            const QString parent = QFileInfo(clean(folders.firmware)).path();
            if (remove_device_folder(folders.firmware, bounds))
                remove_empty_device_folder(parent, bounds);
        }
        if (loaded)
            continue;
        if (exists(folders.library)) {
            log_line(QStringLiteral("Uninstall %1 dll data...").arg(name));
            remove_device_folder(folders.library, bounds);
        }
        if (exists(folders.metadata)) {
            log_line(QStringLiteral("Uninstall %1 meta data...").arg(name));
            remove_device_folder(folders.metadata, bounds);
        }
    }
}
