#pragma once
// Pictures that the server's texts name, fetched over the web with a bound on size and time.
#include <QPixmap>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QObject;

inline constexpr qint64 picture_max_bytes = 8 * 1024 * 1024;
inline constexpr int picture_timeout_ms = 20000;

/// Fetches the picture at an http or https address; `done` gets it, or a null pixmap when the address,
/// the transfer or the data is unusable. Nothing is called once `context` is gone.
void fetch_picture(QNetworkAccessManager *network, const QUrl &url, QObject *context,
                   std::function<void(const QPixmap &)> done);
