#pragma once
// The searchable, animated list of a key-function menu tree. At the top level it lists the root's
// entries; a category slides up to become a header with a back arrow and lists its entries below;
// sub-categories open in place. A click or context-menu request on a row goes to the owner of the
// row's entry: the page that built the tree decides what it means.
#include "shared/key_menu_interfaces.h"
#include "widgets/forms/form_base.h"
#include "widgets/functions/menu_row_painter.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QAbstractAnimation;
class QLabel;
class QLineEdit;
class QPainter;
class QScrollArea;
class QTabWidget;
class menu_item_obj_c;
class menu_group_obj_c;

class functions_panel_c : public QWidget, public form_base_c, public key_menu_item_listener_i {
    Q_OBJECT

public:
    static constexpr int row_height = 40;
    static constexpr int back_wait_ms = 100;

    explicit functions_panel_c(QWidget *parent = nullptr);
    ~functions_panel_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    void on_listener_mgr_destroyed(listener_mgr_i *mgr) override;
    void on_item_name_changed(key_menu_item_i *item) override;
    void on_item_selected_changed(key_menu_item_i *item) override;
    void retranslate(u16 language) override;

    /// Not owned: the panel hears when the tree's nodes go.
    void set_root_menu(key_menu_i *menu);
    void set_title(const QString &text, int text_id);
    void set_search_placeholder(const QString &text, int text_id);
    /// The search matches categories instead of functions.
    void set_group_search_mode(bool on);
    void show_functions_page();
    /// Enables exactly these functions in the tree and returns to the top level.
    void show_function_ids(const QList<quint16> &ids);
    /// After entries were added, removed or renamed.
    void reload_menu();
    key_menu_i *current_menu() const { return m_current_menu; }
    key_menu_i *root_menu() const { return m_root_menu; }
    /// As a click on the listed row of that category.
    void open_group(key_menu_i *menu);
    void scroll_to_top();
    void scroll_to_bottom();

    /// The rows listed now, top to bottom.
    const QList<menu_item_obj_c *> &listed_rows() const { return m_rows; }
    menu_item_obj_c *row_of(key_menu_item_i *entry) const { return m_row_map.value(entry); }
    /// A navigation animation or the wait after going back is running.
    bool is_animating() const;
    QWidget *menus_widget() const { return m_menus; }

    void paint_item_row(QPainter &painter, menu_item_obj_c *row);
    void paint_group_row(QPainter &painter, menu_group_obj_c *row);

public Q_SLOTS:
    void on_edit_search_textChanged(const QString &text);
    void on_edit_search_editingFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void customEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build_ui();
    /// The panel's rows, top to bottom: the title, the search line and the pages of the list.
    QWidget *build_header();
    QWidget *build_search_row();
    QTabWidget *build_tabs();
    void build_rows();
    void build_children(menu_group_obj_c *parent, key_menu_i *menu);
    void map_row(menu_item_obj_c *row, key_menu_item_i *entry);
    /// Drops every row and everything that still refers to one: animations, waits, posted events.
    void drop_rows();
    void rebuild_rows();
    void relayout_rows();
    void set_list_heights();
    QRectF row_position(qsizetype index) const;
    int indent(menu_item_obj_c *row) const;
    /// Starts a navigation animation that is stopped, unrun, when the rows are rebuilt.
    void run_navigation(QAbstractAnimation *animation);
    /// The handler runs only while the rows it was made for still live.
    template <class F>
    auto guarded(F &&handler);

    void post_toggle(menu_group_obj_c *row);
    void toggle_group(menu_group_obj_c *row);
    void drill_in(menu_group_obj_c *row);
    void go_back(menu_group_obj_c *row);
    void expand_in_place(menu_group_obj_c *row);
    void collapse_in_place(menu_group_obj_c *row);
    void finish_back(menu_group_obj_c *row);
    QPixmap header_image(menu_group_obj_c *row) const;
    /// The current menu went away: list the root's entries again.
    void fall_back_to_root();

    void on_mouse_move(QPoint position);
    void on_leave();
    void on_press(QPoint position);
    void on_context_menu(QPoint position);

    QWidget *m_menus = nullptr;
    QLabel *m_title_label = nullptr;
    QLineEdit *m_search = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_functions_page = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_contents = nullptr;
    QWidget *m_item_font = nullptr;
    QWidget *m_group_font = nullptr;

    key_menu_i *m_root_menu = nullptr;
    key_menu_i *m_current_menu = nullptr;
    key_menu_i *m_returning_menu = nullptr;
    menu_group_obj_c *m_animating_group = nullptr;
    QString m_title;
    QString m_search_placeholder;
    menu_group_obj_c *m_root_row = nullptr;
    QMap<key_menu_item_i *, menu_item_obj_c *> m_row_map;
    QList<menu_item_obj_c *> m_rows;
    bool m_pending_top = false;
    bool m_pending_bottom = false;
    bool m_group_search = false;
    menu_row_painter_c m_painter;
    QList<quint16> m_shown_ids;
    /// Counts the rebuilds of the rows: what was made for older rows is dropped.
    quint64 m_generation = 0;
    QList<QPointer<QAbstractAnimation>> m_navigation;
    int m_back_waits = 0;
};
