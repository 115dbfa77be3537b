#pragma once
// One question of the FAQ, its answer folded away until the question is clicked.
#include "widgets/forms/form_base.h"

#include <QPixmap>
#include <QWidget>

class QLabel;
class QTimer;
class QVariantAnimation;
class help_settings_fm_c;

class faq_item_fm_c : public QWidget, public form_base_c {
    Q_OBJECT

public:
    faq_item_fm_c(help_settings_fm_c *owner, QWidget *parent = nullptr);
    ~faq_item_fm_c() override;

    void *query_interface(const iid &asked) override { return form_base_c::query_interface(asked); }
    void release() override { delete this; }

    void set_title(const QString &title);
    /// Rich text; its links show in the suite's link colour.
    void set_answer(const QString &html);
    /// The height of the entry folded or unfolded, as it is now.
    int target_height() const;
    bool expanded() const { return m_expanded; }
    QLabel *title_label() const { return m_title; }
    QLabel *answer_label() const { return m_answer; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void resize_timer_triggered();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int title_height() const;
    int answer_height() const;
    void layout_labels();
    void toggle();
    /// Unfolds or folds the entry from its present height to that of its new state.
    void run_height_animation();
    void set_title_look();

    help_settings_fm_c *m_owner;
    QWidget *m_content;
    QLabel *m_title;
    QLabel *m_answer;
    bool m_expanded = false;
    double m_chevron_angle = 0;
    QPixmap m_chevron;
    QTimer *m_resize_timer;
    QVariantAnimation *m_chevron_animation;
};
