// The gallery as a real window on the virtual desktop, driven by the desktop's own pointer: the
// frameless window moves by its caption, resizes by its bands, and its buttons still click.
#include "rig/desktop.h"
#include "rig/program.h"
#include "rig/wait.h"

#include <QMap>
#include <QRect>
#include <QRectF>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QString xdotool(const QStringList &arguments)
{
    return rig::desktop_tool(QStringLiteral("xdotool"), arguments);
}

QRect window_geometry(const QString &window)
{
    QMap<QString, int> values;
    const QStringList lines =
        xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split(u'\n');
    for (const QString &line : lines) {
        const auto parts = line.split(u'=');
        if (parts.size() == 2)
            values[parts[0]] = parts[1].toInt();
    }
    return {values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")), values.value(QStringLiteral("WIDTH")),
            values.value(QStringLiteral("HEIGHT"))};
}

/// Presses at `from`, moves to `to` in a few steps and releases, as a hand would. The pointer
/// moves on only once the gallery has taken the press, which hands the move to the window manager.
void drag(rig::program &gallery, QPoint from, QPoint to)
{
    const auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + at(from));
    const qsizetype presses = gallery.output().count(QStringLiteral("pressed"));
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    EXPECT_TRUE(rig::wait_until([&] { return gallery.output().count(QStringLiteral("pressed")) > presses; }));
    for (int step = 1; step <= 4; ++step)
        xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + at(from + (to - from) * step / 4));
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

void click(QPoint at)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QStringLiteral("1")});
}

}

TEST(gallery_on_the_desktop, the_frameless_window_moves_resizes_and_its_buttons_click)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    rig::program gallery;
    ASSERT_TRUE(gallery.start(QStringLiteral(WIDGET_GALLERY), {QStringLiteral("--print-layout")}, environment));
    QString output;
    ASSERT_TRUE(rig::wait_until([&] { return (output += gallery.output()).contains(QStringLiteral("ready")); }))
        << output.toStdString();
    // The gallery prints its widgets in its own pixels; the desktop tools work in the screen's.
    const double scale = rig::desktop_scale();
    QMap<QString, QRect> layout;
    for (const QString &line : output.split(u'\n')) {
        const auto parts = line.split(u' ');
        if (parts.size() == 5)
            layout[parts[0]] = QRectF(parts[1].toInt() * scale, parts[2].toInt() * scale, parts[3].toInt() * scale,
                                      parts[4].toInt() * scale)
                                   .toRect();
    }
    ASSERT_TRUE(layout.contains(QStringLiteral("lb_title")));
    QString window;
    ASSERT_TRUE(rig::wait_until([&] {
        window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(gallery.pid())})
                     .split(u'\n', Qt::SkipEmptyParts)
                     .value(0);
        return !window.isEmpty() && window_geometry(window).width() > 0;
    }));
    const QRect start = window_geometry(window);
    EXPECT_FALSE(desktop.screenshot(QStringLiteral("gallery_on_the_desktop")).isEmpty());

    const auto visible_windows = [&] {
        return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                        QString::number(gallery.pid())})
            .split(u'\n', Qt::SkipEmptyParts)
            .size();
    };
    const QPoint info = start.topLeft() + layout[QStringLiteral("btn_medium_tip")].center();
    xdotool({QStringLiteral("mousemove"), QString::number(info.x()), QString::number(info.y())});
    EXPECT_TRUE(rig::wait_until([&] { return visible_windows() >= 2; })) << "the tooltip shows on hover";
    EXPECT_FALSE(desktop.screenshot(QStringLiteral("gallery_on_the_desktop_tooltip")).isEmpty());
    xdotool({QStringLiteral("mousemove"), QString::number(start.center().x()), QString::number(start.y() + 5)});
    EXPECT_TRUE(rig::wait_until([&] { return visible_windows() == 1; })) << "leaving the target closes it";
    const QPoint device = start.topLeft() + layout[QStringLiteral("btn_custom_tip")].center();
    xdotool({QStringLiteral("mousemove"), QString::number(device.x()), QString::number(device.y())});
    EXPECT_TRUE(rig::wait_until([&] { return visible_windows() >= 2; }));
    EXPECT_FALSE(desktop.screenshot(QStringLiteral("gallery_on_the_desktop_device_tooltip")).isEmpty());
    xdotool({QStringLiteral("mousemove"), QString::number(start.center().x()), QString::number(start.y() + 5)});
    EXPECT_TRUE(rig::wait_until([&] { return visible_windows() == 1; }));

    const auto near = [](int value, int target) { return std::abs(value - target) <= 8; };
    const QPoint right_band(start.right() - 1, start.center().y());
    drag(gallery, right_band, right_band - QPoint(200, 0));
    ASSERT_TRUE(rig::wait_until([&] { return near(window_geometry(window).width(), start.width() - 200); }))
        << window_geometry(window).width();
    const QRect narrower = window_geometry(window);
    EXPECT_EQ(narrower.left(), start.left());

    const QPoint corner(narrower.right() - 1, narrower.bottom() - 1);
    drag(gallery, corner, corner - QPoint(50, 120));
    ASSERT_TRUE(rig::wait_until([&] {
        const QRect now = window_geometry(window);
        return near(now.width(), narrower.width() - 50) && near(now.height(), narrower.height() - 120);
    })) << window_geometry(window).height();
    const QRect smaller = window_geometry(window);
    EXPECT_EQ(smaller.topLeft(), narrower.topLeft());

    const QPoint caption = smaller.topLeft() + layout[QStringLiteral("lb_title")].center();
    drag(gallery, caption, caption + QPoint(120, 60));
    ASSERT_TRUE(rig::wait_until([&] {
        const QRect now = window_geometry(window);
        return near(now.x() - smaller.x(), 120) && near(now.y() - smaller.y(), 60);
    })) << window_geometry(window).x()
        << "," << window_geometry(window).y();
    EXPECT_EQ(window_geometry(window).size(), smaller.size());

    const QRect now = window_geometry(window);
    // The close button sits in the title bar; right-anchored, it moved with the narrower window.
    const QRect close = layout[QStringLiteral("btn_close")];
    const int from_right = start.width() - close.center().x();
    click(QPoint(now.right() - from_right + 1, now.y() + close.center().y()));
    EXPECT_TRUE(gallery.wait_for_exit()) << "the close button did not close the gallery";
    EXPECT_EQ(gallery.exit_code(), 0);
}
