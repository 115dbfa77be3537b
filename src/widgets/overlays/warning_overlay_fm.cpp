#include "widgets/overlays/warning_overlay_fm.h"

#include "shared/kernel_access.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QLabel>
#include <QTextEdit>

using namespace overlay_kit;

namespace {
constexpr u32 text_ok = 0;
constexpr u32 text_not_show_again = 272;
}

warning_overlay_fm_c::warning_overlay_fm_c(warning_overlay_owner_i *owner, QWidget *parent)
    : overlay_form_c(owner, parent)
{
    build();
    add_text_item(m_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    add_text_item(m_ok, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_not_show, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
    install_fade(m_content);
}

warning_overlay_fm_c::~warning_overlay_fm_c()
{
    if (has_owner())
        report_close();
}

void warning_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("warning_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(813, 530);
    m_content = make_panel(this, QStringLiteral("wg_content"));
    m_warning = make_picture(m_content, QStringLiteral("wg_warning"),
                             QStringLiteral(":/resource/graphic/icons/warning-l.png"), 48, 48);
    m_title = make_label(m_content, QStringLiteral("lb_title"), title_style, Qt::AlignCenter,
                         QStringLiteral("Left and Right click must be bound!"));
    m_title->setFixedHeight(60);
    m_description = make_label(
        m_content, QStringLiteral("lb_description"), description_style, Qt::AlignCenter,
        QStringLiteral("Left and right click functionality cannot be removed from the mouse. If you would like to "
                       "remap the mouse 1 and mouse 2 buttons you must first remap the left and right click "
                       "functionality to other buttons."));
    m_ok =
        make_button(m_content, QStringLiteral("btn_ok"), QStringLiteral(":/resource/graphic/icons/checkmark_green.png"),
                    zorvik_button_c::RIGHT, confirm_green, confirm_green, QStringLiteral("OK"));
    m_not_show = make_not_show_box(m_content);
    connect(m_ok, &QPushButton::clicked, this, &warning_overlay_fm_c::on_btn_ok_clicked);
}

void warning_overlay_fm_c::set_button_text(const QString &text)
{
    m_ok->setText(text);
    relayout();
}

void warning_overlay_fm_c::set_show_again_visible(bool visible)
{
    m_not_show->setVisible(visible);
}

void warning_overlay_fm_c::show_overlay(const QString &title, const QString &description)
{
    if (!has_owner())
        return;
    m_title->setText(title);
    m_description->setText(description);
    show_in_host();
}

void warning_overlay_fm_c::retranslate(u16)
{
    m_ok->setText(get_translated_text(text_ok));
    m_not_show->setText(get_translated_text(text_not_show_again));
}

void warning_overlay_fm_c::relayout()
{
    m_ok->setFixedWidth(text_width(m_ok->text(), m_ok->font()) + icon_button_padding);
    m_not_show->setFixedWidth(text_width(m_not_show->text(), m_not_show->font()) + check_box_padding);
}

void warning_overlay_fm_c::place_widgets()
{
    const int w = width();
    const int h = height();
    m_content->setFixedWidth(w);
    const int d = int(w * 17 / 60.0);
    m_title->setFixedSize(wrapped_size(m_title, d, Qt::AlignCenter));

    // A text document gives the height that the wrapped description needs at that width.
    QTextEdit measure;
    measure.setFixedWidth(d);
    measure.setFont(m_description->font());
    measure.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    measure.setPlainText(m_description->text());
    measure.document()->setTextWidth(d);
    m_description->setFixedSize(d, int(measure.document()->size().height()));

    m_title->setFixedWidth(d);
    m_warning->move((w - m_warning->width()) / 2, 0);
    m_title->move((w - m_title->width()) / 2, m_warning->geometry().bottom() + 40);
    m_description->move((w - m_description->width()) / 2, m_title->geometry().bottom() + 20);
    m_ok->move((w - m_ok->width()) / 2, m_description->geometry().bottom() + 40);
    int y = m_ok->geometry().bottom();
    if (m_not_show->isVisibleTo(this)) {
        m_not_show->move((w - m_not_show->width()) / 2, y + 64);
        y += 64 + m_not_show->height();
    }
    m_content->setFixedHeight(y + 1);
    m_content->move(0, (h - m_content->height()) / 2);
}

void warning_overlay_fm_c::resizeEvent(QResizeEvent *event)
{
    place_widgets();
    QWidget::resizeEvent(event);
}

void warning_overlay_fm_c::showEvent(QShowEvent *event)
{
    place_widgets();
    QWidget::showEvent(event);
}

void warning_overlay_fm_c::report_close()
{
    owner_as<warning_overlay_owner_i>()->on_warning_overlay_close(this);
}

void warning_overlay_fm_c::on_btn_ok_clicked()
{
    if (tell_owner())
        close_in_host();
}
