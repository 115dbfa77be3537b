#pragma once
// The desktop's store of secrets, so that no secret lies in a file in clear.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

/// The secrets of one service, each under a key. Every request answers once, later, on the
/// thread that made it, which runs an event loop; without a store on the desktop it answers
/// with a failure. Requests still open when the object goes are not answered.
class secret_store : public QObject {
public:
    explicit secret_store(QString service, QObject *parent = nullptr);

    void write(const QString &key, const QByteArray &secret, std::function<void(bool stored)> done);
    /// None when there is no such secret or the store can't be reached.
    void read(const QString &key, std::function<void(std::optional<QByteArray> secret)> done);
    /// True when the secret is gone, also when there was none.
    void erase(const QString &key, std::function<void(bool erased)> done);

private:
    QString m_service;
};

}
