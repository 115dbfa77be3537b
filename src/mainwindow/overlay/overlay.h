#pragma once
// The host of the overlay forms over the main window's content: a stack of forms of which the top
// one shows, over a frozen, blurred and darkened picture of the content.
#include "shared/framework.h"
#include "shared/overlay_interfaces.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class overlay_fm_c : public QWidget, public orvex_overlay_i, public generic_usage_i {
    Q_OBJECT
    Q_PROPERTY(double BackgroundOpacity READ background_opacity WRITE set_background_opacity)

public:
    /// `forget` is called once, when the host closes or is destroyed; `snapshot_source` is the
    /// widget whose picture forms the background.
    overlay_fm_c(std::function<void()> forget, QWidget *parent, QWidget *snapshot_source);
    ~overlay_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // orvex_overlay_i
    void show_form(QWidget *form, double opacity) override;
    void close_form(QWidget *form) override;

    // generic_usage_i
    bool get(QString key, QByteArray &out) override;
    bool set(QString key, QByteArray in) override;
    bool trigger(QString, QByteArray) override { return false; }

    double background_opacity() const { return m_opacity; }
    void set_background_opacity(double opacity) { m_opacity = opacity; }

    /// The forms in the stack, bottom first; destroyed ones read as null.
    QList<QWidget *> stack() const;
    const QImage &background() const { return m_background; }

    static QImage blur_image(const QImage &image);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private Q_SLOTS:
    void form_destroyed();

private:
    void update_background();
    /// Drops the destroyed forms on top; shows the living one found, or closes the host.
    void show_top_or_close();
    void tell_owner();

    std::function<void()> m_forget;
    QPointer<QWidget> m_source;
    QImage m_background;
    double m_opacity = 0.9;
    QList<QPointer<QWidget>> m_stack;
};
