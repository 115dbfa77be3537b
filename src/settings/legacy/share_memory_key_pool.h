#pragma once
// The shared-memory segments of the requests to the previous suite's monitor. Each request gets a
// free key of a numbered cycle; the pool keeps its segment attached for at least a minute, so
// that the monitor can read it, and releases it at the first request after that.
#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QSharedMemory;

class share_memory_key_pool_c {
public:
    /// `clock` gives milliseconds; by default those since construction.
    explicit share_memory_key_pool_c(std::function<quint32()> clock = {});
    ~share_memory_key_pool_c();
    share_memory_key_pool_c(const share_memory_key_pool_c &) = delete;
    share_memory_key_pool_c &operator=(const share_memory_key_pool_c &) = delete;

    /// A detached segment object whose key prefix + "_" + number was free; owned by the pool.
    /// Null for an empty prefix, when the pool holds `max_segments`, or when no number of the
    /// cycle is free.
    QSharedMemory *create_share_memory_key(const QString &prefix);
    /// A segment object for a key that somebody else created; the caller owns it. Null for an
    /// empty key.
    static std::unique_ptr<QSharedMemory> adopt_share_memory_key(const QString &key);
    /// Deletes the objects that are `expiry_ms` old or older.
    void remove_expired_keys();
    qsizetype size() const { return qsizetype(m_entries.size()); }

    /// Key numbers run from 0 to 10000.
    static constexpr quint32 key_numbers = 10001;
    static constexpr quint32 expiry_ms = 60001;
    /// Far below the system's limit of 4096 segments, which other programs share.
    static constexpr qsizetype max_segments = 1024;

private:
    struct entry {
        std::unique_ptr<QSharedMemory> memory;
        quint32 created_ms;
    };
    /// Creates and drops a one-byte segment under the key; a leftover of an ended process that
    /// nobody holds any more is reclaimed first.
    static bool probe(QSharedMemory &memory);

    std::vector<entry> m_entries;
    quint32 m_counter = 0;
    QElapsedTimer m_elapsed;
    std::function<quint32()> m_clock;
};
