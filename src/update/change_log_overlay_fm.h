#pragma once
// The change log of one product type over the main window: the suite's notes for type 1, a device
// family's otherwise, newest version first in the user's language (English where it has none).
#include "update/release_notes.h"
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"

class QLabel;
class QScrollArea;
class zorvik_button_c;
class zorvik_scaled_button_c;

class change_log_overlay_owner_i : public overlay_owner_c {
public:
    /// After the fade-out, and when the overlay goes.
    virtual void on_overlay_closed() = 0;

protected:
    ~change_log_overlay_owner_i() = default;
};

class change_log_overlay_fm_c : public overlay_form_c {
    Q_OBJECT
public:
    explicit change_log_overlay_fm_c(change_log_overlay_owner_i *owner, QWidget *parent = nullptr);
    ~change_log_overlay_fm_c() override;

    /// Reads ChangeLog/ReleaseNotes.json and fades in; the notes are listed once it has.
    void show_overlay(u16 product_type);
    u16 product_type() const { return m_product_type; }
    /// The widgets of the listed notes, in order: a version header, then a text for each line.
    const QList<QWidget *> &note_widgets() const { return m_note_widgets; }

protected:
    void retranslate(u16 language) override;
    void relayout() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void report_close() override;
    void on_faded_in() override;

private:
    void build();
    void fill_list();
    void stack_notes();
    void place_widgets();
    void on_btn_ok_clicked();

    u16 m_product_type = 0;
    release_notes m_notes;
    QList<QWidget *> m_note_widgets;
    bool m_filled = false;
    QWidget *m_content = nullptr;
    QWidget *m_middle = nullptr;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_bottom = nullptr;
    zorvik_button_c *m_ok = nullptr;
    zorvik_scaled_button_c *m_close = nullptr;
};
