#pragma once
// A message that the user acknowledges with one button; it closes at once, without a fade-out.
#include "widgets/overlays/overlay_form.h"
#include "widgets/overlays/overlay_owner.h"

class QLabel;
class zorvik_button_c;
class zorvik_check_box_c;
class warning_overlay_fm_c;

class warning_overlay_owner_i : public overlay_owner_c {
public:
    virtual void on_warning_overlay_close(warning_overlay_fm_c *overlay) = 0;

protected:
    ~warning_overlay_owner_i() = default;
};

class warning_overlay_fm_c : public overlay_form_c {
    Q_OBJECT

public:
    explicit warning_overlay_fm_c(warning_overlay_owner_i *owner, QWidget *parent = nullptr);
    /// Tells the owner once more.
    ~warning_overlay_fm_c() override;

    void set_button_text(const QString &text);
    void set_show_again_visible(bool visible);
    /// Does nothing without an owner.
    void show_overlay(const QString &title, const QString &description);

    void retranslate(u16 language) override;
    void relayout() override;
    void place_widgets();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void report_close() override;

private Q_SLOTS:
    void on_btn_ok_clicked();

private:
    void build();

    QWidget *m_content = nullptr;
    QWidget *m_warning = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    zorvik_button_c *m_ok = nullptr;
    zorvik_check_box_c *m_not_show = nullptr;
};
