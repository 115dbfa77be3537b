#include "shared/settings_file.h"

#include "shared/byte_reader.h"
#include "shared/paths.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <tuple>

namespace {

template <class T>
QByteArray stream_bytes(const T &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_4);
    stream << value;
    return bytes;
}

} // namespace

settings_file::settings_file(const QString &folder, const QString &name)
    : m_settings(std::make_unique<QSettings>(find_file(folder, name), QSettings::IniFormat)),
      m_groups(shared_groups(m_settings->fileName()))
{}

settings_file::settings_file(const QString &path)
    : m_settings(std::make_unique<QSettings>(find_file(path), QSettings::IniFormat)),
      m_groups(shared_groups(m_settings->fileName()))
{}

bool settings_file::exists() const
{
    return QFileInfo::exists(m_settings->fileName());
}

QString settings_file::path() const
{
    return m_settings->fileName();
}

struct settings_file::group_table {
    /// Whether the groups below were read, and the file as it was then.
    bool read = false;
    qint64 size = -1;
    QDateTime modified;
    /// Each group by its spelling in the file, with the number of its keys, in order.
    QMap<QString, qsizetype> counts;
    /// The spellings by the lower-case one, in the order of `counts`: a file written by hand may
    /// hold one group under several.
    QHash<QString, QStringList> spelling;
};

namespace {

/// Guards the group tables, which objects of several threads share, and the objects' use of them.
QMutex group_tables_mutex;

/// The group of a key in the file's spelling ("group/key"), or empty outside any group.
QString group_of(const QString &stored)
{
    const qsizetype slash = stored.indexOf(u'/');
    return slash > 0 ? stored.left(slash) : QString();
}

/// The stamp of a file: its size (-1 without it) and when it was last written.
std::pair<qint64, QDateTime> stamp_of(const QString &path)
{
    const QFileInfo file(path);
    return {file.exists() ? file.size() : qint64(-1), file.lastModified()};
}

} // namespace

std::shared_ptr<settings_file::group_table> settings_file::shared_groups(const QString &path)
{
    // A table that its last object let go stays listed, expired, until its file is asked for again.
    // The list is no heap object kept for the whole run: a device module that holds it unloads.
    static QHash<QString, std::weak_ptr<group_table>> tables;
    const QMutexLocker lock(&group_tables_mutex);
    std::weak_ptr<group_table> &known = tables[path];
    if (auto shared = known.lock())
        return shared;
    auto made = std::make_shared<group_table>();
    known = made;
    return made;
}

const QHash<QString, QString> &settings_file::stored_keys(const QString &stored_group) const
{
    auto known = m_spellings.find(stored_group);
    if (known == m_spellings.end()) {
        QHash<QString, QString> found;
        if (stored_group.isEmpty()) {
            for (const QString &key : m_settings->childKeys())
                found.insert(key.toLower(), key);
        } else {
            m_settings->beginGroup(stored_group);
            const QStringList keys = m_settings->allKeys();
            m_settings->endGroup();
            for (const QString &key : keys) {
                const QString stored = stored_group + u'/' + key;
                found.insert(stored.toLower(), stored);
            }
        }
        known = m_spellings.insert(stored_group, std::move(found));
    }
    return *known;
}

settings_file::group_table &settings_file::current_groups() const
{
    group_table &table = *m_groups;
    auto [size, modified] = stamp_of(m_settings->fileName());
    // A missing file may have been removed under settings that still hold its keys until they
    // read it again: without a file, what the settings hold is read at every call.
    if (table.read && size >= 0 && table.size == size && table.modified == modified)
        return table;
    if (size >= 0) {
        // Written since, by another process or by settings of this one: read again here, the
        // settings hold what the file holds. Without a file nothing is read, and nothing written.
        m_settings->sync();
        std::tie(size, modified) = stamp_of(m_settings->fileName());
        m_spellings.clear();
    }
    table.read = true;
    table.size = size;
    table.modified = modified;
    table.counts.clear();
    table.spelling.clear();
    for (const QString &key : m_settings->allKeys()) {
        const QString group = group_of(key);
        if (!group.isEmpty() && table.counts[group]++ == 0)
            table.spelling[group.toLower()].append(group);
    }
    return table;
}

void settings_file::count_keys(const QString &stored, qsizetype count) const
{
    const QString group = group_of(stored);
    if (group.isEmpty() || count == 0)
        return;
    group_table &table = current_groups();
    const auto found = table.counts.find(group);
    if (found == table.counts.end()) {
        if (count > 0) {
            table.counts.insert(group, count);
            table.spelling[group.toLower()].append(group);
        }
    } else if ((*found += count) <= 0) {
        table.counts.erase(found);
        forget_group(table, group);
    }
}

void settings_file::forget_group(group_table &table, const QString &stored)
{
    table.counts.remove(stored);
    const auto found = table.spelling.find(stored.toLower());
    if (found != table.spelling.end() && found->removeOne(stored) && found->isEmpty())
        table.spelling.erase(found);
}

QStringList settings_file::stored_groups(const QString &group) const
{
    const QMutexLocker lock(&group_tables_mutex);
    return current_groups().spelling.value(group.toLower());
}

QString settings_file::stored_key(const QString &group, const QString &key) const
{
    const QString asked = group.isEmpty() ? key : group + u'/' + key;
    // Keys are almost always asked for as they were written.
    if (m_settings->contains(asked))
        return asked;
    const QString asked_group = group_of(asked);
    if (asked_group.isEmpty())
        return stored_keys({}).value(asked.toLower(), asked);
    // Only the key's own group is searched, under each of its spellings; a new key goes into it as
    // the file already spells it.
    const QStringList existing = stored_groups(asked_group);
    if (existing.isEmpty())
        return asked;
    for (const QString &spelling : existing)
        if (QString stored = stored_keys(spelling).value(spelling.toLower() + asked.mid(asked_group.size()).toLower());
            !stored.isEmpty())
            return stored;
    const QString &into = existing.contains(asked_group) ? asked_group : existing.first();
    return into + asked.mid(asked_group.size());
}

QVariant settings_file::value(const QString &group, const QString &key, const QVariant &fallback) const
{
    return m_settings->value(stored_key(group, key), fallback);
}

bool settings_file::contains(const QString &group, const QString &key) const
{
    return m_settings->contains(stored_key(group, key));
}

void settings_file::set_value(const QString &group, const QString &key, const QVariant &value)
{
    const QString stored = stored_key(group, key);
    {
        const QMutexLocker lock(&group_tables_mutex);
        // The groups are read again first when another program wrote the file, so that the key is
        // counted against the file as the settings now hold it.
        current_groups();
        if (!m_settings->contains(stored))
            count_keys(stored, 1);
        m_settings->setValue(stored, value);
    }
    const auto known = m_spellings.find(group_of(stored));
    if (known != m_spellings.end())
        known->insert(stored.toLower(), stored);
}

void settings_file::remove(const QString &group, const QString &key)
{
    const QString stored = stored_key(group, key);
    qsizetype under = 0;
    {
        const QMutexLocker lock(&group_tables_mutex);
        current_groups();
        // The key goes, and every key under it.
        m_settings->beginGroup(stored);
        under = m_settings->allKeys().size();
        m_settings->endGroup();
        count_keys(stored, -(under + (m_settings->contains(stored) ? 1 : 0)));
        if (under > 0 && group_of(stored).isEmpty()) {
            // A name outside any group that holds keys is a group itself.
            forget_group(current_groups(), stored);
        }
        m_settings->remove(stored);
    }
    const QString lower = stored.toLower();
    if (under > 0 && group_of(stored).isEmpty())
        m_spellings.remove(stored);
    const auto known = m_spellings.find(group_of(stored));
    if (known != m_spellings.end()) {
        known->remove(lower);
        if (under > 0)
            known->removeIf([&](const auto &entry) { return entry.key().startsWith(lower + u'/'); });
    }
}

void settings_file::remove_group(const QString &group)
{
    {
        const QMutexLocker lock(&group_tables_mutex);
        group_table &table = current_groups();
        for (const QString &stored : table.spelling.take(group.toLower())) {
            m_settings->remove(stored);
            table.counts.remove(stored);
            m_spellings.remove(stored);
        }
    }
}

void settings_file::clear()
{
    {
        // Every object of the file shares the emptied settings.
        const QMutexLocker lock(&group_tables_mutex);
        m_settings->clear();
        group_table &table = current_groups();
        table.counts.clear();
        table.spelling.clear();
    }
    forget_spellings();
}

QStringList settings_file::groups() const
{
    const QMutexLocker lock(&group_tables_mutex);
    const group_table &table = current_groups();
    // A group that the file holds under several spellings is one group, listed under its first.
    QStringList groups;
    for (auto it = table.counts.cbegin(); it != table.counts.cend(); ++it)
        if (const QStringList spellings = table.spelling.value(it.key().toLower());
            spellings.isEmpty() || spellings.constFirst() == it.key())
            groups.append(it.key());
    return groups;
}

bool settings_file::has_group(const QString &group) const
{
    return !stored_groups(group).isEmpty();
}

QStringList settings_file::keys(const QString &group) const
{
    if (group.isEmpty())
        return m_settings->childKeys();
    QStringList keys;
    QSet<QString> seen;
    for (const QString &stored : stored_groups(group)) {
        m_settings->beginGroup(stored);
        for (const QString &key : m_settings->childKeys())
            if (!seen.contains(key.toLower())) {
                seen.insert(key.toLower());
                keys.append(key);
            }
        m_settings->endGroup();
    }
    return keys;
}

bool settings_file::sync()
{
    m_settings->sync();
    // Another writer's changes are read in with the file.
    forget_spellings();
    {
        const QMutexLocker lock(&group_tables_mutex);
        m_groups->read = false;
    }
    return m_settings->status() == QSettings::NoError;
}

namespace {

/// The value's bytes; empty without the file or the value.
QByteArray stored_bytes(const QString &path, const QString &key)
{
    settings_file file(path);
    return file.exists() ? file.value({}, key).toByteArray() : QByteArray();
}

template <class T, class Read>
bool read_list(const QString &path, const QString &key, QList<T> &out, Read read)
{
    const QByteArray bytes = stored_bytes(path, key);
    if (bytes.isEmpty())
        return false;
    out.clear();
    byte_reader reader(bytes);
    const auto count = reader.u32();
    for (quint32 i = 0; count && i < *count; ++i) {
        const auto value = read(reader);
        if (!value) {
            // A list that ends early is no list.
            out.clear();
            break;
        }
        out.append(*value);
    }
    return true;
}

/// Reads one value of the value's data stream; false, and `out` untouched, without a byte to read.
template <class T>
bool read_stream_value(const QString &path, const QString &key, T &out)
{
    const QByteArray bytes = stored_bytes(path, key);
    if (bytes.isEmpty())
        return false;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_4);
    stream >> out;
    return true;
}

template <class T>
void write_list(const QString &path, const QString &key, const QList<T> &values, bool sync)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_5_4);
    stream << qint32(values.size());
    for (T value : values)
        stream << value;
    const QString found = find_file(path);
    make_user_writable(found);
    settings_file file(found);
    file.set_value({}, key, bytes);
    if (sync)
        file.sync();
}

} // namespace

void make_user_writable(const QString &path)
{
    const QString found = find_file(path);
    if (QFile::exists(found))
        QFile::setPermissions(found, QFile::permissions(found) | QFile::ReadUser | QFile::WriteUser);
}

bool read_settings_u32_list(const QString &path, const QString &key, QList<quint32> &out)
{
    return read_list(path, key, out, [](byte_reader &r) { return r.u32(); });
}

bool read_settings_u16_list(const QString &path, const QString &key, QList<quint16> &out)
{
    return read_list(path, key, out, [](byte_reader &r) { return r.u16(); });
}

void write_settings_u32_list(const QString &path, const QString &key, const QList<quint32> &values, bool sync)
{
    write_list(path, key, values, sync);
}

void write_type_list_file(const QString &path, const QString &key, const QList<quint16> &values, bool sync)
{
    write_list(path, key, values, sync);
}

bool read_settings_datetime(const QString &path, const QString &key, QDateTime &out)
{
    return read_stream_value(path, key, out);
}

bool read_settings_int(const QString &path, const QString &key, qint32 &out)
{
    // A value shorter than four bytes reads as the stream leaves it, 0.
    return read_stream_value(path, key, out);
}

bool write_settings_int(const QString &path, const QString &key, qint32 value)
{
    settings_file file(path);
    file.set_value({}, key, stream_bytes(value));
    return file.sync();
}

QString read_settings_string(const QString &path, const QString &key)
{
    settings_file file(path);
    if (!file.exists())
        return {};
    const QVariant value = file.value({}, key);
    // A hand-written file may hold the text itself rather than its data stream.
    if (value.typeId() != QMetaType::QByteArray)
        return value.toString();
    QDataStream stream(value.toByteArray());
    stream.setVersion(QDataStream::Qt_5_4);
    QString text;
    stream >> text;
    return stream.status() == QDataStream::Ok ? text : QString();
}

bool write_settings_string(const QString &path, const QString &key, const QString &value)
{
    settings_file file(path);
    file.set_value({}, key, stream_bytes(value));
    return file.sync();
}
