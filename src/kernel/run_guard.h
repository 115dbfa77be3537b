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

    /// True when this process is now the only instance (or no lock could be made at all).
    bool take_instance();

    /// False when the guard could not make its lock and guards nothing.
    bool guarding() const;

private:
    QString m_lock_name;
    std::unique_ptr<platform::instance_lock_i> m_lock;
};
