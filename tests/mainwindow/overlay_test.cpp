// The overlay host over a stand-in content area.
#include "mainwindow/overlay/overlay.h"
#include "rig/wait.h"

#include <QDataStream>
#include <QIODevice>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class overlay_host : public ::testing::Test {
protected:
    void SetUp() override
    {
        area.resize(400, 300);
        source = new QWidget(&area);
        source->resize(400, 300);
        host = new overlay_fm_c([this] { ++forgotten; }, &area, source);
        area.show();
        host->hide();
    }

    QWidget area;
    QWidget *source = nullptr;
    QPointer<overlay_fm_c> host;
    int forgotten = 0;
    QWidget a, b;
};

} // namespace

TEST_F(overlay_host, stacks_forms_and_goes_with_the_last_one)
{
    host->show_form(&a, 0.9);
    host->show_form(&b, 0.3);
    EXPECT_TRUE(host->isVisible());
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(host->stack(), (QList<QWidget *>{&a, &b}));
    EXPECT_DOUBLE_EQ(host->background_opacity(), 0.3);
    EXPECT_EQ(host->size(), area.size());
    EXPECT_FALSE(host->background().isNull());

    host->close_form(&a);    // not the top form
    host->close_form(&area); // never shown
    EXPECT_EQ(host->stack().size(), 2);

    host->close_form(&b);
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(b.parentWidget(), nullptr) << "a closed form leaves the host, alive";
    EXPECT_EQ(forgotten, 0);

    host->close_form(&a);
    EXPECT_EQ(forgotten, 1);
    ASSERT_TRUE(rig::wait_until([&] { return host.isNull(); }));
    EXPECT_EQ(forgotten, 1) << "told once";
}

TEST_F(overlay_host, a_destroyed_form_is_skipped_whether_below_or_on_top)
{
    auto *below = new QWidget;
    host->show_form(below, 0.9);
    host->show_form(&a, 0.9);
    delete below;
    host->close_form(&a);
    EXPECT_EQ(forgotten, 1) << "no living form is left";
    ASSERT_TRUE(rig::wait_until([&] { return host.isNull(); }));
}

TEST_F(overlay_host, a_top_form_destroyed_without_closing_shows_the_next)
{
    host->show_form(&a, 0.9);
    auto *top = new QWidget;
    host->show_form(top, 0.9);
    delete top;
    ASSERT_TRUE(rig::wait_until([&] { return a.isVisible(); }));
    EXPECT_TRUE(host->isVisible());
    host->close_form(&a);
    ASSERT_TRUE(rig::wait_until([&] { return host.isNull(); }));

    host = new overlay_fm_c([this] { ++forgotten; }, &area, source);
    auto *only = new QWidget;
    host->show_form(only, 0.9);
    delete only;
    ASSERT_TRUE(rig::wait_until([&] { return host.isNull(); })) << "the content is not left dark";
    EXPECT_EQ(forgotten, 2);
}

TEST_F(overlay_host, background_opacity_by_key)
{
    host->show_form(&a, 0.9);
    QByteArray in;
    QDataStream writer(&in, QIODevice::WriteOnly);
    writer << 0.5;
    EXPECT_TRUE(host->set(QStringLiteral("BackgroundOpacity"), in));
    QByteArray out;
    ASSERT_TRUE(host->get(QStringLiteral("BackgroundOpacity"), out));
    EXPECT_EQ(out.size(), 8);
    double value = 0;
    QDataStream stream(&out, QIODevice::ReadOnly);
    stream >> value;
    EXPECT_DOUBLE_EQ(value, 0.5);

    QByteArray untouched("x");
    EXPECT_FALSE(host->get(QStringLiteral("backgroundopacity"), untouched));
    EXPECT_EQ(untouched, QByteArray("x"));
    EXPECT_FALSE(host->set(QStringLiteral("Other"), in));
    EXPECT_FALSE(host->trigger(QStringLiteral("BackgroundOpacity"), in));
    EXPECT_EQ(host->query_interface(interface_i::id), nullptr);
    EXPECT_NE(host->query_interface(orvex_overlay_i::id), nullptr);
    EXPECT_NE(host->query_interface(generic_usage_i::id), nullptr);
    host->close_form(&a);
}

TEST_F(overlay_host, follows_a_resized_parent)
{
    host->show_form(&a, 0.9);
    area.resize(600, 420);
    source->resize(600, 420);
    EXPECT_EQ(host->size(), QSize(600, 420));
    host->close_form(&a);
}

TEST_F(overlay_host, dies_with_its_parent_and_tells_its_owner)
{
    host->show_form(&a, 0.9);
    auto *parent = new QWidget;
    int told = 0;
    QPointer<overlay_fm_c> child = new overlay_fm_c([&] { ++told; }, parent, nullptr);
    QPointer<QWidget> form = new QWidget;
    child->show_form(form, 0.9);
    delete parent;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(form.isNull()) << "forms still in the host go with it";
    host->close_form(&a);
}
