#pragma once
// A key function whose light a test sets directly, and which records the colours that reach it.
// Like a real function, it must outlive its place in the effect threads: a test declares it
// before the effect manager, which then stops its threads first.
#include "quickdeck/core/quickdeck_func_base.h"
#include "shared/custom_event.h"

#include <QEvent>
#include <functional>

class fake_function final : public QObject, public quickdeck_function_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<quickdeck_function_i>(this, asked); }
    void release() override {}
    void set_mgr(quickdeck_mgr_i *) override {}
    void load_settings(QString) override {}
    void save_settings(QString) override {}
    quickdeck_mgr_i *mgr() override { return nullptr; }
    int listener_count() override { return 0; }
    void add_listener(quickdeck_key_listener_i *) override {}
    void remove_listener(quickdeck_key_listener_i *) override {}
    int function_id() override { return 99; }
    void set_function_id(int) override {}
    QString name() override { return {}; }
    QString description() override { return {}; }
    void reset() override {}
    bool is_running() override { return true; }
    bool is_lit() override { return true; }
    bool start() override { return true; }
    void stop() override {}
    void do_action(int, quickdeck_key_listener_i *) override {}
    QObject *as_qobject() override { return this; }
    int color_event_type() override { return quickdeck_event_type::led_color; }
    int effect() override { return light_effect; }
    int speed() override { return light_speed; }
    int brightness() override { return light_brightness; }
    QColor color() override { return light_color; }
    int display_option() override { return 0; }
    void show_panel(QWidget *) override {}
    void close_panel() override {}

    int light_effect = quickdeck_effect::fully_lit;
    int light_speed = 5;
    int light_brightness = 255;
    QColor light_color = QColor(200, 100, 50);
    QList<QColor> colors;
    /// Called with each colour as it is delivered, before its event is gone.
    std::function<void(const QColor &)> on_color;

protected:
    void customEvent(QEvent *event) override
    {
        if (int(event->type()) != quickdeck_event_type::led_color)
            return;
        colors.append(read_color_payload(static_cast<custom_event_c *>(event)->payload().toByteArray()));
        if (on_color)
            on_color(colors.last());
    }
};
