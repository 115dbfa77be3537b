#include "widget_test_kit.h"
#include "widgets/forms/frameless_window.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {

struct framed {
    frameless_window_c window;
    QWidget *title = new QWidget(&window);
    QLabel *caption = new QLabel(QStringLiteral("Title"), title);
    QPushButton *close = new QPushButton(QStringLiteral("x"), title);

    framed()
    {
        window.setGeometry(100, 100, 400, 300);
        title->setGeometry(0, 0, 400, 40);
        caption->setGeometry(10, 10, 100, 20);
        close->setGeometry(360, 5, 30, 30);
        window.attach_title_bar(title);
        window.add_caption_widget(caption);
        window.add_caption_widget(caption);
        window.add_caption_widget(nullptr);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPoint global(int x, int y) const { return window.frameGeometry().topLeft() + QPoint(x, y); }
};

}

TEST(frameless_window, bands_corners_caption_and_children)
{
    framed f;
    using w = frameless_window_c;
    const std::tuple<QPoint, w::hit> cases[] = {
        {{1, 150}, w::hit_left},        {{398, 150}, w::hit_right},        {{200, 1}, w::hit_top},
        {{200, 298}, w::hit_bottom},    {{1, 1}, w::hit_top_left},         {{398, 1}, w::hit_top_right},
        {{1, 298}, w::hit_bottom_left}, {{398, 298}, w::hit_bottom_right}, {{200, 20}, w::hit_caption},
        {{20, 20}, w::hit_caption},     {{370, 20}, w::hit_client},        {{200, 150}, w::hit_client},
    };
    for (const auto &[at, code] : cases)
        EXPECT_EQ(f.window.hit_test(f.global(at.x(), at.y())), code) << at.x() << "," << at.y();
}

TEST(frameless_window, fixed_sizes_keep_their_bands_quiet)
{
    framed f;
    f.window.setFixedWidth(400);
    EXPECT_EQ(f.window.hit_test(f.global(2, 150)), frameless_window_c::hit_client);
    EXPECT_EQ(f.window.hit_test(f.global(1, 1)), frameless_window_c::hit_top);
    EXPECT_EQ(f.window.hit_test(f.global(200, 298)), frameless_window_c::hit_bottom);
    f.window.set_resizeable(false);
    EXPECT_TRUE(f.window.isVisible());
    EXPECT_FALSE(f.window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(f.window.hit_test(f.global(200, 298)), frameless_window_c::hit_client);
    f.window.set_resizeable(true);
    EXPECT_TRUE(f.window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(frameless_window, buttons_still_click_and_the_caption_drags)
{
    framed f;
    QSignalSpy clicked(f.close, &QPushButton::clicked);
    // Through the window, as the desktop delivers it: the window's own hit test sees the press first.
    QTest::mouseClick(f.window.windowHandle(), Qt::LeftButton, {}, f.close->mapTo(&f.window, QPoint(15, 15)));
    EXPECT_EQ(clicked.count(), 1);

    // Without a window manager to move it, the window follows the pointer itself.
    const QPoint before = f.window.pos();
    QTest::mousePress(f.caption, Qt::LeftButton, {}, {10, 10});
    EXPECT_TRUE(f.window.dragging());
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), f.window.mapToGlobal(QPointF(60, 40)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&f.window, &move);
    QTest::mouseRelease(&f.window, Qt::LeftButton, {}, {60, 40});
    EXPECT_FALSE(f.window.dragging());
    EXPECT_TRUE(rig::wait_until([&] { return f.window.pos() != before; }));
}

TEST(frameless_window, a_deleted_title_bar_is_forgotten)
{
    framed f;
    delete f.title;
    EXPECT_EQ(f.window.title_bar(), nullptr);
    EXPECT_EQ(f.window.hit_test(f.global(200, 20)), frameless_window_c::hit_client);
}
