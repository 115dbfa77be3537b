#include "server/picture_fetch.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

void fetch_picture(QNetworkAccessManager *network, const QUrl &url, QObject *context,
                   std::function<void(const QPixmap &)> done)
{
    const QString scheme = url.scheme().toLower();
    if (!network || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        QTimer::singleShot(0, context, [done] { done(QPixmap()); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(picture_timeout_ms);
    QNetworkReply *reply = network->get(request);
    auto too_big = [reply] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        return announced > picture_max_bytes || reply->bytesAvailable() > picture_max_bytes;
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, too_big] {
        if (too_big())
            reply->abort();
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, too_big] {
        if (too_big())
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
        reply->deleteLater();
        QPixmap picture;
        if (reply->error() == QNetworkReply::NoError && reply->bytesAvailable() <= picture_max_bytes)
            picture.loadFromData(reply->readAll());
        done(picture);
    });
    // A reply whose context went first is still released.
    QObject::connect(context, &QObject::destroyed, reply, [reply] { reply->deleteLater(); });
}
