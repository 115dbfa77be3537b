#pragma once
// What the notice and campaign overlays share: the scroll area of a page's texts, the heights
// of wrapped labels, pictures with rounded corners and the checked opening of links.
#include <QPixmap>
#include <QString>

class QLabel;
class QScrollArea;
class QWidget;
class form_base_c;

namespace notice_page {

/// The style of a page's scroll area: a bar `bar_width` wide after a margin of `bar_margin`.
QString scroll_style(int bar_width, int bar_margin);
/// A word-wrapped label of the page's title in capitals, registered with the form's fonts.
QLabel *make_title(form_base_c *form, QWidget *parent, const QString &name, const QString &title);
/// A label of the description with coloured links and without the server's fonts; links go
/// through the checked opener.
QLabel *make_description(form_base_c *form, QWidget *parent, const QString &name, const QString &text);
/// The height of the label's text wrapped at that width, with 5 pixels to spare.
int wrapped_height(const QLabel *label, int width);
/// The picture scaled into `box` keeping its shape, with corners of that radius.
QPixmap rounded(const QPixmap &picture, QSize box, qreal radius);

}
