#pragma once
// Lets the user tick macros of the library, group by group, and write them into a file of the
// library's own layout, which another installation imports.
#include "shared/macro_interfaces.h"
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"

#include <QFileDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class zorvik_button_c;
class zorvik_fade_button_c;
class zorvik_solid_button_c;
class export_macro_group_c;

class export_macro_overlay_owner_i : public overlay_owner_c {
public:
    /// Told once, when the overlay has finished; `exported` when the file was written.
    virtual void on_export_overlay_closed(bool exported) = 0;

protected:
    ~export_macro_overlay_owner_i() = default;
};

class export_macro_overlay_fm_c : public overlay_form_c {
    Q_OBJECT

public:
    static constexpr int success_ms = 1000;

    explicit export_macro_overlay_fm_c(export_macro_overlay_owner_i *owner, QWidget *parent = nullptr);
    /// An overlay that goes before it has finished tells its owner, with false.
    ~export_macro_overlay_fm_c() override;

    /// Lists the library's groups, shows the overlay in the host and fades it in.
    void show_overlay();
    /// Writes the ticked macros to `path`, replacing the file only when the whole list is written.
    bool export_to_file(const QString &path);

    void restack_groups();
    void update_export_button();
    const QList<export_macro_group_c *> &groups() const { return m_groups; }
    QFileDialog *file_dialog() const { return m_dialog; }
    bool exported() const { return m_exported; }

    void retranslate(u16 language) override;
    void relayout() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void report_close() override;
    void on_faded_in() override;
    void on_faded_out() override;

private Q_SLOTS:
    void on_btn_cancel_clicked();
    void on_btn_done_clicked();
    void on_btn_close_clicked();
    void on_tabWidget_currentChanged(int index);

private:
    void build();
    QWidget *build_start_page();
    QWidget *build_final_page();
    void place_widgets();
    void on_file_chosen(const QString &path);
    void finish();

    QWidget *m_content = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_start_page = nullptr;
    QWidget *m_final_page = nullptr;
    QLabel *m_title = nullptr;
    zorvik_fade_button_c *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_buttons = nullptr;
    zorvik_button_c *m_cancel = nullptr;
    zorvik_solid_button_c *m_done = nullptr;
    QWidget *m_success = nullptr;
    QLabel *m_finish_title = nullptr;
    QLabel *m_finish_description = nullptr;
    QList<export_macro_group_c *> m_groups;
    QPointer<QFileDialog> m_dialog;
    QTimer *m_close_timer = nullptr;
    bool m_exported = false;
    bool m_finished = false;
};
