#include "widgets/base/web_link.h"

#include "shared/log.h"

#include <QDesktopServices>

bool is_web_link(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool open_web_link(const QUrl &url)
{
    if (!is_web_link(url)) {
        log_line(
            QStringLiteral("Refused to open a link that is not a web or mail address: %1").arg(url.toDisplayString()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}
