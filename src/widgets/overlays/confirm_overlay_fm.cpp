#include "widgets/overlays/confirm_overlay_fm.h"

#include "shared/kernel_access.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QLabel>

using namespace overlay_kit;

namespace {
constexpr u32 text_not_show_again = 272;
const QString warning_picture = QStringLiteral(":/resource/graphic/icons/warning-l.png");
constexpr int button_gap = 12;
}

confirm_overlay_fm_c::confirm_overlay_fm_c(confirm_overlay_fm_owner_i *owner, QWidget *parent)
    : overlay_form_c(owner, parent)
{
    build();
    install_fade(m_content);
    add_text_item(m_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    add_text_item(m_ok, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_cancel, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_not_show, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
}

void confirm_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("confirm_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(683, 564);
    m_content = make_panel(this, QStringLiteral("wg_content"));
    m_warning = make_picture(m_content, QStringLiteral("wg_warning"), warning_picture, 48, 48);
    m_title = make_label(m_content, QStringLiteral("lb_start_title"), title_style, Qt::AlignCenter,
                         QStringLiteral("SURE, YOU WANT TO\nCANCEL?"));
    m_description = make_label(m_content, QStringLiteral("lb_start_description"), description_style,
                               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("All unsaved changes will be lost."));
    m_cancel = make_button(m_content, QStringLiteral("btn_cancel"),
                           QStringLiteral(":/icons/resource/graphic/icons/cross_small.png"), zorvik_button_c::LEFT,
                           cancel_pink_pressed, cancel_pink, QStringLiteral("Go back"));
    m_ok =
        make_button(m_content, QStringLiteral("btn_ok"), QStringLiteral(":/icons/resource/graphic/icons/checkmark.png"),
                    zorvik_button_c::RIGHT, confirm_green, confirm_green, QStringLiteral("Yes, sure"));
    m_not_show = make_not_show_box(m_content);
    connect(m_ok, &QPushButton::clicked, this, &confirm_overlay_fm_c::on_btn_ok_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &confirm_overlay_fm_c::on_btn_cancel_clicked);
}

void confirm_overlay_fm_c::set_texts(const QString &title, const QString &description)
{
    m_title->setText(title);
    m_description->setText(description);
}

void confirm_overlay_fm_c::set_ok_button_text(const QString &text, const QString &icon)
{
    m_ok->setText(text);
    m_ok->setIcon(QIcon(icon));
}

void confirm_overlay_fm_c::set_cancel_button_text(const QString &text, const QString &icon)
{
    m_cancel->setText(text);
    m_cancel->setIcon(QIcon(icon));
}

void confirm_overlay_fm_c::set_warning_image(const QString &picture)
{
    set_picture(m_warning, picture);
}

void confirm_overlay_fm_c::show_overlay()
{
    enter_host();
    relayout();
    place_widgets();
    fade_in();
}

void confirm_overlay_fm_c::retranslate(u16)
{
    m_not_show->setText(get_translated_text(text_not_show_again));
}

void confirm_overlay_fm_c::relayout()
{
    m_ok->setFixedWidth(text_width(m_ok->text(), m_ok->font()) + icon_button_padding);
    m_cancel->setFixedWidth(text_width(m_cancel->text(), m_ok->font()) + icon_button_padding);
    m_not_show->setFixedWidth(text_width(m_not_show->text(), m_not_show->font()) + check_box_padding);
}

void confirm_overlay_fm_c::place_widgets()
{
    const int w = width();
    const int h = height();
    m_content->setFixedWidth(w);
    m_title->setFixedSize(wrapped_size(m_title, w, Qt::AlignCenter));
    m_title->setFixedWidth(w);
    const int d = int(w * 17 / 60.0);
    m_description->setFixedSize(wrapped_size(m_description, d, Qt::AlignCenter));
    m_description->setFixedWidth(d);
    m_warning->move((w - m_warning->width()) / 2, 0);
    m_title->move(0, m_warning->geometry().bottom() + 40);
    m_description->move((w - d) / 2, m_title->geometry().bottom() + 20);

    const int y = m_description->geometry().bottom() + 40;
    const bool cancel = m_cancel->isVisibleTo(this);
    const bool ok = m_ok->isVisibleTo(this);
    const int total = (cancel ? m_cancel->width() : 0) + (ok ? m_ok->width() : 0) + (cancel && ok ? button_gap : 0);
    const int x = (w - total) / 2;
    if (cancel)
        m_cancel->move(x, y);
    if (ok)
        m_ok->move(cancel ? x + m_cancel->width() + button_gap : x, y);

    const int y2 = y + m_ok->height() + 64;
    m_not_show->move((w - m_not_show->width()) / 2, y2);
    m_content->setFixedHeight(y2 + m_not_show->height());
    m_content->move((w - m_content->width()) / 2, (h - m_content->height()) / 2);
}

void confirm_overlay_fm_c::resizeEvent(QResizeEvent *event)
{
    place_widgets();
    QWidget::resizeEvent(event);
}

void confirm_overlay_fm_c::showEvent(QShowEvent *event)
{
    place_widgets();
    QWidget::showEvent(event);
}

void confirm_overlay_fm_c::report_close()
{
    owner_as<confirm_overlay_fm_owner_i>()->on_confirm_overlay_close(this, m_confirmed);
}

void confirm_overlay_fm_c::on_btn_ok_clicked()
{
    m_confirmed = true;
    fade_out();
}

void confirm_overlay_fm_c::on_btn_cancel_clicked()
{
    m_confirmed = false;
    fade_out();
}
