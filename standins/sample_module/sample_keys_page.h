#pragma once
// The sample module's keys page: the device's programmable keys, each with its function, and the
// functions panel over the suite's shared menu tree, through which a chosen key gets a function.
#include "sample_key_assignments.h"

#include <QWidget>

class QButtonGroup;
class QLabel;
class functions_panel_c;

class sample_keys_page_c : public QWidget, public key_menu_item_client_i {
public:
    sample_keys_page_c(u16 type, const QString &device_name, QWidget *parent = nullptr);
    ~sample_keys_page_c() override;

    void *query_interface(const iid &asked) override { return answer_query<key_menu_item_client_i>(this, asked); }
    void release() override { delete this; }
    void on_item_clicked(key_menu_item_i *item) override;
    void on_item_context_menu(key_menu_item_i *item, QPoint global_position) override {}

    int current_key() const { return m_current; }
    void choose_key(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *key_button(int index);
    /// The shared tree, taken again when it was replaced; the page becomes its nodes' owner.
    key_menu_i *take_tree();
    void let_go_of_tree();
    /// The tree's node of the key's function: the same id and, where the function has any, data.
    key_menu_item_i *node_of(const sample_key_assignments_c::key &key);
    void show_functions();

    sample_key_assignments_c m_assignments;
    QButtonGroup *m_keys = nullptr;
    functions_panel_c *m_panel = nullptr;
    key_menu_i *m_tree = nullptr;
    int m_current = 0;
};
