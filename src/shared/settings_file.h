#pragma once
// INI files of the suite. Groups and keys are matched without regard to case, as is the file
// name itself, so that files written elsewhere read back here.
#include <QDateTime>
#include <QHash>
#include <QSettings>
#include <QVariant>
#include <memory>
#include <optional>

class settings_file {
public:
    /// The file `name` in `folder` (matched without regard to case).
    settings_file(const QString &folder, const QString &name);
    explicit settings_file(const QString &path);

    bool exists() const;
    QString path() const;

    /// `group` may be empty for keys outside any group.
    QVariant value(const QString &group, const QString &key, const QVariant &fallback = {}) const;
    bool contains(const QString &group, const QString &key) const;
    void set_value(const QString &group, const QString &key, const QVariant &value);
    void remove(const QString &group, const QString &key);
    /// Removes a group and every key in it.
    void remove_group(const QString &group);
    /// Removes every group and key.
    void clear();
    /// Each group once, under the file's first spelling of it.
    QStringList groups() const;
    /// Whether the file holds a key in `group`, under any spelling of it.
    bool has_group(const QString &group) const;
    QStringList keys(const QString &group) const;
    /// Writes pending changes; false when the file could not be written.
    bool sync();

private:
    /// The spelling under which the file holds a key, or the key as asked for when it holds none.
    QString stored_key(const QString &group, const QString &key) const;
    /// Every spelling under which the file holds a group, in the file's order; empty for none.
    QStringList stored_groups(const QString &group) const;
    /// The keys of one group of the file (by its spelling there, empty for the keys outside any)
    /// by their whole lower-case spelling, read when first asked for and kept up to date by this
    /// object's own changes: a look-up is one search however large the group, and a look-up in
    /// another group reads none of this one.
    const QHash<QString, QString> &stored_keys(const QString &stored_group) const;
    /// The file's groups, shared by every object of this module (each library that builds this
    /// file in keeps a list of its own) that holds the same file open, and kept up to date by their
    /// changes: a file is walked for its groups once, however many of them ask. The table lives as
    /// long as they do, as the settings' own reading of the file does, so that it is never older
    /// than the values it stands for; another module's changes reach it once they are written.
    struct group_table;
    /// The table of the objects that hold `path` open, made when none does.
    static std::shared_ptr<group_table> shared_groups(const QString &path);
    /// The groups as the settings hold them now; the caller holds the tables' lock.
    group_table &current_groups() const;
    /// Counts `count` keys of the file's spelling in or out of their group; the caller holds the
    /// tables' lock.
    void count_keys(const QString &stored, qsizetype count) const;
    /// Takes one spelling of a group out of the table; the caller holds the tables' lock.
    static void forget_group(group_table &table, const QString &stored);
    void forget_spellings() { m_spellings.clear(); }

    std::unique_ptr<QSettings> m_settings;
    std::shared_ptr<group_table> m_groups;
    /// By the group's spelling in the file.
    mutable QHash<QString, QHash<QString, QString>> m_spellings;
};

/// Lets the user read and write the file, when it is there, and keeps its other permissions: a
/// value of the suite's own is written also where the file had been made read-only.
void make_user_writable(const QString &path);

// Values that hold one data stream (stream version Qt 5.4) inside a byte array, outside any group.
bool read_settings_int(const QString &path, const QString &key, qint32 &out);
bool write_settings_int(const QString &path, const QString &key, qint32 value);
QString read_settings_string(const QString &path, const QString &key);
bool write_settings_string(const QString &path, const QString &key, const QString &value);
/// A qint32 count, then that many 32-bit values; `out` is untouched without the file, and empty
/// when the list ends early. False when the file is missing or the value empty.
bool read_settings_u32_list(const QString &path, const QString &key, QList<quint32> &out);
/// The same for 16-bit values.
bool read_settings_u16_list(const QString &path, const QString &key, QList<quint16> &out);
/// Writes a qint32 count and the values, making the file writable for its user first; `sync`
/// writes it at once.
void write_settings_u32_list(const QString &path, const QString &key, const QList<quint32> &values, bool sync);
void write_type_list_file(const QString &path, const QString &key, const QList<quint16> &values, bool sync);
/// A date and time; true whenever the value is there, `out` holding what could be read of it.
bool read_settings_datetime(const QString &path, const QString &key, QDateTime &out);
