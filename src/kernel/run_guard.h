#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

namespace platform {
class instance_lock_i;
}

/// Keeps the program to one instance for each user. The key names the lock through its SHA-1
/// digests, so that instances find each other without sharing anything else.
class run_guard_c {
public:
    explicit run_guard_c(const QString &key);
    ~run_guard_c();

    /// True when this process is now the only instance.
    bool take_instance();

    /// The name under which the lock is held.
    QString lock_name() const { return m_lock_key; }

private:
    QString m_key;
    QString m_lock_key;
    QString m_shared_key;
    std::unique_ptr<platform::instance_lock_i> m_lock;
};
