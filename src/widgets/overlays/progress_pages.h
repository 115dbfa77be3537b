#pragma once
// The page stack of an overlay that asks, works and tells: the form's own start page, the
// processing page with the turning loading picture, the form's own further pages and the final
// page with the success mark.
#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QVariantAnimation;

/// The loading picture "wg_rotate", 48 by 48, turning while started.
class turning_picture_c : public QWidget {
public:
    explicit turning_picture_c(QWidget *parent);

    void start();
    void stop();
    int angle() const { return m_angle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_turn = nullptr;
    int m_angle = 0;
};

/// A page with its mark, title and description over each other in its middle.
struct progress_page {
    QWidget *page = nullptr;
    QWidget *mark = nullptr;
    QLabel *title = nullptr;
    QLabel *description = nullptr;

    /// The mark's top at `top`, the title 88 below it and the description `gap` below the title,
    /// across the page's width `width`.
    void place(int width, int top, int gap = 50) const;
};

class progress_pages_c {
public:
    struct texts {
        QString processing_title;
        QString processing_description;
        QString final_title;
        QString final_description;
    };

    /// Builds in `form` the card "wg_content" of that size and its page stack: `start`, then
    /// "tab_processing" ("wg_rotate", "lb_process_title", "lb_process_description"), then `middle`,
    /// then "tab_final" ("wg_device_success", "lb_finish_title", "lb_finish_description").
    progress_pages_c(QWidget *form, QSize card, QWidget *start, const texts &initial,
                     const QList<QWidget *> &middle = {});

    QWidget *content() const { return m_content; }
    QStackedWidget *pages() const { return m_pages; }
    QWidget *start() const { return m_start; }
    const progress_page &processing() const { return m_processing; }
    const progress_page &final_page() const { return m_final; }
    turning_picture_c *turning() const { return m_turning; }

    /// The processing page's column in the middle of `processing_height`, its description
    /// `processing_gap` below its title; the final page's column in the middle of 174.
    void place(int processing_height = 174, int processing_gap = 50) const;

private:
    QWidget *m_content = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_start = nullptr;
    turning_picture_c *m_turning = nullptr;
    progress_page m_processing;
    progress_page m_final;
};
