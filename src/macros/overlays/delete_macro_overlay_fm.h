#pragma once
// Asks to confirm the deletion of a macro group or of macros, hands the deletion to its owner, and
// waits until the devices that hold macros have taken up the changed library.
#include "shared/framework.h"
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"
#include "widgets/overlays/progress_pages.h"

#include <QList>
#include <QPair>
#include <optional>

class QLabel;
class QTimer;
class zorvik_button_c;

class delete_macro_overlay_owner_i : public overlay_owner_c {
public:
    /// The overlay has faded out; `confirmed` when the user pressed OK.
    virtual void on_delete_overlay_closed(bool confirmed) = 0;
    virtual void delete_group(QString group) = 0;
    virtual void delete_macro(QString group, QString name) = 0;

protected:
    ~delete_macro_overlay_owner_i() = default;
};

class delete_macro_overlay_fm_c : public overlay_form_c, public msg_observer_i {
    Q_OBJECT

public:
    static constexpr int done_ms = 500;
    static constexpr int close_ms = 1000;

    explicit delete_macro_overlay_fm_c(delete_macro_overlay_owner_i *owner, QWidget *parent = nullptr);
    ~delete_macro_overlay_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { form_base_c::release(); }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    /// (title, description) of the start, processing and final pages; fewer than three change nothing.
    void set_texts(const QList<QPair<QString, QString>> &texts);
    void show_for_group(const QString &group);
    /// The macros by (group, name): a macro may be gone by the time the user confirms.
    void show_for_macros(const QList<QPair<QString, QString>> &macros);

    QWidget *current_page() const;
    int rotation_angle() const { return m_stack->turning()->angle(); }

    void retranslate(u16 language) override;
    void relayout() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void report_close() override;

private Q_SLOTS:
    void on_btn_cancel_clicked();
    void on_btn_ok_clicked();
    void on_tabWidget_currentChanged(int index);

private:
    void build();
    void show_for();
    void centre_content();
    void place_widgets();
    QTimer *single_shot(int ms, void (delete_macro_overlay_fm_c::*done)());
    void show_final_page();
    void start_close();

    std::optional<progress_pages_c> m_stack;
    QWidget *m_warning = nullptr;
    // The start, processing and final pages'.
    QLabel *m_titles[3] = {};
    QLabel *m_descriptions[3] = {};
    zorvik_button_c *m_ok = nullptr;
    zorvik_button_c *m_cancel = nullptr;
    QTimer *m_done_timer = nullptr;
    QTimer *m_close_timer = nullptr;
    bool m_confirmed = false;
    QString m_group;
    QList<QPair<QString, QString>> m_macros;
    QList<qint16> m_busy_types;
};
