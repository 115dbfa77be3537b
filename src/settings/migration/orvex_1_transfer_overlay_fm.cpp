#include "settings/migration/orvex_1_transfer_overlay_fm.h"

#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/overlays/overlay_kit.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QStackedWidget>

using namespace overlay_kit;

namespace {

constexpr u32 text_went_wrong = 5;
constexpr u32 text_are_you_sure = 278;
constexpr u32 text_removed = 279;
constexpr u32 text_transferred_back = 280;
constexpr u32 text_keep_device = 281;
constexpr u32 text_yes_transfer = 282;
constexpr QSize card{340, 442};
constexpr qint16 direction_here = 0;
constexpr qint16 direction_back = 1;
constexpr int start_height = 318;
constexpr int processing_height = 204;
constexpr int processing_gap = 80;
constexpr int button_gap = 12;

} // namespace

orvex_1_transfer_overlay_fm_c::orvex_1_transfer_overlay_fm_c(orvex_1_transfer_overlay_owner_i *owner, QWidget *parent)
    : migration_overlay_base_fm_c(owner, parent)
{
    setObjectName(QStringLiteral("orvex_1_transfer_overlay_fm_c"));
    resize(567, 620);
    build_pages(card, build_start_page(), QStringLiteral("Your device has been successfully \ntransfered to ORVEX 1."));
    install_fade(content());
    // Shown at once: the fade only ever runs out.
    fade_effect()->setOpacity(1.0);
    pages()->setCurrentWidget(start_page());

    add_text_item(m_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    register_page_texts();
    attach_to_kernel();
    // Without a language the design texts stay, and their widths are measured once.
    if (!language_manager())
        relayout();
}

orvex_1_transfer_overlay_fm_c::~orvex_1_transfer_overlay_fm_c() = default;

QWidget *orvex_1_transfer_overlay_fm_c::build_start_page()
{
    QWidget *start = make_panel(nullptr, QStringLiteral("tab_start"));
    m_warning = make_picture(start, QStringLiteral("wg_warning"),
                             QStringLiteral(":/resource/graphic/icons/warning-l.png"), 48, 48);
    m_title = make_label(start, QStringLiteral("lb_start_title"), title_style, Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("Are you sure?"));
    m_description = make_label(start, QStringLiteral("lb_start_description"), description_style, Qt::AlignCenter,
                               QStringLiteral("If you continue, your device will be removed \nfrom ORVEX 2 and "
                                              "transferred back to ORVEX 1.\nSome features might not be available "
                                              "anymore. "));
    m_cancel = make_cancel_button(start, QStringLiteral("btn_cancel"), QStringLiteral("Keep Device"));
    m_transfer = make_confirm_button(start, QStringLiteral("btn_transfer"), QStringLiteral("Yes, Transfer"));
    set_start_buttons(m_cancel, m_transfer);
    return start;
}

void orvex_1_transfer_overlay_fm_c::show_overlay(u16 type)
{
    m_type = type;
    enter_host();
    pages()->setCurrentWidget(start_page());
    place_card();
}

QRect orvex_1_transfer_overlay_fm_c::card_geometry() const
{
    const int card_height = content()->height();
    return {0, (height() - card_height) / 2, width(), card_height};
}

void orvex_1_transfer_overlay_fm_c::send_request()
{
    auto *modules = service<module_mgr_i>();
    if (device_module_i *module = modules ? modules->find_module(m_type) : nullptr)
        module->hide();
    // The device goes back without its profiles; the modules hear of it before the request.
    announce(direction_back);
    post_message(MSG_MIGRATION_REQUEST, make_payload(direction_back, qint32(1), qint16(m_type)));
}

void orvex_1_transfer_overlay_fm_c::announce(qint16 direction)
{
    post_message(MSG_MIGRATION_PROFILES, make_payload(direction, qint16(m_type), false));
    m_announced_back = direction == direction_back;
}

void orvex_1_transfer_overlay_fm_c::take_reply(const migration_reply &reply)
{
    if (reply.ok && reply.types.contains(qint16(m_type))) {
        // A late success after a failure: the device has gone back after all.
        if (!m_announced_back)
            announce(direction_back);
        show_final();
        return;
    }
    // The device stays with this suite, as the Migration list does: its module takes it up again.
    if (m_announced_back)
        announce(direction_here);
    if (reply.ok || (reply.error >= 1 && reply.error <= 3))
        show_failure(text_went_wrong);
    else
        show_failure(0);
}

void orvex_1_transfer_overlay_fm_c::close_after_success()
{
    fade_out();
}

void orvex_1_transfer_overlay_fm_c::retranslate(u16)
{
    m_title->setText(get_translated_text(text_are_you_sure));
    m_description->setText(get_translated_text(text_removed));
    m_cancel->setText(get_translated_text(text_keep_device));
    m_transfer->setText(get_translated_text(text_yes_transfer));
    retranslate_pages(text_transferred_back);
}

void orvex_1_transfer_overlay_fm_c::relayout()
{
    relayout_pages(m_cancel->font());
    place_widgets();
}

void orvex_1_transfer_overlay_fm_c::place_widgets()
{
    const int w = pages()->width();
    const int s = (pages()->height() - start_height) / 2;
    m_warning->move((w - m_warning->width()) / 2, s);
    m_title->setGeometry(0, s + 88, w, 60);
    m_description->setGeometry(0, s + 138, w, 54);
    const int x = (w - m_transfer->width() - m_cancel->width() - button_gap) / 2;
    m_cancel->move(x, s + 214);
    m_transfer->move(x + m_cancel->width() + button_gap, s + 214);
    place_pages(processing_height, processing_gap);
}
