// A page laid over the window's content follows its size, keeps the control buttons free, and
// survives the window.
#include "widgets/overlays/test_host.h"

#include "shared/framework.h"
#include "widgets/overlays/cover_page.h"

#include <QDataStream>
#include <QIODevice>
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
        EXPECT_EQ(page.parentWidget(), nullptr);
        ASSERT_TRUE(cover.cover());
    }
    kernel.content->resize(900, 600);
    EXPECT_TRUE(kernel.content->children().isEmpty());
}
