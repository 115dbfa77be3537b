#include "settings/device_manager/device_mgr_settings.h"
#include "settings/device_manager/device_mgr_settings_fm.h"
#include "settings/migration/migration_overlay_fm.h"
#include "settings/migration/orvex_1_transfer_overlay_fm.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"

#include <QGridLayout>

namespace {

constexpr unsigned page_id = 1;
constexpr u32 text_title = 198;
constexpr u32 text_connected = 199;
constexpr u32 text_disconnected = 200;
constexpr u32 text_available = 267;
constexpr u16 previous_suite_state = 8;
const QList<u16> not_devices = {1, 2, 3, 73, 175};

} // namespace

device_mgr_settings_c::device_mgr_settings_c(general_settings_mgr_i *owner) : m_owner(owner)
{
    subscribe_messages(this, {MSG_SHOW_MIGRATION, MSG_MIGRATION_DONE});
}

device_mgr_settings_c::~device_mgr_settings_c()
{
    unsubscribe_messages(this);
    if (device_mgr_settings_fm_c *page = m_form.data()) {
        m_form.clear();
        // The page must not call back into an entry that is going.
        page->detach_entry();
        page->close();
        delete page;
    }
    // Closed and forgotten: an overlay never reports to an entry that has gone.
    delete m_migration_overlay.data();
    delete m_transfer_overlay.data();
}

void *device_mgr_settings_c::query_interface(const iid &asked)
{
    return answer_query<general_settings_i, msg_observer_i>(this, asked);
}

void device_mgr_settings_c::release()
{
    delete this;
}

unsigned device_mgr_settings_c::get_page_id()
{
    return page_id;
}

QString device_mgr_settings_c::get_title()
{
    return get_translated_text(text_title).toUpper();
}

QString device_mgr_settings_c::get_icon_path()
{
    return QStringLiteral("://resource/graphic/settings/device-manager.png");
}

int device_mgr_settings_c::get_section_count()
{
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return 1;
    // The disconnected devices are a section while their group has a card: the page's, once it is built.
    const bool disconnected =
        m_form ? m_form->shows_disconnected() : !plan_device_cards(*modules).disconnected.isEmpty();
    return 1 + (disconnected ? 1 : 0) + (has_migratable_module() ? 1 : 0);
}

QString device_mgr_settings_c::get_section_title(unsigned index)
{
    const bool migratable = has_migratable_module();
    u32 text = text_connected;
    if (index == 1)
        text = migratable ? text_available : text_disconnected;
    else if (index == 2 && migratable)
        text = text_disconnected;
    return get_translated_text(text).toUpper();
}

int device_mgr_settings_c::get_section_position(unsigned index)
{
    return m_form ? m_form->section_position(int(index)) : 0;
}

void device_mgr_settings_c::show_form(QWidget *container)
{
    if (!m_form)
        m_form = new device_mgr_settings_fm_c(this, container);
    if (container) {
        if (m_form->parentWidget() != container)
            m_form->setParent(container);
        auto *grid = qobject_cast<QGridLayout *>(container->layout());
        if (!grid && !container->layout()) {
            grid = new QGridLayout(container);
            grid->setSpacing(0);
            grid->setContentsMargins(0, 0, 0, 0);
        }
        if (grid && grid->indexOf(m_form) < 0)
            grid->addWidget(m_form, 0, 0);
    }
    m_form->show();
}

void device_mgr_settings_c::close_form()
{
    if (m_form)
        m_form->close();
}

bool device_mgr_settings_c::has_migratable_module()
{
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return false;
    for (u16 index = 0; index < modules->module_count(); ++index) {
        device_module_i *module = modules->module_at(index);
        if (!module || not_devices.contains(module->type()))
            continue;
        if (module->module_state() == previous_suite_state)
            return true;
    }
    return false;
}

void device_mgr_settings_c::show_migration_overlay()
{
    if (m_migration_overlay)
        return;
    m_migration_overlay = new migration_overlay_fm_c(this);
    m_migration_overlay->show_overlay();
}

void device_mgr_settings_c::show_transfer_overlay(u16 type)
{
    if (m_transfer_overlay)
        return;
    m_transfer_overlay = new orvex_1_transfer_overlay_fm_c(this);
    m_transfer_overlay->show_overlay(type);
}

migration_overlay_fm_c *device_mgr_settings_c::migration_overlay() const
{
    return m_migration_overlay;
}

orvex_1_transfer_overlay_fm_c *device_mgr_settings_c::transfer_overlay() const
{
    return m_transfer_overlay;
}

void device_mgr_settings_c::on_overlay_closed(migration_overlay_base_fm_c *overlay)
{
    if (!overlay)
        return;
    if (overlay == m_migration_overlay.data())
        m_migration_overlay.clear();
    else if (overlay == m_transfer_overlay.data())
        m_transfer_overlay.clear();
    else
        return;
    overlay->deleteLater();
    // The modules took up the hand-over after the answer's own refresh: the page shows their states now.
    if (m_form)
        m_form->rebuild_cards();
    if (m_owner)
        m_owner->refresh_sections();
}

void device_mgr_settings_c::sections_changed()
{
    if (m_owner)
        m_owner->refresh_sections();
}

void device_mgr_settings_c::forget_form()
{
    m_form.clear();
}

device_mgr_settings_fm_c *device_mgr_settings_c::form() const
{
    return m_form;
}

void device_mgr_settings_c::on_msg_notify(u32 msg_id, QByteArray)
{
    if (msg_id == MSG_SHOW_MIGRATION) {
        show_migration_overlay();
    } else if (msg_id == MSG_MIGRATION_DONE) {
        if (m_form)
            m_form->rebuild_cards();
        if (m_owner)
            m_owner->refresh_sections();
    }
}
