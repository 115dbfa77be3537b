#include "settings/migration/migration_overlay_fm.h"

#include "settings/migration/device_tile.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QDataStream>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

using namespace overlay_kit;

namespace {

constexpr u32 text_cancel = 3;
constexpr u32 text_went_wrong = 5;
constexpr u32 text_select = 269;
constexpr u32 text_migrate = 270;
constexpr u32 text_with_profiles = 271;
constexpr u32 text_transfer = 273;
constexpr u32 text_transferred = 275;
constexpr u32 text_not_connected = 285;
constexpr u32 text_no_answer = 286;
constexpr QSize card{600, 533};
constexpr int tile_gap = 8;
constexpr int bottom_height = 70;
constexpr int button_gap = 12;
constexpr int button_margin = 30;
// The processing page's marks, title and description are placed as those of the result pages.
constexpr int processing_height = 174;
constexpr int processing_gap = 50;
constexpr qint16 direction_to_this_suite = 0;

} // namespace

migration_overlay_fm_c::migration_overlay_fm_c(migration_overlay_owner_i *owner, QWidget *parent)
    : migration_overlay_base_fm_c(owner, parent)
{
    setObjectName(QStringLiteral("migration_overlay_fm_c"));
    resize(800, 619);
    build_pages(
        card, build_start_page(),
        QStringLiteral("The selected devices have successfully been transfered to the latest version of Orvex 2."));
    m_font_carrier = new QWidget(this);
    m_font_carrier->setObjectName(QStringLiteral("font_carrier"));
    m_font_carrier->hide();
    install_fade(content());
    pages()->setCurrentWidget(start_page());

    add_text_item(m_title, QStringLiteral("KELVANE"), 18, 0.05);
    add_text_item(m_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    for (QWidget *item :
         {static_cast<QWidget *>(m_transfer), static_cast<QWidget *>(m_cancel), static_cast<QWidget *>(m_profiles)})
        add_text_item(item, QStringLiteral("KELVANE Light"), 14, 0.05);
    register_page_texts();
    add_text_item(m_font_carrier, QStringLiteral("KELVANE"), 12, 0.08);
    attach_to_kernel();
    // Without a language the design texts stay, and their widths are measured once.
    if (!language_manager())
        relayout();
}

migration_overlay_fm_c::~migration_overlay_fm_c() = default;

QWidget *migration_overlay_fm_c::build_start_page()
{
    auto *start = new QWidget;
    start->setObjectName(QStringLiteral("tab_start"));
    start->setAttribute(Qt::WA_StyledBackground);
    start->setStyleSheet(QStringLiteral("QWidget#tab_start{background-color: rgb(18, 21, 26); border-radius: 6px;}"));
    auto *bar = new QWidget(start);
    bar->setObjectName(QStringLiteral("wg_top_bar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setGeometry(0, 0, card.width(), 8);
    bar->setStyleSheet(
        QStringLiteral("QWidget#wg_top_bar{border-top-left-radius: 6px; border-top-right-radius: 6px; background: "
                       "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgb(117, 56, 255), stop:0.25 rgb(196, 79, 207), "
                       "stop:1 rgb(255, 105, 177));}"));

    m_title = make_label(start, QStringLiteral("lb_start_title"), title_style, Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Select the Devices you want to transfer to Orvex 2."));
    m_title->setGeometry(40, 40, 530, 60);
    m_description =
        make_label(start, QStringLiteral("lb_start_description"), description_style, Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("Migrate your devices from Orvex to Orvex II."));
    m_description->setGeometry(40, 115, 530, 36);

    m_close = new zorvik_scaled_button_c(start);
    m_close->setObjectName(QStringLiteral("btn_close"));
    m_close->setGeometry(552, 8, 40, 40);
    m_close->setIcon(QIcon(QStringLiteral(":/icons/resource/graphic/icons/cross_small.png")));
    m_close->setIconSize({24, 24});
    m_close->set_scaled_rate(1.15);

    m_scroll = make_list_scroll(start, m_scroll_contents);
    m_scroll->setGeometry(40, 191, 520, 166);
    m_scroll->setWidgetResizable(false);
    m_scroll_contents->resize(520, 0);

    m_profiles = new zorvik_check_box_c(QStringLiteral("Transfer my device profiles"), start);
    m_profiles->setObjectName(QStringLiteral("cb_transfer_profiles"));
    m_profiles->setFixedHeight(20);
    m_profiles->move(40, 371);

    m_bottom = make_panel(start, QStringLiteral("wg_start_bottom"));
    m_bottom->setGeometry(0, card.height() - bottom_height, card.width(), bottom_height);
    m_cancel = make_cancel_button(m_bottom, QStringLiteral("btn_cancel"), QStringLiteral("Cancel"));
    m_transfer = make_confirm_button(m_bottom, QStringLiteral("btn_transfer"), QStringLiteral("Transfer"));

    connect(m_close, &QPushButton::clicked, this, &migration_overlay_fm_c::on_btn_close_clicked);
    set_start_buttons(m_cancel, m_transfer);
    return start;
}

void migration_overlay_fm_c::show_overlay()
{
    build_tiles();
    show_in_host();
    pages()->setCurrentWidget(start_page());
    place_widgets();
}

void migration_overlay_fm_c::build_tiles()
{
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return;
    auto *grid = qobject_cast<QGridLayout *>(m_scroll_contents->layout());
    if (!grid) {
        grid = new QGridLayout(m_scroll_contents);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(0);
    }
    grid->setVerticalSpacing(tile_gap);
    for (u16 index = 0; index < modules->module_count(); ++index) {
        device_module_i *module = modules->module_at(index);
        if (!module || module->module_state() != previous_suite_state)
            continue;
        auto *tile = new wg_device_tile_c(this, module->type(), m_font_carrier, m_scroll_contents);
        tile->setFixedHeight(wg_device_tile_c::tile_height);
        grid->addWidget(tile, int(m_tiles.size()), 0);
        m_tiles.append(tile);
    }
    // No tile is no height, not a negative one.
    const int count = int(m_tiles.size());
    m_scroll_contents->setFixedSize(m_scroll->width(),
                                    count ? count * (wg_device_tile_c::tile_height + tile_gap) - tile_gap : 0);
}

void migration_overlay_fm_c::update_transfer_button()
{
    m_transfer->setEnabled(std::any_of(m_tiles.cbegin(), m_tiles.cend(),
                                       [](const wg_device_tile_c *tile) { return tile->is_selected(); }));
}

void migration_overlay_fm_c::send_request()
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    qint32 count = 0;
    for (const wg_device_tile_c *tile : std::as_const(m_tiles))
        count += tile->is_selected();
    stream << direction_to_this_suite << count;
    for (const wg_device_tile_c *tile : std::as_const(m_tiles))
        if (tile->is_selected())
            stream << qint16(tile->type());
    post_message(MSG_MIGRATION_REQUEST, payload);
}

void migration_overlay_fm_c::take_reply(const migration_reply &reply)
{
    if (reply.ok) {
        // The box counts as it is when the answer comes.
        const bool profiles = m_profiles->isChecked();
        for (qint16 type : reply.types)
            post_message(MSG_MIGRATION_PROFILES, make_payload(direction_to_this_suite, type, profiles));
        show_final();
        return;
    }
    switch (reply.error) {
    case 1:
        show_failure(text_went_wrong);
        break;
    case 2:
        show_failure(text_not_connected);
        break;
    case 3:
        show_failure(text_no_answer);
        break;
    default:
        show_failure(0);
        break;
    }
}

void migration_overlay_fm_c::close_after_success()
{
    close_now();
}

void migration_overlay_fm_c::on_btn_close_clicked()
{
    fade_out();
}

void migration_overlay_fm_c::retranslate(u16)
{
    m_title->setText(get_translated_text(text_select));
    m_description->setText(get_translated_text(text_migrate));
    m_profiles->setText(get_translated_text(text_with_profiles));
    m_transfer->setText(get_translated_text(text_transfer));
    m_cancel->setText(get_translated_text(text_cancel));
    retranslate_pages(text_transferred);
}

void migration_overlay_fm_c::relayout()
{
    relayout_pages(m_transfer->font());
    m_profiles->setFixedWidth(text_width(m_profiles->text(), m_profiles->font()) + check_box_padding);
    place_widgets();
}

void migration_overlay_fm_c::place_widgets()
{
    m_transfer->move(m_bottom->width() - button_margin - m_transfer->width(), 0);
    m_cancel->move(m_transfer->x() - button_gap - m_cancel->width(), 0);
    place_pages(processing_height, processing_gap);
}
