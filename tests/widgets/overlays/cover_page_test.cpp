// A page laid over the window's content follows its size, keeps the control buttons free, and
// survives the window.
#include "widgets/overlays/test_host.h"

#include "shared/framework.h"
#include "widgets/overlays/cover_page.h"

#include <QDataStream>
#include <QIODevice>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class window_kernel_c : public host_kernel_c, public main_widget_owner_i, public generic_usage_i {
public:
    void *query_interface(const iid &asked) override
    {
        if (asked == main_widget_owner_i::id)
            return static_cast<main_widget_owner_i *>(this);
        if (asked == generic_usage_i::id)
            return static_cast<generic_usage_i *>(this);
        return host_kernel_c::query_interface(asked);
    }
    void release() override {}
    QWidget *main_widget() override { return content.get(); }
    QRect main_widget_rect() override
    {
        return content ? content->rect().adjusted(72, 0, 0, 0) : QRect(0, 0, 800, 600);
    }
    bool get(QString key, QByteArray &out) override
    {
        if (key != QStringLiteral("ControlButtonsGeometry") || controls.isNull())
            return false;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << controls;
        return true;
    }
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    std::unique_ptr<QWidget> content = std::make_unique<QWidget>();
    QRect controls;
};

}

TEST(cover_page, follows_the_content_and_leaves_the_control_buttons_free)
{
    window_kernel_c kernel;
    kernel.content->resize(1200, 768);
    kernel.content->show();
    kernel.controls = QRect(1080, 0, 120, 40);
    auto page = std::make_unique<QWidget>();
    auto *cover = new cover_page_c(page.get());
    ASSERT_TRUE(cover->cover());
    EXPECT_EQ(page->parentWidget(), kernel.content.get());
    EXPECT_EQ(page->geometry(), QRect(72, 0, 1128, 768));
    EXPECT_FALSE(page->mask().contains(QPoint(1100 - 72, 10))) << "a control button";
    EXPECT_TRUE(page->mask().contains(QPoint(10, 10)));

    kernel.content->resize(1024, 768);
    EXPECT_EQ(page->geometry(), QRect(72, 0, 952, 768));

    // The window goes first: the page goes with it as its child, and nothing is left to call.
    page.release();
    kernel.content.reset();
    auto later = std::make_unique<QWidget>();
    cover_page_c alone(later.get());
    EXPECT_FALSE(alone.cover());
    EXPECT_FALSE(later->isVisibleTo(nullptr));
}

TEST(cover_page, a_page_that_dies_first_leaves_the_window_clean)
{
    window_kernel_c kernel;
    kernel.content->resize(800, 600);
    kernel.content->show();
    {
        QWidget page;
        cover_page_c cover(&page);
        ASSERT_TRUE(cover.cover());
        cover.uncover();
        EXPECT_TRUE(page.isHidden());
        EXPECT_EQ(page.parentWidget(), kernel.content.get()) << "kept in the window while it lives";
        ASSERT_TRUE(cover.cover());
    }
    kernel.content->resize(900, 600);
    EXPECT_TRUE(kernel.content->children().isEmpty());
}

TEST(cover_page, an_uncovered_page_leaves_the_window_as_it_closes_and_outlives_it)
{
    window_kernel_c kernel;
    kernel.content->resize(800, 600);
    kernel.content->show();
    auto page = std::make_unique<QWidget>();
    QPointer<QWidget> alive(page.get());
    auto *cover = new cover_page_c(page.get());
    ASSERT_TRUE(cover->cover());
    cover->uncover();
    kernel.content->hide();
    EXPECT_EQ(page->parentWidget(), nullptr);
    kernel.content.reset();
    EXPECT_FALSE(alive.isNull());

    // Covering a new window's content takes the page in again, shown, at that content's size.
    kernel.content = std::make_unique<QWidget>();
    kernel.content->resize(1000, 700);
    kernel.content->show();
    ASSERT_TRUE(cover->cover());
    EXPECT_EQ(page->parentWidget(), kernel.content.get());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->geometry(), QRect(72, 0, 928, 700));
    page.reset();
}
