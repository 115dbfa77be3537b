#include "server/common/link_check.h"
#include "shared/log.h"

#include <QDesktopServices>

bool is_openable_link(const QUrl &link)
{
    if (!link.isValid() || link.isRelative())
        return false;
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !link.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !link.host().isEmpty();
}

bool open_link(const QUrl &link)
{
    if (!is_openable_link(link)) {
        log_line(QStringLiteral("Refused to open the link %1").arg(link.toString()));
        return false;
    }
    return QDesktopServices::openUrl(link);
}
