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
    /// The assignments belong to the device and outlive the page.
    sample_keys_page_c(sample_key_assignments_c *assignments, const QString &device_name, QWidget *parent = nullptr);
    ~sample_keys_page_c() override;

    void *query_interface(const iid &asked) override { return answer_query<key_menu_item_client_i>(this, asked); }
    void release() override { delete this; }
    void on_item_clicked(key_menu_item_i *item) override;
    void on_item_context_menu(key_menu_item_i *item, QPoint global_position) override {}

    int current_key() const { return m_current; }
    void choose_key(int index);
    /// The macro library changed the tree's macros: list them again and name the keys anew.
    void on_macros_changed();
    /// Opens the macro page on a new macro, which the chosen key gets once it is saved.
    void ask_for_new_macro();
    /// Message 14: false when the macro page has left its new macro, else (true, group, name).
    void on_new_macro_recorded(const QByteArray &payload);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *key_button(int index);
    /// The shared tree, taken again when it was replaced; the page becomes its nodes' owner.
    void take_tree();
    void let_go_of_tree();
    /// The tree as long as it lives: the panel hears it go.
    key_menu_i *tree() const;
    /// The tree's node of the key's function: a macro by its group and name, any other function
    /// by its id and, where it has any, data.
    key_menu_item_i *node_of(const sample_key_assignments_c::key &key) const;
    void show_functions();

    sample_key_assignments_c *m_assignments;
    QButtonGroup *m_keys = nullptr;
    functions_panel_c *m_panel = nullptr;
    int m_current = 0;
    /// The key that asked for a new macro, or -1.
    int m_asking_key = -1;
};
