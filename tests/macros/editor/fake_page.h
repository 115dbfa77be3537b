#pragma once
// A macro page and a desktop of the test's own for the macro editor: the page's options as
// fields with its calls counted, and keys and buttons that the test types.
#include "macros/editor/macro_recording_fm.h"
#include "macros/events/fake_options.h"
#include "rig/screen_pixels.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

/// The page as the editor sees it: options as fields, calls counted.
struct fake_page : fake_options, macro_editor_page_i {
    bool is_keyboard_events() override { return keyboard; }
    bool is_mouse_clicks() override { return mouse; }
    bool is_record_delays() override { return delays; }
    bool is_fixed_delays() override { return fixed; }
    int fixed_delay() override { return fixed_ms; }
    bool is_shortcut_enabled() override { return shortcut; }
    QList<u8> shortcut_keys() override { return shortcut_usages; }

    u16 trigger_mode() override { return 0; }
    u16 repeat_count() override { return repeat; }
    bool name_taken(const QString &name) override { return name == "Taken"; }
    void rename_macro_in_group(const QString &, const QString &new_name) override { renamed << new_name; }
    void save_macro_record(const macro_record &record) override { saved << record; }
    void show_macro_list() override { ++lists; }
    void back_to_list() override { ++backs; }
    void hide_page() override { ++hides; }
    void set_editing_locked(bool locked) override { this->locked = locked; }
    void lock_for_recording() override { locked = true; }
    void unlock_editing() override { locked = false; }
    macro_i *current_macro() override { return current; }
    void show_current_macro() override { ++shown_current; }
    void close_macro() override {}
    void duplicate_current_macro() override {}
    void delete_current_macro() override {}
    void show_edit_options() override {}

    u16 repeat = 1;
    macro_i *current = nullptr;
    QList<macro_record> saved;
    QStringList renamed;
    int lists = 0, backs = 0, hides = 0, shown_current = 0;
    bool locked = false;
};

/// The desktop's keyboard and mouse, typed by the test.
struct fake_desktop {
    std::function<void(std::uint16_t, bool)> keys;
    std::function<void(int, bool, QPoint)> buttons;
    bool taken = false;
    bool refuse_keyboard = false;
    std::weak_ptr<void> keyboard_handle, mouse_handle;

    macro_input_c::backend backend()
    {
        macro_input_c::backend b;
        b.keyboard = [this](bool take, std::function<void(std::uint16_t, bool)> on_key) -> std::shared_ptr<void> {
            if (refuse_keyboard)
                return nullptr;
            taken = take;
            keys = on_key;
            auto handle = std::make_shared<int>(0);
            keyboard_handle = handle;
            return handle;
        };
        b.mouse = [this](std::function<void(int, bool, QPoint)> on_button) -> std::shared_ptr<void> {
            buttons = on_button;
            auto handle = std::make_shared<int>(0);
            mouse_handle = handle;
            return handle;
        };
        return b;
    }
    bool keyboard_hooked() const { return !keyboard_handle.expired(); }
    bool mouse_hooked() const { return !mouse_handle.expired(); }
    void key(std::uint16_t code, bool pressed)
    {
        if (keyboard_hooked())
            keys(code, pressed);
    }
    void tap(std::uint16_t code)
    {
        key(code, true);
        key(code, false);
    }
    /// A left click that the watch hears at the middle of the widget, in the screen's pixels as
    /// the platform gives them.
    void click_on(QWidget *w)
    {
        const QPoint at = rig::screen_pixels(w);
        if (mouse_hooked()) {
            buttons(1, true, at);
            buttons(1, false, at);
        }
        QTest::mouseClick(w, Qt::LeftButton);
    }
};
