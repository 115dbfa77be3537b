#pragma once
// Reads a macro file that the user picks, asks how to settle each macro whose name the same group
// of the library holds with other content, hands the result to its owner to merge, and waits while
// the devices take up the changed library.
#include "shared/macro_interfaces.h"
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"

#include <QFileDialog>
#include <QList>
#include <QPointer>

class QLabel;
class QStackedWidget;
class QTimer;
class QVariantAnimation;
class zorvik_button_c;
class zorvik_check_box_c;

class import_macro_overlay_owner_i : public overlay_owner_c {
public:
    /// The library has a group of exactly that name holding a macro of exactly that name.
    virtual bool macro_exists(QString group, QString name) = 0;
    /// The library's macro of that group with the record's name has exactly the record's bytes.
    virtual bool macro_is_identical(QString group, macro_record record) = 0;
    /// Merges the records: one named as a macro of its group replaces that macro's record, the
    /// others are added, their groups created where the library lacks them. False when the
    /// merged library could not be kept.
    virtual bool import_macros(macro_group_list list) = 0;
    /// The overlay has finished; the owner deletes it later.
    virtual void on_import_overlay_closed() = 0;

protected:
    ~import_macro_overlay_owner_i() = default;
};

class import_macro_overlay_fm_c : public overlay_form_c, public msg_observer_i {
    Q_OBJECT

public:
    static constexpr int dialog_delay_ms = 100;
    /// How long the processing page waits for a device to announce itself.
    static constexpr int processing_ms = 500;
    static constexpr int final_ms = 1000;

    explicit import_macro_overlay_fm_c(import_macro_overlay_owner_i *owner, QWidget *parent = nullptr);
    /// Unsubscribes; an overlay that goes before it has finished tells its owner.
    ~import_macro_overlay_fm_c() override;

    // interface_i: the message observer, else the form's own interfaces
    void *query_interface(const iid &asked) override;
    void release() override { form_base_c::release(); }

    /// Shows the darkened window; the file dialog opens shortly after the first show.
    void show_overlay();
    /// Reads the file and sorts its macros; false for a file that isn't a whole macro file.
    bool load_file(const QString &path);

    const macro_group_list &conflicts() const { return m_conflicts; }
    const QList<u16> &busy_types() const { return m_busy; }
    QFileDialog *file_dialog() const { return m_dialog; }

    // msg_observer_i: devices taking up the library (11, 12) and modules unloaded (71)
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    void retranslate(u16 language) override;
    void relayout() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void report_close() override;
    void on_faded_in() override;
    void on_faded_out() override;

private Q_SLOTS:
    void on_btn_keep_both_clicked();
    void on_btn_replace_clicked();
    void on_btn_cancel_clicked();
    void on_tabWidget_currentChanged(int index);

private:
    void build();
    QWidget *build_start_page();
    QWidget *build_processing_page();
    QWidget *build_final_page();
    void place_widgets();
    void choose_file();
    void on_file_chosen(const QString &path);
    void show_conflict();
    /// The current conflict, or null with the debug text of the answer when the indices are off.
    macro_record *current_conflict(bool keep_both);
    /// An answer is taken only on the question page, between fades.
    bool answering() const;
    void answer_rest(bool keep_both);
    void keep_both(const QString &group, macro_record &record, bool single);
    QString unique_name(const QString &group, const QString &name);
    /// The conflict list or the import list holds a macro of that name under that group.
    bool list_has_macro(const QString &group, const QString &name) const;
    void release_type(u16 type);
    void on_processing_timeout();
    void fade_out_and_finish();
    void finish_now();

    QWidget *m_content = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_start_page = nullptr;
    QWidget *m_processing_page = nullptr;
    QWidget *m_final_page = nullptr;
    QWidget *m_warning = nullptr;
    QLabel *m_start_title = nullptr;
    QLabel *m_start_description = nullptr;
    zorvik_button_c *m_cancel = nullptr;
    zorvik_button_c *m_replace = nullptr;
    zorvik_button_c *m_keep_both = nullptr;
    zorvik_check_box_c *m_apply_all = nullptr;
    QWidget *m_rotate = nullptr;
    QLabel *m_process_title = nullptr;
    QLabel *m_process_description = nullptr;
    QWidget *m_success = nullptr;
    QLabel *m_finish_title = nullptr;
    QLabel *m_finish_description = nullptr;

    macro_group_list m_conflicts;
    macro_group_list m_imports;
    qsizetype m_group_index = 0;
    qsizetype m_record_index = 0;
    QList<u16> m_busy;
    QPointer<QFileDialog> m_dialog;
    QVariantAnimation *m_spinner = nullptr;
    QTimer *m_processing_timer = nullptr;
    QTimer *m_final_timer = nullptr;
    int m_angle = 0;
    bool m_dialog_asked = false;
    /// The owner kept the merged library: only then does the final page show.
    bool m_kept = false;
    bool m_finishing = false;
    bool m_finished = false;
};
