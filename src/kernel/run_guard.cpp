#include "kernel/run_guard.h"

#include <QCryptographicHash>

#include "platform/instance_lock.h"

namespace {

QString derive(const QString &key, const char *suffix)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(key.toUtf8() + suffix), QCryptographicHash::Sha1).toHex());
}

} // namespace

// The name is the one that named the shared segment: instances of every build find each other.
run_guard_c::run_guard_c(const QString &key) : m_lock_name(derive(key, "_sharedmemKey")) {}

run_guard_c::~run_guard_c() = default;

bool run_guard_c::take_instance()
{
    // The lock is a file lock of the user's own: it ends with the process, however it ends, and
    // never shuts out another user.
    if (!m_lock)
        m_lock = platform::instance_lock_i::take(m_lock_name.toStdString());
    return m_lock != nullptr;
}

bool run_guard_c::guarding() const
{
    return m_lock && m_lock->holds();
}
