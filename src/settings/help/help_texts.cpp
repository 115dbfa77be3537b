#include "settings/help/help_texts.h"

#include <algorithm>

bool is_valid_email(const QString &address)
{
    if (address.isEmpty() || !address.front().isLetter())
        return false;
    const qsizetype at = address.lastIndexOf(u'@');
    const qsizetype dot = address.lastIndexOf(u'.');
    return at >= 0 && dot >= 0 && at < dot && dot != address.size() - 1;
}

QString colour_links(const QString &html, const QColor &colour)
{
    static const QString link_start = QStringLiteral("<a href=");
    static const QString link_end = QStringLiteral("</a>");
    static const QString tag_end = QStringLiteral("\">");
    static const QString inline_colour = QStringLiteral(" style=\"color:#");
    const QString hex = colour.name(QColor::HexRgb).mid(1).toUpper();
    const QString open_span = QStringLiteral("<span style=\"color:#%1\">").arg(hex);
    const QString close_span = QStringLiteral("</span>");

    QString text = html;
    qsizetype start = text.indexOf(link_start);
    while (start >= 0) {
        qsizetype end = text.indexOf(link_end, start);
        if (end < 0)
            break;
        // A link whose opening tag doesn't close before its end is left as it is; the ones after it are coloured.
        const qsizetype opened = text.indexOf(tag_end, start);
        const qsizetype own = text.indexOf(inline_colour, start);
        const bool whole = opened >= 0 && opened < end;
        if (whole && (own < 0 || own > end)) {
            text.insert(opened + tag_end.size(), open_span);
            end = text.indexOf(link_end, start);
            text.insert(end, close_span);
            end += close_span.size();
        } else if (whole) {
            const qsizetype value = own + inline_colour.size();
            const qsizetype closed = text.indexOf(tag_end, value);
            if (closed >= 0 && closed < end) {
                text.replace(value, closed - value, hex);
                end = text.indexOf(link_end, start);
            }
        }
        start = text.indexOf(link_start, end);
    }
    return text;
}

QStringList faq_group_order(QStringList groups)
{
    std::stable_sort(groups.begin(), groups.end(), [](const QString &a, const QString &b) {
        bool a_number = false, b_number = false;
        const qulonglong x = a.toULongLong(&a_number), y = b.toULongLong(&b_number);
        if (a_number != b_number)
            return a_number;
        return a_number ? x < y : a < b;
    });
    return groups;
}

bool may_open_link(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

QString faq_product_label(const QString &folder)
{
    return QString(folder).replace(u'_', u' ').toUpper();
}
