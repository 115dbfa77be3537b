#pragma once
// The top-level window base of the main window and the updater's window: no system frame, yet it
// resizes by bands along its edges and moves by its title bar through the window manager.
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QWindow;

class frameless_window_c : public QWidget {
    Q_OBJECT

public:
    /// What a point of the window is, in the values of the usual hit-test codes.
    enum hit {
        hit_client = 0,
        hit_caption = 2,
        hit_left = 10,
        hit_right = 11,
        hit_top = 12,
        hit_top_left = 13,
        hit_top_right = 14,
        hit_bottom = 15,
        hit_bottom_left = 16,
        hit_bottom_right = 17,
    };

    explicit frameless_window_c(QWidget *parent = nullptr);
    ~frameless_window_c() override;

    /// The widget whose area drags the window; null allowed. The main window names itself.
    void attach_title_bar(QWidget *title_bar);
    /// A child of the title bar over which the window still drags; null and repeats are ignored.
    void add_caption_widget(QWidget *widget);
    /// With false the edges no longer resize and the window cannot be maximised.
    void set_resizeable(bool on);

    /// What the point (global coordinates) of the window is.
    hit hit_test(const QPoint &global) const;
    QWidget *title_bar() const { return m_title_bar; }
    bool dragging() const { return m_dragging; }

public Q_SLOTS:
    void onTitleBarDestroyed();
    void showFullScreen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool native_window_event(QEvent *event);
    void watch_native_window();
    int border_width() const;

    QWidget *m_title_bar = nullptr;
    QList<QPointer<QWidget>> m_captions;
    QMargins m_base_margins;
    bool m_resizable = true;
    bool m_dragging = false;
    bool m_band_cursor = false;
    QPoint m_drag_origin;
    QPointer<QWindow> m_native;
};
