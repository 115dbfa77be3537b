#pragma once
// The settings window as the main window and the update client see it: a manager of pages, each
// page an entry that the window asks for its title, icon, sections and form.
#include "shared/interface.h"

#include <QString>

class QWidget;

/// One page of the settings window.
class general_settings_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x1C3245D7, 0x0578, 0x4210, 0x81BAFC6ABA792F22);

    /// 0 general, 1 device manager, 2 help.
    virtual unsigned get_page_id() = 0;
    virtual QString get_title() = 0;
    virtual QString get_icon_path() = 0;
    virtual int get_section_count() = 0;
    virtual QString get_section_title(unsigned index) = 0;
    virtual int get_section_position(unsigned index) = 0;
    virtual void show_form(QWidget *container) = 0;
    virtual void close_form() = 0;
    virtual ~general_settings_i() = default;
};

/// The settings window's manager, reached through the kernel's `general_settings_mgr_owner_i`.
class general_settings_mgr_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x0FCC4F5B, 0x20C2, 0x4354, 0x91972E6913B4997C);

    virtual int page_count() = 0;
    /// Null outside 0 to count - 1.
    virtual general_settings_i *page_at(int index) = 0;
    virtual general_settings_i *find_page(unsigned page_id) = 0;
    /// Shows the window at the page with that list index.
    virtual void show_settings(unsigned index) = 0;
    virtual void refresh_sections() = 0;
    /// Hides the window at once, without its fade.
    virtual void close_window() = 0;
    virtual ~general_settings_mgr_i() = default;
};
