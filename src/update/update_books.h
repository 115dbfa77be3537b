#pragma once
// The update client's memory between runs, in the Update folder: Update.ini holds, for each
// product type, the latest package versions that the server offers and the verified package files
// kept there; Autoupdate.ini holds the device-record version and "JsonVersion" whose packages have
// all been fetched, which the next search sends back. This class is the only reader and writer of
// both files; the device cards and the update preparation ask it too.
#include "update/update_info.h"

#include <QStringList>

class update_books_c {
public:
    /// `folder` is the Update folder, ending in "/".
    explicit update_books_c(QString folder);

    QString folder() const { return m_folder; }
    QString update_ini_path() const;

    /// The kind, and for exactly "Firmware" "_" + vendor id + "_" + product id of the type, each
    /// as 4 lower-case hex digits.
    static QString package_prefix(u16 type, const QString &kind);

    /// The server's latest version of one package; a stored package that it supersedes goes.
    /// Any thread.
    void record_latest_version(u16 type, const QString &kind, const QVersionNumber &latest);
    /// A verified package file; then `commit_type_versions`.
    void record_downloaded_package(u16 type, const QString &kind, const QVersionNumber &version, const QString &path,
                                   const update_map &result);
    /// Whether the record's latest package file is here; a stale one is deleted.
    bool is_package_downloaded(const update_info *record) const;
    /// When every package of the type is here, its record version and JsonVersion are kept.
    void commit_type_versions(u16 type, const update_map &result);

    void set_autoupdate_version(u16 type, const QVersionNumber &version);
    void set_autoupdate_json_version(u16 type, const QString &json_version);
    QVersionNumber autoupdate_version(u16 type) const;
    QString autoupdate_json_version(u16 type) const;

    /// A "version.ini" in the type's data, module and install folders (the suite: its data folder).
    static bool is_type_installed(u16 type);
    /// The installed firmware, image set or module version of the type, by the kind.
    static QVersionNumber installed_version(u16 type, const QString &kind);

    /// Every recorded latest version is installed or its package is here.
    bool all_packages_downloaded() const;
    /// Every outdated package is here, and there is at least one.
    bool check_packages() const;
    /// The version of the package file kept in the type's group under `prefix` (a kind, or
    /// "Firmware_" with a related type's ids); "0.0.0.0" when none is recorded.
    QString downloaded_version(u16 type, const QString &prefix) const;
    /// The latest version that the server offers for one package; empty when none is recorded.
    QVersionNumber latest_version(u16 type, const QString &kind) const;

    /// One package recorded in Update.ini and kept in the Update folder.
    struct stored_package {
        QString group;
        u16 master_type = 0;
        QString prefix;
        QString path;
    };
    /// The package files of every group, in the order "Dll", "Firmware", "Images": those in the
    /// Update folder, or every one recorded.
    QList<stored_package> stored_packages(bool present_only = true) const;
    /// Forgets one stored package file, after it was installed.
    void forget_package(const stored_package &package);
    /// Removes every package key of every group ("_file" in any case, so also the versions), once
    /// the packages have been handed to the installation; "Type" stays.
    void forget_all_packages();

    /// Groups whose device module is gone are emptied; the current versions of their records in
    /// `result` become 0.0.0.0.
    void prune_removed_modules(update_map &result);
    /// Autoupdate.ini groups whose type has no data folder are emptied.
    void prune_autoupdate_groups();
    /// Empties both files and deletes everything else in the Update folder but test.ini.
    void reset_update_folder();
    static void clean_folder(const QString &dir, const QStringList &keep_files, const QStringList &keep_dirs);

    /// The Update folder path of a file name recorded in Update.ini: empty unless the name is one
    /// plain path segment.
    QString package_path(const QString &name) const;
    /// Whether the path is a regular file that is not a link.
    static bool is_package_file(const QString &path);

private:
    QString m_folder;
};
