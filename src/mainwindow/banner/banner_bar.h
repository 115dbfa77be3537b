#pragma once
// The bar of server banners above the device tiles: one banner's title and link at a time, arrows
// and a ten-second step between several, and a fade-in at every switch.
#include "shared/banner_file.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class form_base_c;
class zorvik_scaled_button_c;

class banner_bar_c : public QWidget {
    Q_OBJECT

public:
    static constexpr int step_ms = 10000;
    static constexpr int fade_ms = 400;
    static constexpr int bar_height = 40;

    /// `form` registers the texts' fonts; the bar and `spacer` stay hidden until banners come.
    banner_bar_c(form_base_c *form, QWidget *spacer, QWidget *parent);

    /// Reads the banner file again and shows the banners whose end has not passed.
    void reload();
    /// Keeps the banners of the list that end at `now` or later.
    void set_banners(const QList<banner_info> &banners, const QDateTime &now);
    /// Fits the bar to the width of the content area and shows the current banner again.
    void layout_bar(int content_width);
    void show_banner(int index);
    /// Fades the bar in again from transparent, as at every switch of banner.
    void fade_in();

    const QList<banner_info> &banners() const { return m_banners; }
    int current() const { return m_current; }
    bool stepping() const { return m_step.isActive(); }
    QLabel *title_label() const { return m_title; }
    QLabel *link_label() const { return m_link; }

public Q_SLOTS:
    void left_arrow_clicked();
    void right_arrow_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    zorvik_scaled_button_c *make_arrow(const QString &name, const QString &icon);

    QList<banner_info> m_banners;
    int m_current = 0;
    QTimer m_step;
    QWidget *m_spacer = nullptr;
    zorvik_scaled_button_c *m_left = nullptr;
    zorvik_scaled_button_c *m_right = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_link = nullptr;
    QPropertyAnimation *m_fade = nullptr;
};
