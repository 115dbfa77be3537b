#pragma once
// The light of one key of a function that serves keys on several devices at once (the profile
// keys): it takes its light from its owner and keeps the state that its own device reports.
#include "shared/listener_list.h"
#include "shared/quickdeck_interfaces.h"

#include <QObject>

class quickdeck_sub_func_c;

class quickdeck_sub_func_owner_i {
public:
    virtual int effect_for(quickdeck_sub_func_c *sub) = 0;
    virtual int speed_for(quickdeck_sub_func_c *sub) = 0;
    virtual int brightness_for(quickdeck_sub_func_c *sub) = 0;
    virtual QColor color_for(quickdeck_sub_func_c *sub) = 0;
    virtual ~quickdeck_sub_func_owner_i() = default;
};

class quickdeck_sub_func_c final : public QObject, public quickdeck_function_i {
public:
    quickdeck_sub_func_c(quickdeck_sub_func_owner_i *owner, int function_id);
    ~quickdeck_sub_func_c() override;

    void *query_interface(const iid &asked) override { return answer_query<quickdeck_function_i>(this, asked); }
    void release() override { delete this; }

    void set_mgr(quickdeck_mgr_i *mgr) override { m_mgr = mgr; }
    void load_settings(QString) override {}
    void save_settings(QString) override {}
    quickdeck_mgr_i *mgr() override { return m_mgr; }
    int listener_count() override { return int(m_listeners.items().size()); }
    void add_listener(quickdeck_key_listener_i *listener) override { m_listeners.add(listener); }
    void remove_listener(quickdeck_key_listener_i *listener) override { m_listeners.remove(listener); }
    int function_id() override { return m_function_id; }
    void set_function_id(int) override {}
    QString name() override { return {}; }
    QString description() override { return {}; }
    void reset() override {}
    bool is_running() override { return false; }
    bool is_lit() override { return false; }
    bool start() override;
    void stop() override;
    void do_action(int value, quickdeck_key_listener_i *) override { m_state_value = value; }
    QObject *as_qobject() override { return this; }
    int color_event_type() override;
    int effect() override;
    int speed() override;
    int brightness() override;
    QColor color() override;
    int display_option() override { return 0; }
    void show_panel(QWidget *) override {}
    void close_panel() override {}

    int state_value() const { return m_state_value; }

protected:
    void customEvent(QEvent *event) override;

private:
    quickdeck_sub_func_owner_i *const m_owner;
    quickdeck_mgr_i *m_mgr = nullptr;
    const int m_function_id;
    int m_state_value = 0;
    listener_list<quickdeck_key_listener_i> m_listeners;
};
