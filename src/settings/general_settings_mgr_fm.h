#pragma once
// The settings window: a panel over the main window's content with the page tabs and the current
// page's bookmarks on the left and the page's form, scrolling, on the right.
#include "widgets/forms/form_base.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QFontMetrics;
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class general_settings_i;
class general_settings_mgr_c;
class zorvik_fade_button_c;
class zorvik_scrollbar_c;
class zorvik_text_tab_c;

class general_settings_mgr_fm_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    explicit general_settings_mgr_fm_c(general_settings_mgr_c *manager, QWidget *parent = nullptr);
    ~general_settings_mgr_fm_c() override;

    void *query_interface(const iid &asked) override { return form_base_c::query_interface(asked); }
    void release() override { delete this; }

    /// Puts the window over `rect` of `parent`, follows the parent's size, shows it and fades it in.
    void attach_to_main(QWidget *parent, const QRect &rect);
    void show_page(unsigned index);
    void build_bookmarks(unsigned index);
    /// Hides the window at once, without its fade.
    void close_now();
    /// Whether the back button's fade-out runs.
    bool is_fading_out() const;
    /// Whether a fade, in or out, runs.
    bool is_fading() const;
    unsigned current_page() const { return m_current; }
    /// Whether a bookmark's scroll runs.
    bool is_shifting() const { return m_shifting; }

    /// For tests: the widgets by role.
    QScrollArea *scroll_area() const { return m_scroll; }
    zorvik_scrollbar_c *scroll_bar() const { return m_bar; }
    zorvik_text_tab_c *tabs() const { return m_tabs; }
    zorvik_fade_button_c *back_button() const { return m_back; }
    QList<QPushButton *> bookmark_buttons() const { return m_bookmarks; }
    QList<int> section_positions() const { return m_positions; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void on_btn_back_clicked();
    void bookmark_button_clicked(bool checked);
    void fade_animation_finished();
    void on_tab_navigation_selectingTabChanged(int f_tab, ushort f_id);
    void shift_animation_valueChanged(const QVariant &value);
    void slider_value_changed(int f_value);

private:
    void retranslate(u16 language) override;
    void relayout() override;
    void build_widgets();
    /// The left panel: the back button and title over the page tabs.
    QWidget *build_left_panel(QWidget *container);
    QWidget *build_bookmark(QWidget *left);
    /// The right panel: the scrolled area of the pages.
    QWidget *build_settings_panel(QWidget *container);
    void set_bookmark_text(QPushButton *button, general_settings_i *page, int section);
    void set_tabs();
    general_settings_i *page(unsigned index) const;
    void set_fading_out(bool fading_out);

    general_settings_mgr_c *m_manager;
    bool m_shifting = false;
    bool m_fading_out = false;
    unsigned m_current = 0;
    QVariantAnimation *m_shift = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    QList<QPushButton *> m_bookmarks;
    QList<int> m_positions;
    // Counts the bookmark builds, so that a late position read belongs to the latest one.
    unsigned m_build = 0;
    QPointer<QWidget> m_watched;

    QWidget *m_bookmark_area = nullptr;
    zorvik_fade_button_c *m_back = nullptr;
    QLabel *m_title = nullptr;
    zorvik_text_tab_c *m_tabs = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_contents = nullptr;
    zorvik_scrollbar_c *m_bar = nullptr;
};

/// `text` wrapped at blanks into at most `max_lines` lines of `width`, the last cut short with "..."
/// when the text goes on. A line holds at least one word; `line_count` lines come before it.
QString fit_text_lines(const QFontMetrics &metrics, const QString &text, int width, int line_count, int max_lines);
