#pragma once
// The model of the settings window: the suite's three settings pages, in a fixed order, and the
// window that shows them over the main window's content.
#include "shared/settings_interfaces.h"

#include <QRect>
#include <vector>

class main_widget_owner_i;
class general_settings_mgr_fm_c;

class general_settings_mgr_c : public general_settings_mgr_i {
public:
    /// `owner` (may be null) gives the main window's content widget and its rectangle.
    explicit general_settings_mgr_c(main_widget_owner_i *owner);
    /// Takes the given pages instead of the suite's own; for a manager that shows other pages.
    general_settings_mgr_c(main_widget_owner_i *owner, std::vector<general_settings_i *> pages);
    ~general_settings_mgr_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    int page_count() override { return int(m_pages.size()); }
    general_settings_i *page_at(int index) override;
    general_settings_i *find_page(unsigned page_id) override;
    void show_settings(unsigned index) override;
    void refresh_sections() override;
    void close_window() override;

    /// The main window's content rectangle, or (0, 0, 100, 100) without an owner.
    QRect main_rect() const;
    general_settings_mgr_fm_c *window() const { return m_window; }
    /// Called by the window as it goes.
    void forget_window() { m_window = nullptr; }

private:
    void attach_window();

    std::vector<general_settings_i *> m_pages;
    main_widget_owner_i *m_owner;
    general_settings_mgr_fm_c *m_window = nullptr;
};
