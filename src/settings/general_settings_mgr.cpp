#include "settings/general_settings_mgr.h"
#include "settings/device_manager/device_mgr_settings.h"
#include "settings/general_settings.h"
#include "settings/general_settings_mgr_fm.h"
#include "settings/help/help_settings.h"

#include "shared/kernel_interfaces.h"

general_settings_mgr_c::general_settings_mgr_c(main_widget_owner_i *owner) : general_settings_mgr_c(owner, {})
{
    m_pages.push_back(new general_settings_c(this));
    m_pages.push_back(new device_mgr_settings_c(this));
    m_pages.push_back(new help_settings_c(this));
}

general_settings_mgr_c::general_settings_mgr_c(main_widget_owner_i *owner, std::vector<general_settings_i *> pages)
    : m_pages(std::move(pages)), m_owner(owner)
{}

general_settings_mgr_c::~general_settings_mgr_c()
{
    // The window and the page forms inside it tell their entries when they go: they go first.
    delete m_window;
    for (general_settings_i *page : m_pages)
        if (page)
            page->release();
    m_pages.clear();
}

void *general_settings_mgr_c::query_interface(const iid &asked)
{
    return answer_query<general_settings_mgr_i>(this, asked);
}

general_settings_i *general_settings_mgr_c::page_at(int index)
{
    return index >= 0 && index < page_count() ? m_pages[std::size_t(index)] : nullptr;
}

general_settings_i *general_settings_mgr_c::find_page(unsigned page_id)
{
    for (general_settings_i *page : m_pages)
        if (page && page->get_page_id() == page_id)
            return page;
    return nullptr;
}

void general_settings_mgr_c::attach_window()
{
    m_window->attach_to_main(m_owner->main_widget(), m_owner->main_widget_rect());
}

void general_settings_mgr_c::show_settings(unsigned index)
{
    if (!m_owner)
        return;
    if (!m_window) {
        // Built inside the main window: a styled tree moved into it afterwards is restyled whole.
        m_window = new general_settings_mgr_fm_c(this, m_owner->main_widget());
        attach_window();
    }
    m_window->show_page(index);
    // A window that is hidden, or fading out after its back button, is shown and faded in anew.
    if (!m_window->isVisible() || m_window->is_fading_out())
        attach_window();
    m_window->raise();
}

void general_settings_mgr_c::refresh_sections()
{
    if (m_window && m_window->isVisible())
        m_window->build_bookmarks(m_window->current_page());
}

void general_settings_mgr_c::close_window()
{
    if (m_window)
        m_window->close_now();
}

QRect general_settings_mgr_c::main_rect() const
{
    return m_owner ? m_owner->main_widget_rect() : QRect(0, 0, 100, 100);
}
