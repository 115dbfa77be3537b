#pragma once
// The streaming service's set-up wizard: an introduction, the steps of the sign-in, its success or
// failure, and the confirmation of a sign-out. It does no sign-in itself: it asks its app, which
// tells it how the sign-in ended.
#include "quickdeck/core/setup_form_hooks.h"
#include "widgets/forms/form_base.h"

#include <QWidget>

class QAbstractButton;
class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QStackedWidget;
class QTableWidget;
class QTimer;

class twitch_setup_fm_c : public QWidget, public form_base_c, public streaming_setup_form_i {
    Q_OBJECT

public:
    static constexpr int fade_ms = 200;
    static constexpr int close_delay_ms = 1000;

    explicit twitch_setup_fm_c(streaming_setup_owner_i *owner, QWidget *parent = nullptr);
    ~twitch_setup_fm_c() override;

    void show_intro_page() override;
    void show_disconnect_page() override;
    void show_login_result(bool ok) override;
    void close_later() override;
    void forget_owner() override { m_owner = nullptr; }
    void delete_later() override { deleteLater(); }
    void destroy() override { delete this; }

    void retranslate(u16 language) override;
    void relayout() override;

    QStackedWidget *pages() const { return tabWidget; }
    QGraphicsOpacityEffect *fade_effect() const { return m_effect; }
    QPropertyAnimation *fade_animation() const { return m_fade; }

public Q_SLOTS:
    void fade_animation_finished();
    void on_btn_intro_next_clicked();
    void on_btn_intro_cancel_clicked();
    void on_btn_twitch_login_clicked();
    void on_btn_tutorial_clicked();
    void on_btn_tutorial_back_clicked();
    void on_btn_do_later_clicked();
    void on_btn_try_again_clicked();
    void on_btn_cancel_disconnect_clicked();
    void on_btn_save_disconnect_clicked();
    void on_btn_tutorial_close_clicked();
    void on_btn_intro_close_clicked();
    void on_tabWidget_currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setup_form();
    QWidget *build_intro();
    QWidget *build_tutorial();
    /// The tutorial page's title, its steps and the buttons that open the service's portal and the tutorial.
    QWidget *build_tutorial_middle(QWidget *content);
    QTableWidget *build_steps_table();
    QWidget *build_portal_buttons();
    /// The page dots and the back button.
    QWidget *build_tutorial_bottom(QWidget *content);
    QWidget *build_success();
    QWidget *build_fail();
    QWidget *build_disconnect();
    QWidget *centred(QWidget *panel, const QString &page_name);
    void show_on_host();
    void fade_out();
    void close_wizard();
    void arrange_pages();
    void init_text_items();

    streaming_setup_owner_i *m_owner;
    QTimer *m_close_timer = nullptr;
    QGraphicsOpacityEffect *m_effect = nullptr;
    QPropertyAnimation *m_fade = nullptr;

    QStackedWidget *tabWidget = nullptr;
    QWidget *tab_intro = nullptr, *tab_tutorial = nullptr, *tab_connect_success = nullptr, *tab_connect_fail = nullptr,
            *tab_disconnect_confirm = nullptr;
    QWidget *wg_intro_middle = nullptr, *wg_tutorial_middle = nullptr, *wg_bottom = nullptr, *wg_bottom_2 = nullptr,
            *wg_portal_btn_contain = nullptr;
    QWidget *wg_success = nullptr, *wg_warning = nullptr, *wg_warning_2 = nullptr, *wg_warning_3 = nullptr;
    QLabel *lb_intro_title = nullptr, *lb_intro_description = nullptr, *lb_tutorial_title = nullptr;
    QLabel *lb_connect_success_title = nullptr, *lb_connect_success_description = nullptr;
    QLabel *lb_connect_fail_title = nullptr, *lb_connect_fail_description = nullptr,
           *lb_connect_fail_description_2 = nullptr;
    QLabel *lb_disconnect_confirm_title = nullptr, *lb_disconnect_confirm_description = nullptr;
    QTableWidget *tableWidget = nullptr;
    QAbstractButton *btn_intro_next = nullptr, *btn_intro_cancel = nullptr, *btn_intro_close = nullptr,
                    *btn_twitch_login = nullptr, *btn_tutorial = nullptr, *btn_tutorial_back = nullptr,
                    *btn_tutorial_close = nullptr, *btn_do_later = nullptr, *btn_try_again = nullptr,
                    *btn_cancel_disconnect = nullptr, *btn_save_disconnect = nullptr;
};
