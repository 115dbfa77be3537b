#pragma once
// The small notice in the screen's bottom-right corner that tells a user whose window is closed
// that an update can be downloaded, or has been; it leaves by itself after a few seconds.
#include "widgets/forms/form_base.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class orvex_kernel_i;

class notify_update_fm : public QWidget, public form_base_c, public msg_observer_i {
    Q_OBJECT

public:
    static constexpr int hide_delay_ms = 5000;

    notify_update_fm(orvex_kernel_i *kernel, QWidget *parent);
    ~notify_update_fm() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    /// The notice never subscribes; it hears nothing.
    void on_msg_notify(u32, QByteArray) override {}

    /// False offers the download; true says the download has finished.
    void set_downloaded(bool downloaded);
    bool is_offer() const { return m_offer; }
    bool hide_pending() const;

    void retranslate(u16 language) override;

protected:
    void showEvent(QShowEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private Q_SLOTS:
    void on_btn_notification_action_clicked();
    void on_btn_close_clicked();

private:
    void build();
    void apply_mode_texts();

    orvex_kernel_i *m_kernel;
    bool m_offer = true;
    QTimer *m_hide_timer = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_action = nullptr;
};
