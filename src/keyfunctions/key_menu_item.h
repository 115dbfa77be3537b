#pragma once
// A node of a key menu: plain data, flags whose changes listeners hear, and an optional text id by
// which the node renames itself whenever the language changes.
#include "shared/key_menu_interfaces.h"
#include "shared/listener_mgr_imp.h"

class key_menu_item_c : public key_menu_item_i,
                        public listener_mgr_imp_c,
                        public generic_usage_i,
                        public msg_observer_i {
public:
    key_menu_item_c() = default;
    ~key_menu_item_c() override;
    key_menu_item_c(const key_menu_item_c &) = delete;
    key_menu_item_c &operator=(const key_menu_item_c &) = delete;

    // interface_i, for every part
    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // key_menu_item_i
    void set_owner(key_menu_item_client_i *owner) override { m_owner = owner; }
    key_menu_item_client_i *owner() override { return m_owner; }
    key_menu_i *parent() override { return m_parent; }
    QString name() override { return m_name; }
    QString extra_text() override { return m_extra_text; }
    key_function_id function_id() override { return m_id; }
    QString icon() override { return m_icon; }
    QByteArray data() override { return m_data; }
    bool is_enabled() override { return m_enabled; }
    bool category_mark() override { return m_category_mark; }
    bool is_selected() override { return m_selected; }
    bool is_searchable() override { return m_searchable; }
    bool has_context_menu() override { return m_context_menu; }
    void set_parent(key_menu_i *parent) override { m_parent = parent; }
    void set_tag(quint64 tag) override { m_tag = tag; }
    void set_name(QString name) override;
    void set_extra_text(QString text) override { m_extra_text = std::move(text); }
    void set_id(key_function_id id) override { m_id = id; }
    void set_icon(QString icon) override { m_icon = std::move(icon); }
    void set_data(QByteArray data) override { m_data = std::move(data); }
    void set_enabled(bool on) override { m_enabled = on; }
    void set_category_mark(bool on) override { m_category_mark = on; }
    void set_selected(bool on) override;
    void set_searchable(bool on) override { m_searchable = on; }
    void set_context_menu(bool on) override { m_context_menu = on; }
    bool has_id(key_function_id function) override { return m_id == function; }

    // generic_usage_i: "TranslateText" takes a data-stream bool and, when true, a qint64 text id.
    bool get(QString key, QByteArray &out) override { return false; }
    bool set(QString key, QByteArray value) override;
    bool trigger(QString key, QByteArray data) override { return false; }

    // msg_observer_i: a language change renames a translated node.
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    bool is_translated() const { return m_translate; }
    qint64 text_id() const { return m_text_id; }

private:
    template <class F>
    void tell_listeners(F &&tell);
    void translate_name();

    key_menu_item_client_i *m_owner = nullptr;
    key_menu_i *m_parent = nullptr;
    QString m_name;
    QString m_extra_text;
    QString m_icon;
    key_function_id m_id = 0;
    QByteArray m_data;
    bool m_enabled = true;
    bool m_category_mark = true;
    bool m_selected = false;
    bool m_searchable = true;
    bool m_translate = false;
    bool m_subscribed = false;
    bool m_context_menu = false;
    qint64 m_text_id = 0;
    quint64 m_tag = 0;
};
