#pragma once
// The help page's text rules, apart from its widgets.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>

/// Not empty, a letter first, and a last "." after the last "@" that is not the last character.
bool is_valid_email(const QString &address);

/// Every link of an answer shown in `colour`: a link with an inline colour gets that colour
/// replaced, one without is wrapped in a coloured span.
QString colour_links(const QString &html, const QColor &colour);

/// FAQ groups in the order of their numbers ("9" before "10" before "100"); names that are not
/// numbers follow in their own order.
QStringList faq_group_order(QStringList groups);

/// Whether a link of an answer may be opened: web and mail links only.
bool may_open_link(const QUrl &url);

/// A product's FAQ folder name as the product list shows it: blanks for "_", upper case.
QString faq_product_label(const QString &folder);
