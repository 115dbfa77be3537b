#pragma once
// Asks the user to wait while something is written to a device, then shows that it is done.
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/overlays/overlay_owner.h"

class QLabel;
class QStackedWidget;
class QTimer;
class QVariantAnimation;
class zorvik_button_c;

class wait_overlay_owner_i : public overlay_owner_c {
public:
    virtual void on_wait_overlay_close() = 0;

protected:
    ~wait_overlay_owner_i() = default;
};

class wait_overlay_fm_c : public overlay_form_c {
    Q_OBJECT

public:
    static constexpr int turn_ms = overlay_kit::turn_ms;

    explicit wait_overlay_fm_c(wait_overlay_owner_i *owner, QWidget *parent = nullptr);
    /// Tells the owner once more.
    ~wait_overlay_fm_c() override;

    /// Does nothing without an owner.
    void show_overlay(const QString &title, const QString &description, const QString &warning);
    /// With `close_automatically` the overlay fades out after `delay_ms`; a second call restarts the delay.
    void set_done_page(const QString &title, const QString &description, bool close_automatically, int delay_ms);

    int rotation_angle() const { return m_angle; }
    bool is_turning() const;

    void retranslate(u16 language) override;
    void relayout() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void report_close() override;
    void on_faded_in() override;

private Q_SLOTS:
    void on_btn_finish_clicked();
    void on_tabWidget_currentChanged(int index);

private:
    void build();
    QWidget *build_start_page();
    QWidget *build_final_page();
    void paint_loading_picture();
    void paint_page_dots();

    QWidget *m_content = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_start_page = nullptr;
    QWidget *m_final_page = nullptr;
    QWidget *m_rotate = nullptr;
    QLabel *m_start_title = nullptr;
    QLabel *m_start_description = nullptr;
    QLabel *m_warning_message = nullptr;
    QLabel *m_finish_title = nullptr;
    QLabel *m_finish_description = nullptr;
    zorvik_button_c *m_finish = nullptr;
    QWidget *m_dots = nullptr;
    QTimer *m_close_timer = nullptr;
    QVariantAnimation *m_rotation = nullptr;
    int m_angle = 0;
};
