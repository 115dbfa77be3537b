#pragma once
// The Quickdeck page over the main window's content: every key function as a button in eight
// titled groups on the left, the selected function's panel on the right, a fade in and out, and
// the plug-in's guide the first time the page is shown.
#include "quickdeck/core/quickdeck_page.h"
#include "quickdeck/page/quickdeck_group_owner.h"
#include "widgets/forms/form_base.h"
#include "widgets/overlays/tutorial_overlay_fm.h"

#include <QButtonGroup>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QScrollArea;
class cover_page_c;
class quickdeck_function_i;
class quickdeck_group_fm_c;
class quickdeck_mgr_c;
class zorvik_fade_button_c;

class quickdeck_mgr_fm_c : public QWidget,
                           public form_base_c,
                           public quickdeck_group_owner_i,
                           public msg_observer_i,
                           public tutorial_overlay_owner_i,
                           public quickdeck_page_i {
    Q_OBJECT

public:
    static constexpr int fade_ms = 150;
    /// The function selected whenever the page is shown.
    static constexpr int first_function = 13;

    quickdeck_mgr_fm_c(quickdeck_mgr_c *plugin, QWidget *parent = nullptr);
    ~quickdeck_mgr_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { form_base_c::release(); }

    /// Over the main window's content, with the first function selected, fading in; also while
    /// the page fades out, which then turns back.
    void show_page() override;
    void fade_out() override { on_btn_back_clicked(); }
    /// Off the window at once, kept for the next showing.
    void hide_page() override;
    bool is_shown() override { return isVisible(); }
    void forget_plugin() override { m_plugin = nullptr; }
    QObject *object() override { return this; }

    void reset_group(quickdeck_group_fm_c *group) override;
    void on_msg_notify(u32 msg_id, QByteArray payload) override;
    void on_tutorial_overlay_close() override;
    void on_tutorial_closed();
    void retranslate(u16 language) override;
    void relayout() override;

    const QList<quickdeck_group_fm_c *> &groups() const { return m_groups; }
    tutorial_overlay_fm_c *tutorial() const { return m_tutorial; }
    QPropertyAnimation *fade_animation() const { return m_fade.get(); }
    /// Places the groups two to a row in the scroll area.
    void layout_groups();

public Q_SLOTS:
    void fade_animation_finished();
    void on_btn_back_clicked();
    void buttonToggled(QAbstractButton *f_btn, bool f_toggled);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setup_form();
    void build_groups();
    void apply_group_texts();
    void show_tutorial(bool force);
    quickdeck_function_i *function(int id) const;

    quickdeck_mgr_c *m_plugin;
    quickdeck_function_i *m_current = nullptr;
    QButtonGroup m_button_group;
    QList<quickdeck_group_fm_c *> m_groups;
    std::unique_ptr<QPropertyAnimation> m_fade;
    QPointer<tutorial_overlay_fm_c> m_tutorial;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    cover_page_c *m_cover = nullptr;

    QWidget *wg_qdx_center = nullptr;
    QWidget *wg_left_bar = nullptr;
    zorvik_fade_button_c *btn_back = nullptr;
    QWidget *wg_top_widget = nullptr;
    QLabel *lb_qdx = nullptr;
    QWidget *wg_main = nullptr;
    QScrollArea *scrollArea = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QWidget *wg_detail = nullptr;
};
