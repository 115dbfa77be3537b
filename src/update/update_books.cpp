#include "update/update_books.h"
#include "shared/device_interfaces.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

const QString update_ini = QStringLiteral("Update.ini");
const QString autoupdate_ini = QStringLiteral("Autoupdate.ini");
const QString type_key = QStringLiteral("Type");
const QString file_suffix = QStringLiteral("_file");
const QString file_version_suffix = QStringLiteral("_file_version");
const QStringList scanned_kinds = {QStringLiteral("Dll"), QStringLiteral("Firmware"), QStringLiteral("Images")};
const QVersionNumber zero_version({0, 0, 0, 0});

/// The search worker records versions while the GUI thread reads: one operation at a time.
QRecursiveMutex &books_lock()
{
    static QRecursiveMutex lock;
    return lock;
}

QString autoupdate_group(u16 type)
{
    return get_type_name(type) + u'_' + QString::number(type);
}

QVersionNumber version_value(const settings_file &file, const QString &group, const QString &key,
                             const QString &fallback)
{
    return read_version(file.value(group, key, fallback).toString());
}

bool remove_package_file(const QString &path)
{
    return !path.isEmpty() && update_books_c::is_package_file(path) && QFile::remove(path);
}

} // namespace

update_books_c::update_books_c(QString folder) : m_folder(std::move(folder)) {}

QString update_books_c::update_ini_path() const
{
    return find_file(m_folder, update_ini);
}

QString update_books_c::package_prefix(u16 type, const QString &kind)
{
    if (kind != QLatin1String("Firmware"))
        return kind;
    return QStringLiteral("%1_%2_%3")
        .arg(kind)
        .arg(get_type_vid(type), 4, 16, QLatin1Char('0'))
        .arg(get_type_pid(type), 4, 16, QLatin1Char('0'));
}

QString update_books_c::package_path(const QString &name) const
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    return m_folder + name;
}

bool update_books_c::is_package_file(const QString &path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile();
}

QString update_books_c::downloaded_version(u16 type, const QString &prefix) const
{
    QMutexLocker lock(&books_lock());
    const settings_file file(m_folder, update_ini);
    return file.value(get_type_name(type), prefix + file_version_suffix, QStringLiteral("0.0.0.0")).toString();
}

void update_books_c::record_latest_version(u16 type, const QString &kind, const QVersionNumber &latest)
{
    QMutexLocker lock(&books_lock());
    settings_file file(m_folder, update_ini);
    const QString group = get_type_name(type);
    const QString prefix = package_prefix(type, kind);
    const QVersionNumber stored = version_value(file, group, prefix + file_version_suffix, QStringLiteral("0.0.0.0"));
    if (version_equal(latest, zero_version) || version_less(stored, latest)) {
        file.remove(group, prefix + file_version_suffix);
        remove_package_file(package_path(file.value(group, prefix + file_suffix).toString()));
        file.remove(group, prefix + file_suffix);
    }
    file.set_value(group, type_key, get_master_type(type));
    file.set_value(group, prefix, latest.toString());
    file.sync();
}

void update_books_c::record_downloaded_package(u16 type, const QString &kind, const QVersionNumber &version,
                                               const QString &path, const update_map &result)
{
    QMutexLocker lock(&books_lock());
    const QString name = QFileInfo(path).fileName();
    {
        settings_file file(m_folder, update_ini);
        const QString group = get_type_name(type);
        const QString prefix = package_prefix(type, kind);
        file.set_value(group, type_key, get_master_type(type));
        file.set_value(group, prefix + file_version_suffix, version.toString());
        file.set_value(group, prefix + file_suffix, name);
        file.sync();
    }
    write_update_log(
        QStringLiteral("Auto update : Download finish = %1, file name = %2").arg(get_type_name(type), name));
    commit_type_versions(type, result);
}

bool update_books_c::is_package_downloaded(const update_info *record) const
{
    QMutexLocker lock(&books_lock());
    settings_file file(m_folder, update_ini);
    if (!record || !file.exists())
        return false;
    const QString group = get_type_name(record->product);
    const QString prefix = package_prefix(record->product, record->kind);
    const QVersionNumber stored = version_value(file, group, prefix + file_version_suffix, QStringLiteral("0.0.0.0"));
    const QString name = file.value(group, prefix + file_suffix, QStringLiteral("None")).toString();
    if (version_less(stored, record->current_version))
        return false;
    if (version_equal(stored, zero_version) && name == QLatin1String("None"))
        return false;
    const QString path = package_path(name);
    if (path.isEmpty())
        return false;
    if (!version_equal(stored, record->latest_version) && is_package_file(path)) {
        QFile::remove(path);
        return false;
    }
    return is_package_file(path);
}

void update_books_c::commit_type_versions(u16 type, const update_map &result)
{
    QMutexLocker lock(&books_lock());
    bool ready = false;
    {
        settings_file file(m_folder, update_ini);
        if (!file.exists())
            return;
        for (const QString &group : file.groups()) {
            if (file.value(group, type_key, 0).toInt() != type)
                continue;
            for (const QString &kind : scanned_kinds) {
                const QString prefix = package_prefix(type, kind);
                const QVersionNumber installed = installed_version(type, kind);
                const QString latest = file.value(group, prefix).toString();
                if (latest.isEmpty())
                    continue;
                const QString file_version = file.value(group, prefix + file_version_suffix).toString();
                const QString path = package_path(file.value(group, prefix + file_suffix).toString());
                if (latest == file_version && !path.isEmpty() && is_package_file(path)) {
                    ready = true;
                    continue;
                }
                if (!version_equal(installed, read_version(latest))) {
                    ready = false;
                    break;
                }
            }
        }
    }
    const auto records = result.value(type);
    if (ready && !records.isEmpty() && records.first()) {
        set_autoupdate_version(type, records.first()->record_version);
        set_autoupdate_json_version(type, records.first()->json_version);
    }
}

void update_books_c::set_autoupdate_version(u16 type, const QVersionNumber &version)
{
    QMutexLocker lock(&books_lock());
    settings_file file(m_folder, autoupdate_ini);
    const QString group = autoupdate_group(type);
    file.set_value(group, QStringLiteral("Version"), version.toString());
    file.set_value(group, type_key, type);
    file.sync();
}

void update_books_c::set_autoupdate_json_version(u16 type, const QString &json_version)
{
    if (json_version.isEmpty())
        return;
    QMutexLocker lock(&books_lock());
    settings_file file(m_folder, autoupdate_ini);
    const QString group = autoupdate_group(type);
    file.set_value(group, QStringLiteral("JsonVersion"), json_version);
    file.set_value(group, type_key, type);
    file.sync();
}

QVersionNumber update_books_c::autoupdate_version(u16 type) const
{
    if (!is_type_installed(type))
        return zero_version;
    QMutexLocker lock(&books_lock());
    const settings_file file(m_folder, autoupdate_ini);
    return version_value(file, autoupdate_group(type), QStringLiteral("Version"), QStringLiteral("0.0.0.0"));
}

QString update_books_c::autoupdate_json_version(u16 type) const
{
    if (!is_type_installed(type))
        return QStringLiteral("0");
    QString json;
    {
        QMutexLocker lock(&books_lock());
        const settings_file file(m_folder, autoupdate_ini);
        json = file.value(autoupdate_group(type), QStringLiteral("JsonVersion"), QStringLiteral("0")).toString();
    }
    if (type == 1 && json == QLatin1String("0"))
        return get_dll_version(1);
    return json;
}

bool update_books_c::is_type_installed(u16 type)
{
    const auto has_marker = [](const QString &folder) {
        if (folder.isEmpty())
            return false;
        const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
        return QFileInfo::exists(find_file(dir, QStringLiteral("version.ini")));
    };
    if (!has_marker(get_data_dir(type)))
        return false;
    return type == 1 || (has_marker(get_module_dir(type)) && has_marker(get_install_dir(type)));
}

QVersionNumber update_books_c::installed_version(u16 type, const QString &kind)
{
    const QString upper = kind.toUpper();
    if (upper == QLatin1String("FIRMWARE"))
        return read_version(get_fw_version(type));
    if (upper == QLatin1String("IMAGES"))
        return read_version(get_images_version(type));
    return read_version(get_dll_version(type));
}

bool update_books_c::all_packages_downloaded() const
{
    QMutexLocker lock(&books_lock());
    const settings_file file(m_folder, update_ini);
    if (!file.exists())
        return false;
    for (const QString &group : file.groups()) {
        for (const QString &kind : scanned_kinds) {
            const u16 group_type = u16(file.value(group, type_key, 0).toInt());
            const QString prefix = package_prefix(group_type, kind);
            const u16 type = kind == QLatin1String("Firmware")
                                 ? get_product_type(get_type_vid(group_type), get_type_pid(group_type))
                                 : group_type;
            const QString latest = file.value(group, prefix).toString();
            if (latest.isEmpty() || version_equal(read_version(latest), installed_version(type, kind)))
                continue;
            const QString file_version = file.value(group, prefix + file_version_suffix).toString();
            if (file_version.isEmpty())
                return false;
            const QString path = package_path(file.value(group, prefix + file_suffix).toString());
            if (latest == file_version && !path.isEmpty() && is_package_file(path))
                continue;
            return false;
        }
    }
    return true;
}

bool update_books_c::check_packages() const
{
    QMutexLocker lock(&books_lock());
    const settings_file file(m_folder, update_ini);
    if (!file.exists())
        return false;
    QList<bool> results;
    for (const QString &group : file.groups()) {
        const u16 group_type = u16(file.value(group, type_key, 0).toInt());
        const QStringList keys = file.keys(group);
        for (const QString &kind : scanned_kinds) {
            for (const QString &key : keys) {
                if (!key.startsWith(kind, Qt::CaseInsensitive) || key.endsWith(file_suffix, Qt::CaseInsensitive) ||
                    key.endsWith(QLatin1String("_version"), Qt::CaseInsensitive))
                    continue;
                u16 type = group_type;
                if (kind == QLatin1String("Firmware")) {
                    const QStringList parts = key.split(u'_');
                    bool vid_ok = false, pid_ok = false;
                    const uint vid = parts.value(1).left(4).toUInt(&vid_ok, 16);
                    const uint pid = parts.value(2).left(4).toUInt(&pid_ok, 16);
                    if (!vid_ok || !pid_ok)
                        continue;
                    const u16 pair_type = get_product_type(u16(vid), u16(pid));
                    if (get_master_type(pair_type) != get_master_type(group_type))
                        continue;
                    type = pair_type;
                }
                const QString latest_text = file.value(group, key).toString();
                if (latest_text.isEmpty())
                    continue;
                const QVersionNumber latest = read_version(latest_text);
                const QVersionNumber installed = installed_version(type, kind);
                if (version_less(latest, installed))
                    continue;
                const QString file_version = file.value(group, key + file_version_suffix).toString();
                if (!file_version.isEmpty()) {
                    const QString path = package_path(file.value(group, key + file_suffix).toString());
                    const bool ok = latest_text == file_version && !path.isEmpty() && is_package_file(path);
                    if (!ok)
                        write_update_log(QStringLiteral("%1 %2 package is not the latest version.").arg(group, kind));
                    results.append(ok);
                } else if (version_less(installed, latest)) {
                    write_update_log(QStringLiteral("%1 %2 package didn't exist.").arg(group, kind));
                    write_update_log(QStringLiteral("%1 %2 version is %3, the server version is %4.\n")
                                         .arg(group, kind, installed.toString(), latest.toString()));
                    results.append(false);
                }
            }
        }
    }
    return !results.isEmpty() && !results.contains(false);
}

QVersionNumber update_books_c::latest_version(u16 type, const QString &kind) const
{
    QMutexLocker lock(&books_lock());
    const settings_file file(m_folder, update_ini);
    return read_version(file.value(get_type_name(type), package_prefix(type, kind)).toString());
}

QList<update_books_c::stored_package> update_books_c::stored_packages(bool present_only) const
{
    QMutexLocker lock(&books_lock());
    const settings_file file(m_folder, update_ini);
    QList<stored_package> packages;
    if (!file.exists())
        return packages;
    for (const QString &group : file.groups()) {
        const u16 master = u16(file.value(group, type_key, 0).toInt());
        const QStringList keys = file.keys(group);
        for (const QString &kind : scanned_kinds) {
            for (const QString &key : keys) {
                if (!key.startsWith(kind, Qt::CaseInsensitive) || !key.endsWith(file_suffix, Qt::CaseInsensitive))
                    continue;
                const QString prefix = key.left(key.size() - file_suffix.size());
                const QString path = package_path(file.value(group, key).toString());
                if (!path.isEmpty() && (!present_only || is_package_file(path)))
                    packages.append({group, master, prefix, path});
            }
        }
    }
    return packages;
}

void update_books_c::forget_package(const stored_package &package)
{
    QMutexLocker lock(&books_lock());
    settings_file file(m_folder, update_ini);
    file.remove(package.group, package.prefix + file_version_suffix);
    file.remove(package.group, package.prefix + file_suffix);
    file.sync();
}

void update_books_c::forget_all_packages()
{
    QMutexLocker lock(&books_lock());
    settings_file file(m_folder, update_ini);
    if (!file.exists())
        return;
    for (const QString &group : file.groups())
        for (const QString &key : file.keys(group))
            if (key.contains(file_suffix, Qt::CaseInsensitive))
                file.remove(group, key);
    file.sync();
}

void update_books_c::prune_removed_modules(update_map &result)
{
    auto *modules = service<module_mgr_i>();
    QMutexLocker lock(&books_lock());
    settings_file file(m_folder, update_ini);
    if (!modules || !file.exists())
        return;
    // A connected device whose module is missing counts as known: its first module is on its way.
    QList<u16> known = modules->loaded_types() + modules->available_types() + modules->missing_module_types();
    QList<u16> known_masters;
    for (u16 type : known)
        known_masters.append(get_master_type(type));
    bool changed = false;
    for (const QString &group : file.groups()) {
        const u16 type = u16(file.value(group, type_key, 0).toInt());
        if (type == 1 || type == 2 || type == 3)
            continue;
        if ((type == 73 || type == 175) && !version_equal(read_version(get_dll_version(type)), zero_version))
            continue;
        if (known_masters.contains(get_master_type(type)))
            continue;
        file.remove_group(group);
        changed = true;
        for (u16 related : get_related_types(type))
            for (const update_ptr &record : result.value(related))
                if (record)
                    record->current_version = zero_version;
        settings_file autoupdate(m_folder, autoupdate_ini);
        if (autoupdate.exists()) {
            autoupdate.remove_group(autoupdate_group(type));
            autoupdate.sync();
        }
    }
    if (changed)
        file.sync();
}

void update_books_c::prune_autoupdate_groups()
{
    QMutexLocker lock(&books_lock());
    settings_file file(m_folder, autoupdate_ini);
    if (!file.exists())
        return;
    for (const QString &group : file.groups()) {
        const u16 type = u16(file.value(group, type_key, 0).toInt());
        if (type != 0 && !QFileInfo(get_data_dir(type)).isDir())
            file.remove_group(group);
    }
    file.sync();
}

void update_books_c::reset_update_folder()
{
    QMutexLocker lock(&books_lock());
    for (const QString &name : {autoupdate_ini, update_ini}) {
        settings_file file(m_folder, name);
        if (file.exists()) {
            file.clear();
            file.sync();
        }
    }
    clean_folder(m_folder, {autoupdate_ini, update_ini, QStringLiteral("test.ini")}, {});
}

void update_books_c::clean_folder(const QString &dir, const QStringList &keep_files, const QStringList &keep_dirs)
{
    QDir folder(dir);
    if (!folder.exists())
        return;
    const auto entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (entry.isDir() && !entry.isSymLink()) {
            if (keep_dirs.contains(entry.fileName())) {
                qDebug() << "Keep dir:" << path;
                continue;
            }
            clean_folder(path, keep_files, keep_dirs);
            if (QDir(path).removeRecursively())
                qDebug() << "Removed dir:" << path;
        } else if (keep_files.contains(entry.fileName(), Qt::CaseInsensitive)) {
            qDebug() << "Keep file:" << path;
        } else if (QFile::remove(path)) {
            qDebug() << "Removed file:" << path;
        }
    }
}
