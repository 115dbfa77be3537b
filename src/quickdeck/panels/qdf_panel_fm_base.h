#pragma once
// The frame of every Quickdeck function panel: a painted top bar with a back button, a two-line
// title and an info button, over a page stack that holds the panel's pages. Until
// the panel's main editor is there, its main page shows the device keys bound to the function.
#include "quickdeck/panels/editor_seam.h"
#include "widgets/forms/form_base.h"

#include <QWidget>

class QStackedWidget;
class bound_keys_fm_c;
class elide_label_c;
class medium_tooltip_c;
class zorvik_fade_button_c;

class qdf_panel_fm_base_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    explicit qdf_panel_fm_base_c(QWidget *parent = nullptr);
    ~qdf_panel_fm_base_c() override;

    void add_page(QWidget *page);
    QWidget *current_page() const;
    void set_current_page(QWidget *page);
    void set_back_visible(bool visible);
    void set_title(const QString &title);
    void show_title(const QString &title);
    void set_tooltip(const QString &title, const QString &text);
    void show_tooltip(const QString &title, const QString &text);
    virtual void go_back() = 0;

    QString title() const { return m_title; }
    QWidget *top_bar() const { return wg_top_bar; }
    QStackedWidget *tabs() const { return tabWidget; }
    /// The page that stands in for the main editor; null once the editor is there.
    QWidget *main_placeholder() const { return m_placeholder; }
    bound_keys_fm_c *bound_keys() const { return m_bound_keys; }
    QWidget *color_picker() const { return m_color_picker; }
    /// The function whose keys the placeholder shows.
    void show_bound_keys(int function_id);

    void retranslate(u16 language) override;

public Q_SLOTS:
    void on_btn_back_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    /// Puts the panel into its parent's grid cell: every panel takes the same one.
    void place_into_parent();
    /// Makes the main editor the first page in the placeholder's stead.
    void install_main_page(QWidget *page);
    QWidget *main_page() const { return m_main_page; }
    /// Opens the colour picker, built once through its builder.
    void open_color_picker();
    /// The user chose a colour in the colour picker.
    virtual void picker_color_changed(QColor color) = 0;
    void layout_top_bar();
    void restore_title();

private:
    /// The colour picker's owner: its colour is not the general light editor's.
    class picker_link : public solid_color_panel_owner_i {
    public:
        explicit picker_link(qdf_panel_fm_base_c *panel) : m_panel(panel) {}
        void color_changed(QColor color) override { m_panel->picker_color_changed(color); }

    private:
        qdf_panel_fm_base_c *m_panel;
    };

    void setup_form();
    void paint_top_bar();

    picker_link m_picker_link{this};
    medium_tooltip_c *m_tooltip = nullptr;
    QString m_title = QStringLiteral("QUICKDECK");
    QString m_tooltip_title = QStringLiteral("QUICKDECK information title");
    QString m_tooltip_text = QStringLiteral("QUICKDECK information description");
    QWidget *m_main_page = nullptr;
    QWidget *m_placeholder = nullptr;
    bound_keys_fm_c *m_bound_keys = nullptr;
    QWidget *m_color_picker = nullptr;

    QWidget *wg_top_bar = nullptr;
    zorvik_fade_button_c *btn_back = nullptr;
    zorvik_fade_button_c *btn_info = nullptr;
    elide_label_c *lb_title = nullptr;
    QStackedWidget *tabWidget = nullptr;
};
