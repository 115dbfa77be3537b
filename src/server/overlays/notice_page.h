#pragma once
// What the notice and campaign overlays share: the scroll area of a page's texts, the heights
// of wrapped labels, pictures with rounded corners and the checked opening of links.
#include <QColor>
#include <QPixmap>
#include <QString>

class QLabel;
class QScrollArea;
class QWidget;
class form_base_c;
class zorvik_scaled_button_c;

namespace notice_page {

/// The dark card with a thin border that the campaign and activity overlays share.
inline const QString card_style = QStringLiteral(
    "QWidget#wg_background {   background-color: rgb(20, 20, 20);   border: 1px solid rgb(40, 40, 40);   "
    "border-radius: 10px;}");

/// The overlay's panel "wg_background", drawn by its style sheet.
QWidget *make_panel(QWidget *form, const QString &style);
/// The cross "btn_close", 40 pixels square, that grows under the pointer; `colour` tints it.
zorvik_scaled_button_c *make_close_button(QWidget *panel, const QColor &colour);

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
