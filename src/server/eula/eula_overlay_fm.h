#pragma once
// The full-window overlay in which the user reads the licence agreement and accepts or declines
// it; a second page asks before a decline.
#include "widgets/overlays/overlay_form.h"

class QLabel;
class QScrollArea;
class QStackedWidget;
class zorvik_button_c;
class zorvik_check_box_c;
class zorvik_solid_button_c;

class eula_overlay_fm_c : public overlay_form_c {
    Q_OBJECT
public:
    explicit eula_overlay_fm_c(QWidget *parent = nullptr);

    /// Shows the agreement of that release in the overlay host and fades in.
    void show_overlay(const QString &release, const QString &content);

    void retranslate(u16 language) override;
    void relayout() override;

    QString display_date() const { return m_display_date; }

Q_SIGNALS:
    /// The user's answer, once the fade-out has ended.
    void user_close_eula_overlay(bool f_agree);

public Q_SLOTS:
    void on_btn_agree_clicked();
    void on_btn_close_clicked();
    void on_btn_cancel_clicked();
    void on_btn_go_back_clicked();
    void on_btn_download_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void on_faded_out() override;

private:
    void build();
    QWidget *build_eula_page();
    QWidget *build_confirm_page();
    void place_widgets();
    void paint_border(QWidget *container);
    /// The box can be ticked once the text was seen to its end, or when it needs no scrolling.
    void update_accept_box();

    QWidget *m_content = nullptr;
    QStackedWidget *m_tabs = nullptr;
    QWidget *m_eula_page = nullptr;
    QWidget *m_container = nullptr;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_last_update = nullptr;
    QLabel *m_eula = nullptr;
    QWidget *m_bottom = nullptr;
    zorvik_button_c *m_download = nullptr;
    zorvik_button_c *m_cancel = nullptr;
    zorvik_check_box_c *m_accept = nullptr;
    zorvik_solid_button_c *m_agree = nullptr;
    QWidget *m_confirm_page = nullptr;
    QWidget *m_confirm_container = nullptr;
    QWidget *m_warning = nullptr;
    QLabel *m_warning_title = nullptr;
    QLabel *m_warning_description = nullptr;
    zorvik_button_c *m_go_back = nullptr;
    zorvik_button_c *m_close = nullptr;
    bool m_agree_answer = false;
    QString m_display_date = QStringLiteral("2025-11-24");
};
