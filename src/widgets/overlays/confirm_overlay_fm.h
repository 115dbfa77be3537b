#pragma once
// Asks the user to confirm: a warning picture, a title, a description and two buttons.
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"

class QLabel;
class zorvik_button_c;
class zorvik_check_box_c;
class confirm_overlay_fm_c;

class confirm_overlay_fm_owner_i : public overlay_owner_c {
public:
    virtual void on_confirm_overlay_close(confirm_overlay_fm_c *overlay, bool confirmed) = 0;

protected:
    ~confirm_overlay_fm_owner_i() = default;
};

class confirm_overlay_fm_c : public overlay_form_c {
    Q_OBJECT

public:
    explicit confirm_overlay_fm_c(confirm_overlay_fm_owner_i *owner, QWidget *parent = nullptr);

    void set_texts(const QString &title, const QString &description);
    void set_ok_button_text(const QString &text, const QString &icon);
    void set_cancel_button_text(const QString &text, const QString &icon);
    void set_warning_image(const QString &picture);
    void show_overlay();

    void retranslate(u16 language) override;
    void relayout() override;
    void place_widgets();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void report_close() override;

private Q_SLOTS:
    void on_btn_ok_clicked();
    void on_btn_cancel_clicked();

private:
    void build();

    bool m_confirmed = false;
    QWidget *m_content = nullptr;
    QWidget *m_warning = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    zorvik_button_c *m_cancel = nullptr;
    zorvik_button_c *m_ok = nullptr;
    zorvik_check_box_c *m_not_show = nullptr;
};
