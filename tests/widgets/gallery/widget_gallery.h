#pragma once
// The gallery of the toolkit: every widget in its states on the suite's dark ground. Tests find
// its widgets by object name, drive them with real mouse and key events and save screenshots.
#include "widgets/forms/form_base.h"
#include "widgets/forms/frameless_window.h"

class QGridLayout;
class QLabel;

class widget_gallery_c : public frameless_window_c, public form_base_c {
    Q_OBJECT

public:
    explicit widget_gallery_c(QWidget *parent = nullptr);

    /// The suite's look without its kernel: dark palette and the substituted font families.
    static void apply_suite_look();

    /// The scrolled part that holds every section, at its full size.
    QWidget *body() const { return m_body; }
    /// One line "name x y width height" for each named widget, in window coordinates.
    QString layout_report() const;

    int retranslate_count() const { return m_retranslated; }
    int relayout_count() const { return m_relayouts; }

protected:
    void retranslate(u16 language) override;
    void relayout() override;

private:
    QWidget *section(const QString &title, int row, int column, int column_span = 1);
    void build_title_bar();
    void build_buttons();
    void build_toggles();
    void build_tabs();
    void build_choices();
    void build_lists();
    void build_sliders();
    void build_display();
    void build_gamepad();
    void build_tooltips();

    QWidget *m_body = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_title = nullptr;
    int m_retranslated = 0;
    int m_relayouts = 0;
};
