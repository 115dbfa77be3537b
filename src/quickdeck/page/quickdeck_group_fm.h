#pragma once
// A titled card of function buttons on the Quickdeck page, with a reset button for its functions
// and an info button whose tooltip explains them.
#include "quickdeck/page/quickdeck_group_owner.h"
#include "widgets/forms/form_base.h"

#include <QList>
#include <QWidget>

class QButtonGroup;
class QLabel;
class medium_tooltip_c;
class quickdeck_button_c;
class zorvik_fade_button_c;
class zorvik_rotation_button_c;

class quickdeck_group_fm_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    quickdeck_group_fm_c(quickdeck_group_owner_i *owner, QWidget *parent = nullptr);
    ~quickdeck_group_fm_c() override;

    /// A checkable button for the function, in the page's exclusive group when one is given.
    void add_button(int function_id, const QString &icon, QButtonGroup *group);
    /// The functions of the buttons, in button order.
    QList<int> function_ids() const;
    void set_title(const QString &title);
    void set_tooltip(const QString &title, const QString &text);

    const QList<quickdeck_button_c *> &buttons() const { return m_buttons; }
    QWidget *button_area() const { return wg_btn_area; }
    /// Places the buttons in one centred row.
    void layout_buttons();
    /// The least width in which the title and the row of keys are whole.
    int least_width() const;

private Q_SLOTS:
    void on_btn_reset_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setup_form();
    int content_width() const;
    void fit_side_margins();

    quickdeck_group_owner_i *m_owner;
    medium_tooltip_c *m_tooltip = nullptr;
    QList<quickdeck_button_c *> m_buttons;

    QWidget *wg_main = nullptr;
    QLabel *lb_func_name = nullptr;
    zorvik_rotation_button_c *btn_reset = nullptr;
    zorvik_fade_button_c *btn_info = nullptr;
    QWidget *wg_content = nullptr;
    QWidget *wg_btn_area = nullptr;
};
