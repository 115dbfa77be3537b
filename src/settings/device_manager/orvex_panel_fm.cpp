#include "settings/device_manager/orvex_panel_fm.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/display/elide_label.h"

#include <QLabel>

namespace {

constexpr u32 text_cancel = 3;
constexpr u32 text_restart = 13;
constexpr u32 text_up_to_date = 204;
constexpr u32 text_update_ready = 205;
constexpr u32 text_downloading = 206;
constexpr u32 text_download = 207;
constexpr u32 text_installing = 240;
const QString logo = QStringLiteral("://resource/graphic/KELVANE_Logo.png");
const QString change_log_icon = QStringLiteral("://resource/graphic/icons/change_log.png");

} // namespace

orvex_panel_fm_c::orvex_panel_fm_c(device_mgr_settings_fm_c *page, QWidget *parent)
    : module_panel_base_fm_c(page, parent)
{
    setObjectName(QStringLiteral("orvex_panel_fm_c"));
    register_text_items();
}

void orvex_panel_fm_c::init(u16 type, bool connected)
{
    m_name->setText(QStringLiteral("ORVEX II"));
    m_second_line->setText(get_dll_version(type));
    const QPixmap change_log = kit::picture(change_log_icon);
    m_option->set_hover_pixmap(change_log);
    m_option->set_normal_pixmap(change_log);
    m_option->set_press_pixmap(change_log);
    module_panel_base_fm_c::init(type, connected);
}

void orvex_panel_fm_c::load_image()
{
    m_image_path = logo;
    m_picture = kit::fitted(kit::picture(logo), QSize(145, 130));
    m_logo->update();
}

void orvex_panel_fm_c::refresh_update_state()
{
    auto *updater = service<auto_updater_i>();
    if (!updater)
        return;
    m_info->hide();
    if (updater->check_packages())
        set_update_state(state_available, get_translated_text(text_update_ready), get_translated_text(text_restart),
                         QStringLiteral("://resource/graphic/icons/functions/key-os-reboot.png"));
    else if (updater->is_downloading())
        set_update_state(state_downloading, get_translated_text(text_downloading), get_translated_text(text_cancel));
    else if (updater->has_update())
        set_update_state(state_available, get_translated_text(text_update_ready), get_translated_text(text_download),
                         QStringLiteral("://resource/graphic/icons/download.png"));
    else
        set_update_state(state_current, get_translated_text(text_up_to_date));
    relayout();
}

void orvex_panel_fm_c::update_clicked()
{
    auto *updater = service<auto_updater_i>();
    if (!updater)
        return;
    if (updater->check_packages()) {
        log_line(QStringLiteral("It's updatable, try to start update!"));
        updater->start_update();
        set_update_state(state_installing, get_translated_text(text_installing));
    } else if (updater->is_downloading()) {
        log_line(QStringLiteral("Cancel update!"));
        updater->cancel_download();
        m_update->setEnabled(false);
    } else if (updater->has_update()) {
        log_line(QStringLiteral("It's downloadable, try to start download!"));
        updater->start_download();
    }
}

void orvex_panel_fm_c::option_clicked()
{
    post_message_value(MSG_SHOW_CHANGE_LOG, 1);
}

void orvex_panel_fm_c::on_download_progress(int percent)
{
    m_description->setText(m_status_text + QStringLiteral("[%1%]").arg(percent));
}
