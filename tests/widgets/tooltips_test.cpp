#include "widget_test_kit.h"
#include "widgets/fake_kernel.h"
#include "widgets/forms/MenuCustomStyle.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/tooltips/custom_widget_tooltip.h"
#include "widgets/tooltips/image_tooltip.h"
#include "widgets/tooltips/medium_tooltip.h"
#include "widgets/tooltips/mini_tooltip.h"

#include <QPushButton>

using kit_test::stage;

TEST(medium_tooltip, shows_on_enter_closes_on_leave_and_follows_its_texts)
{
    stage s;
    auto *target = s.add<QPushButton>({100, 100, 80, 30});
    medium_tooltip_c tip;
    tip.set_target(target, Qt::BottomEdge, Qt::AlignRight);
    kit_test::hover(target, {10, 10});
    EXPECT_TRUE(rig::wait_until([&] { return tip.isVisible(); }));
    EXPECT_TRUE(tip.testAttribute(Qt::WA_ShowWithoutActivating));
    const QPoint target_top_left = target->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(tip.y(), target_top_left.y() + 30);
    EXPECT_EQ(tip.x(), target_top_left.x() + 40 + 40 + 10 + 10 + 20 - tip.width());
    const QSize before = tip.size();
    tip.set_texts(QStringLiteral("A title"), QStringLiteral("A much longer information text that wraps at four "
                                                            "hundred pixels when the words allow it to do so."));
    EXPECT_NE(tip.size(), before);
    EXPECT_LE(tip.width(), 400 + 40 + 20);
    kit_test::unhover(target);
    EXPECT_TRUE(rig::wait_until([&] { return !tip.isVisible(); }));
    tip.hide();
    const QSize shown = tip.size();
    tip.set_texts(QStringLiteral("T"), QStringLiteral("i"));
    EXPECT_EQ(tip.size(), shown);
}

TEST(medium_tooltip, a_target_left_before_the_delay_shows_nothing)
{
    stage s;
    auto *target = s.add<QPushButton>({100, 100, 80, 30});
    medium_tooltip_c tip;
    tip.set_target(target, Qt::TopEdge, Qt::AlignCenter);
    tip.set_hover_delay(300);
    kit_test::hover(target, {10, 10});
    EXPECT_FALSE(tip.isVisible());
    kit_test::unhover(target);
    EXPECT_TRUE(rig::wait_until([&] { return !tip.delay_running(); }));
    EXPECT_FALSE(tip.isVisible());
    kit_test::hover(target, {10, 10});
    EXPECT_TRUE(rig::wait_until([&] { return tip.isVisible(); }));
}

TEST(mini_tooltip, manual_mode_ignores_enter_but_a_leave_still_closes)
{
    stage s;
    auto *target = s.add<QPushButton>({100, 100, 80, 30});
    auto *tip = new mini_tooltip_c;
    tip->set_target(target, Qt::TopEdge, Qt::AlignCenter);
    tip->set_text(QStringLiteral("Notifications"));
    kit_test::hover(target, {10, 10});
    EXPECT_TRUE(rig::wait_until([&] { return tip->isVisible(); }));
    const int centre = target->mapToGlobal(QPoint(40, 0)).x();
    EXPECT_NEAR(tip->x() + tip->width() / 2, centre, 1);
    EXPECT_EQ(tip->y() + tip->height(), target->mapToGlobal(QPoint(0, 0)).y());
    tip->set_manual_mode();
    kit_test::unhover(target);
    EXPECT_TRUE(rig::wait_until([&] { return !tip->isVisible(); }));
    kit_test::hover(target, {10, 10});
    EXPECT_FALSE(tip->isVisible());
    tip->show_at_target();
    EXPECT_TRUE(tip->isVisible());
    target->hide();
    EXPECT_FALSE(tip->isVisible()) << "a hidden target closes its tooltip";
    delete target;
    tip->show_at_target();
    delete tip;
}

TEST(mini_tooltip, long_texts_wrap_at_four_hundred_pixels)
{
    mini_tooltip_c tip;
    tip.set_text(QString(QStringLiteral("word ")).repeated(60));
    tip.relayout();
    EXPECT_LE(tip.width(), 400 + 16);
    EXPECT_GT(tip.height(), 60);
}

TEST(custom_tooltip, sizes_by_its_content_and_owns_it)
{
    stage s;
    auto *target = s.add<QPushButton>({100, 100, 80, 30});
    custom_widget_tooltip_c tip;
    tip.resize(50, 50);
    tip.set_target(target, Qt::LeftEdge, Qt::AlignLeft);
    tip.show_at_target();
    EXPECT_EQ(tip.size(), QSize(50, 50)) << "no content, no layout";
    tip.close();
    QPointer<QWidget> first = new QWidget;
    first->resize(120, 80);
    tip.set_content_widget(first);
    tip.set_content_margins(0, 0);
    tip.relayout();
    EXPECT_EQ(tip.width(), 120 + 14 + 20);
    EXPECT_EQ(tip.height(), 80 + 20);
    tip.set_content_widget(nullptr);
    EXPECT_TRUE(first.isNull()) << "a replaced content is deleted once";
    ASSERT_NE(tip.content_widget(), nullptr);
    EXPECT_EQ(tip.content_widget()->size(), QSize(100, 100));
}

TEST(tooltip_geometry, bodies_and_arrows)
{
    const QRect bubble(10, 10, 200, 100);
    EXPECT_EQ(tooltip_base_c::body_rect(bubble, Qt::TopEdge, 14), QRect(10, 10, 200, 86));
    EXPECT_EQ(tooltip_base_c::body_rect(bubble, Qt::BottomEdge, 14), QRect(10, 24, 200, 86));
    EXPECT_EQ(tooltip_base_c::body_rect(bubble, Qt::RightEdge, 14), QRect(24, 10, 186, 100));
    EXPECT_TRUE(tooltip_base_c::body_rect(bubble, 16, 14).isNull());
    EXPECT_EQ(tooltip_base_c::arrow_start(200, Qt::AlignLeft, 20, 20), 20);
    EXPECT_EQ(tooltip_base_c::arrow_start(200, Qt::AlignCenter, 20, 20), 90);
    EXPECT_EQ(tooltip_base_c::arrow_start(200, Qt::AlignRight, 20, 20), 160);
}

TEST(tooltip_geometry, the_arrows_of_bubbles_without_a_shadow_reach_the_window_edge)
{
    // Arrow width and height of each class; the tip is half a width along the side from the arrow's start.
    mini_tooltip_c mini;
    image_tooltip_c image;
    const std::tuple<tooltip_base_c *, int, int> tips[] = {{&mini, 8, 6}, {&image, 20, 14}};
    for (const auto &[tip, aW, aH] : tips) {
        for (const int side : {Qt::TopEdge, Qt::LeftEdge}) {
            tip->set_target(nullptr, side, Qt::AlignCenter);
            tip->relayout();
            QImage picture(tip->size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            tip->render(&picture, {}, {}, QWidget::DrawChildren);
            const int w = tip->width(), h = tip->height();
            // One pixel in from the far edge the arrow is a pixel and a half deep: fully covered.
            const QPoint near_tip =
                side == Qt::TopEdge ? QPoint(tooltip_base_c::arrow_start(w, Qt::AlignCenter, aW, 0) + aW / 2, h - 2)
                                    : QPoint(w - 2, tooltip_base_c::arrow_start(h, Qt::AlignCenter, aW, 0) + aW / 2);
            EXPECT_GT(picture.pixelColor(near_tip).alpha(), 200)
                << tip->metaObject()->className() << " side " << side << " at " << near_tip.x() << "," << near_tip.y();
        }
    }
}

TEST(image_tooltip, lays_out_its_defaults)
{
    image_tooltip_c tip;
    tip.relayout();
    EXPECT_GT(tip.width(), 40);
    EXPECT_GT(tip.height(), 50 + 14);
}

TEST(context_menu, entry_icons_are_twenty_four_pixels_and_the_application_style_survives)
{
    QStyle *application = QApplication::style();
    const QString name = application->name();
    {
        zorvik_context_menu_c menu(QStringLiteral("Macro"));
        EXPECT_EQ(menu.style()->pixelMetric(QStyle::PM_SmallIconSize), 24);
        EXPECT_TRUE(menu.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(menu.testAttribute(Qt::WA_TranslucentBackground));
        menu.addAction(QStringLiteral("Rename"));
    }
    EXPECT_EQ(QApplication::style(), application);
    EXPECT_EQ(QApplication::style()->name(), name);
}
