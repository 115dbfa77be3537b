#include "settings/legacy/share_memory_key_pool.h"

#include "shared/log.h"

#include <QSharedMemory>

share_memory_key_pool_c::share_memory_key_pool_c(std::function<quint32()> clock) : m_clock(std::move(clock))
{
    m_elapsed.start();
    if (!m_clock)
        m_clock = [this] { return quint32(m_elapsed.elapsed()); };
}

share_memory_key_pool_c::~share_memory_key_pool_c() = default;

bool share_memory_key_pool_c::probe(QSharedMemory &memory)
{
    if (!memory.create(1, QSharedMemory::ReadWrite)) {
        if (memory.error() != QSharedMemory::AlreadyExists)
            return false;
        // A segment outlives a process that ended without detaching. Attaching and detaching
        // removes it when nobody else holds it; one that is held stays.
        if (!memory.attach(QSharedMemory::ReadOnly))
            return false;
        memory.detach();
        if (!memory.create(1, QSharedMemory::ReadWrite))
            return false;
    }
    memory.detach();
    return true;
}

QSharedMemory *share_memory_key_pool_c::create_share_memory_key(const QString &prefix)
{
    remove_expired_keys();
    if (prefix.isEmpty())
        return nullptr;
    if (size() >= max_segments) {
        log_line(QStringLiteral("%1 create_share_memory_key fail, %2 segments held").arg(prefix).arg(max_segments),
                 true);
        return nullptr;
    }
    auto memory = std::make_unique<QSharedMemory>();
    for (quint32 tried = 0; tried < key_numbers; ++tried) {
        const quint32 number = m_counter >= key_numbers ? 0 : m_counter;
        m_counter = number + 1;
        memory->setKey(prefix + u'_' + QString::number(number));
        if (probe(*memory)) {
            QSharedMemory *made = memory.get();
            m_entries.push_back({std::move(memory), m_clock()});
            return made;
        }
        log_line(memory->key() + QStringLiteral(" create_share_memory_key fail"), true);
    }
    return nullptr;
}

std::unique_ptr<QSharedMemory> share_memory_key_pool_c::adopt_share_memory_key(const QString &key)
{
    if (key.isEmpty())
        return nullptr;
    return std::make_unique<QSharedMemory>(key);
}

void share_memory_key_pool_c::remove_expired_keys()
{
    const quint32 now = m_clock();
    std::erase_if(m_entries, [now](const entry &held) { return now - held.created_ms >= expiry_ms; });
}
