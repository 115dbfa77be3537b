// The main window's messages, and its switching between the main page and the device pages.
#include "mainwindow/banner/banner_bar.h"
#include "mainwindow/orvex_kernel_fm.h"
#include "mainwindow/overlay/overlay.h"
#include "mainwindow/title_bar/notify_center_btn.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"
#include "shared/settings_interfaces.h"
#include "shared/update_interfaces.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/tabs/zorvik_tab.h"
#include "widgets/tooltips/mini_tooltip.h"

#include <QDataStream>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>

namespace {

constexpr u16 module_busy = 6;
constexpr int bookmark_height = 48;
const QString back_permission_key = QStringLiteral("QueryBackToMainPagePermission");
const QString bookmark_tooltips_key = QStringLiteral("BookmarkTooltips");

qint16 read_qint16(QByteArray &payload, int index = 0)
{
    QDataStream stream(&payload, QIODevice::ReadOnly);
    qint16 value = 0;
    for (int i = 0; i <= index; ++i)
        stream >> value;
    return stream.status() == QDataStream::Ok ? value : 0;
}

/// The settings pages that messages open.
constexpr unsigned general_page_id = 0;
constexpr unsigned help_page_id = 2;

} // namespace

void orvex_kernel_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (!m_kernel)
        return;
    switch (msg_id) {
    case MSG_SHOW_DEVICE_PAGE:
        if (u16(read_qint16(payload)) != m_shown_type)
            post_custom_event_bytes(this, show_device_page_event, payload);
        break;
    case MSG_MODULE_PAGE_CLOSED:
        if (u16(read_qint16(payload)) == m_shown_type)
            back_to_main_page();
        break;
    case MSG_DEVICE_UNSUPPORTED:
        post_custom_event(this, relayout_event);
        break;
    case MSG_DEVICE_CONNECTED:
    case MSG_DEVICE_DISCONNECTED: {
        const u16 vid = u16(read_qint16(payload, 0));
        const u16 pid = u16(read_qint16(payload, 1));
        u16 type = get_product_type(vid, pid);
        if (!type)
            type = get_alternate_type(vid, pid);
        for (u16 related : get_related_types(type)) {
            if (auto *module = find_module(related); module && module->module_state() == module_busy)
                return;
        }
        post_custom_event(this, relayout_event);
        break;
    }
    case MSG_MODULE_LAYOUT_CHANGED:
        if (u16(read_qint16(payload, 0)) == m_shown_type)
            m_bookmarks->set_current_tab_by_id(u16(read_qint16(payload, 1)));
        break;
    case MSG_MODULE_STATE_CHANGED:
        if (u16(read_qint16(payload, 0)) == m_shown_type)
            m_shown_type = u16(read_qint16(payload, 1));
        break;
    case MSG_BANNER_MESSAGE_COUNT_EVENT: {
        const qint16 count = read_qint16(payload);
        log_line(QStringLiteral("orvex_kernel_fm_c::on_msg_notify::MSG_BANNER_MESSAGE_COUNT_EVENT, banner_msg_count:%1")
                     .arg(quint16(count)));
        if (count != 0)
            reload_banners();
        break;
    }
    case MSG_MODULE_REQUEST: {
        bool busy = false;
        if (auto *modules = module_mgr())
            for (u16 i = 0; i < modules->module_count(); ++i)
                if (auto *module = modules->module_at(i); module && module->module_state() == module_busy)
                    busy = true;
        m_close->setEnabled(!busy);
        m_bell->setEnabled(!busy);
        for (auto *hint : {m_close_tooltip.get(), m_bell_tooltip.get()})
            busy ? hint->set_hover_mode() : hint->set_manual_mode();
        break;
    }
    case MSG_SHOW_MAIN_WINDOW:
        open_settings_page(general_page_id);
        break;
    case MSG_OPEN_HELP_PAGE:
        open_settings_page(help_page_id);
        break;
    case MSG_INSTALL_UPDATES:
        if (open_settings_page(general_page_id))
            if (auto *owner = query<auto_updater_owner_i>(m_kernel); owner && owner->auto_updater())
                owner->auto_updater()->start_update();
        break;
    default:
        break;
    }
}

bool orvex_kernel_fm_c::open_settings_page(unsigned page_id)
{
    auto *settings = settings_mgr();
    if (!settings)
        return false;
    for (int index = 0; index < settings->page_count(); ++index) {
        general_settings_i *page = settings->page_at(index);
        if (page && page->get_page_id() == page_id) {
            close_plugin_pages();
            settings->show_settings(unsigned(index));
            return true;
        }
    }
    return false;
}

void orvex_kernel_fm_c::show_device_page(u16 type, u16 page)
{
    // A page of a module that is not there would be empty with no way back: the window stays.
    auto *module = find_module(type);
    if (!module)
        return;
    if (auto *shown = find_module(m_shown_type))
        shown->hide();
    m_shown_type = type;
    if (m_pages->currentWidget() == m_device_tab)
        rebuild_bookmarks(true); // a straight switch keeps the page, but not the old bookmarks
    else
        m_pages->setCurrentWidget(m_device_tab);
    if (const u16 status = module->module_state()) {
        log_line(QStringLiteral("Module is not ready, status : %1").arg(status));
        return;
    }
    module->show(m_device_tab, page);
}

void orvex_kernel_fm_c::back_to_main_page()
{
    if (auto *module = find_module(m_shown_type)) {
        if (auto *usage = query<generic_usage_i>(module)) {
            QByteArray answer;
            if (usage->get(back_permission_key, answer)) {
                QDataStream stream(&answer, QIODevice::ReadOnly);
                bool allowed = false;
                stream >> allowed;
                if (!allowed || stream.status() != QDataStream::Ok) {
                    log_line(QStringLiteral("Back to main page's button is clicked, but %1 needs to do something!")
                                 .arg(get_dll_version(module->type())));
                    return;
                }
            }
        }
        module->hide();
    }
    m_shown_type = 0;
    m_pages->setCurrentWidget(m_layout_tab);
}

void orvex_kernel_fm_c::on_wg_tabwidget_currentChanged(int)
{
    const bool device_page = find_module(m_shown_type) != nullptr;
    const auto direction = device_page ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    // The button shows before it fades in, and on the main page hides once it has faded out.
    if (device_page)
        m_back->show();
    m_back_fade->setDirection(direction);
    m_controls_fade->setDirection(direction);
    fade_in_page(device_page ? m_device_tab : m_layout_tab);
    m_back_fade->start();
    m_controls_fade->start();
    m_banner_bar->fade_in();
    if (device_page)
        rebuild_bookmarks(true);
}

void orvex_kernel_fm_c::rebuild_bookmarks(bool select_first)
{
    auto *module = find_module(m_shown_type);
    auto *usage = query<generic_usage_i>(module);
    if (!usage)
        return;
    QMap<quint16, QString> tooltips;
    QByteArray answer;
    if (usage->get(bookmark_tooltips_key, answer)) {
        QDataStream stream(&answer, QIODevice::ReadOnly);
        stream >> tooltips;
    }
    QList<module_bookmark> records;
    module->bookmarks(records);
    m_bookmarks->set_tab_count(int(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        m_bookmarks->set_tab_icon(i, records[i].id, records[i].icon_path);
        m_bookmarks->set_tab_tooltip(records[i].id, to_title_case(tooltips.value(records[i].id)));
    }
    if (!select_first)
        return;
    m_bookmarks->set_current_tab(0);
    const int height = int(records.size()) * bookmark_height;
    m_bookmarks->setFixedHeight(height);
    m_device_controls->setFixedHeight(height);
}

void orvex_kernel_fm_c::module_control_button_clicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    auto *module = find_module(m_shown_type);
    if (!button || !module)
        return;
    module->show(m_device_tab, u16(button->property("page").toInt()));
}

void orvex_kernel_fm_c::on_buttons_tab_selectingTabChanged(int, ushort f_id)
{
    if (auto *module = find_module(m_shown_type))
        module->select_bookmark(f_id);
}
