#include "server/overlays/notice_page.h"

#include "server/common/link_check.h"
#include "server/overlays/rich_text.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/forms/form_base.h"
#include "widgets/overlays/overlay_kit.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace notice_page {

QWidget *make_panel(QWidget *form, const QString &style)
{
    auto *panel = new QWidget(form);
    panel->setObjectName(QStringLiteral("wg_background"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(style);
    return panel;
}

zorvik_scaled_button_c *make_close_button(QWidget *panel, const QColor &colour)
{
    zorvik_scaled_button_c *button = overlay_kit::make_scaled_close_button(panel);
    button->set_normal_color(colour);
    button->set_hover_color(colour);
    button->set_select_color(colour);
    return button;
}

QString scroll_style(int bar_width, int bar_margin)
{
    return QStringLiteral("QScrollArea { background-color: transparent; border: none; }QScrollBar:vertical {    "
                          "border: none;    background: transparent;    width: %1px;    margin: 0px 0px 0px %2px;}"
                          "QScrollBar::handle:vertical {    background-color: #878686;    min-height: 20px;    "
                          "border-radius: 5px;}QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical {    "
                          "height: 0px;}QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {    background: "
                          "none;}")
        .arg(bar_width)
        .arg(bar_margin);
}

QLabel *make_title(form_base_c *form, QWidget *parent, const QString &name, const QString &title)
{
    auto *label = new QLabel(title.toUpper(), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #b3b1b1; background-color: transparent;"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->add_text_item(label, QStringLiteral("KELVANE"), 24, 0.02);
    form->apply_text_font(label);
    return label;
}

QLabel *make_description(form_base_c *form, QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(clean_rich_text(colour_links(text)), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    // Links of any other scheme stay where they are.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString &address) { open_link(QUrl(address, QUrl::TolerantMode)); });
    label->setStyleSheet(QStringLiteral("color: #878686; background-color: transparent;"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form->add_text_item(label, QStringLiteral("KELVANE"), 15, 0.02);
    form->apply_text_font(label);
    return label;
}

int wrapped_height(const QLabel *label, int width)
{
    return QFontMetrics(label->font()).boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, label->text()).height() +
           5;
}

QPixmap rounded(const QPixmap &picture, QSize box, qreal radius)
{
    if (picture.isNull())
        return {};
    // Scaled for the screen's pixels, so that a large picture stays sharp at a device pixel ratio of 2.
    const qreal ratio = qMax(picture.devicePixelRatio(), qApp->devicePixelRatio());
    // Fitted in the widgets' pixels first, so that the picture has the same size at every ratio.
    const QSize fitted = picture.deviceIndependentSize().toSize().scaled(box, Qt::KeepAspectRatio);
    QPixmap scaled = picture.scaled(fitted * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    QPixmap result(scaled.size());
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), scaled.deviceIndependentSize()), radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, scaled);
    return result;
}

}
