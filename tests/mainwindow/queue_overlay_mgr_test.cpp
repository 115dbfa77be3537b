// The overlay queue with the real kernel and stand-in overlays.
#include "kernel/kernel_fixture.h"
#include "mainwindow/overlay/queue_overlay_mgr.h"
#include "rig/wait.h"

#include <QElapsedTimer>
#include <memory>

namespace {

/// An overlay that records its shows and reports its close when told.
class fake_overlay : public QObject, public queue_overlay_i {
public:
    explicit fake_overlay(int priority = 1) : m_priority(priority) {}
    ~fake_overlay() override
    {
        if (owner)
            owner->on_overlay_closed(this);
    }

    void *query_interface(const iid &asked) override { return answer_query<queue_overlay_i>(this, asked); }
    void release() override { delete this; }
    void set_owner(queue_overlay_owner_i *o) override { owner = o; }
    void show_overlay() override
    {
        ++shows;
        showing = true;
        order().append(this);
    }
    void close_overlay() override
    {
        showing = false;
        if (owner)
            owner->on_overlay_closed(this);
    }
    bool is_showing() override { return showing; }
    int priority() override { return m_priority; }

    static QList<fake_overlay *> &order()
    {
        static QList<fake_overlay *> shown;
        return shown;
    }

    queue_overlay_owner_i *owner = nullptr;
    int shows = 0;
    bool showing = false;
    int m_priority;
};

class overlay_queue : public kernel_fixture {
protected:
    overlay_queue() : kernel_fixture(true) {}

    void SetUp() override
    {
        kernel_fixture::SetUp();
        fake_overlay::order().clear();
        queue = static_cast<queue_overlay_mgr_c *>(kernel->queue_overlay_mgr());
    }
    queue_overlay_mgr_c *queue = nullptr;
};

} // namespace

TEST_F(overlay_queue, waits_for_the_window_then_shows_in_order_with_a_pause)
{
    ASSERT_NE(queue, nullptr);
    fake_overlay legacy(2), guide(0), campaign(1);
    for (auto *overlay : {&legacy, &guide, &campaign}) {
        queue->add_overlay(overlay);
        queue->show_next_overlay();
    }
    queue->add_overlay(nullptr);
    EXPECT_EQ(legacy.shows, 0) << "no main window yet";

    kernel->show_main_window();
    ASSERT_TRUE(rig::wait_until([&] { return legacy.shows == 1; })) << "shown once the window is ready";
    queue->show_next_overlay();
    guide.close_overlay(); // not the current one
    EXPECT_TRUE(queue->showing());
    EXPECT_EQ(guide.shows, 0);

    QElapsedTimer pause;
    pause.start();
    legacy.close_overlay();
    legacy.close_overlay(); // a second report changes nothing
    ASSERT_TRUE(rig::wait_until([&] { return guide.shows == 1; }));
    EXPECT_GE(pause.elapsed(), queue_overlay_mgr_c::next_overlay_delay_ms - 5);
    guide.close_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return campaign.shows == 1; }));
    EXPECT_EQ(fake_overlay::order(), (QList<fake_overlay *>{&legacy, &guide, &campaign})) << "priority is ignored";
    campaign.close_overlay();
}

TEST_F(overlay_queue, an_overlay_added_twice_shows_twice)
{
    fake_overlay twice;
    kernel->show_main_window();
    queue->add_overlay(&twice);
    queue->add_overlay(&twice);
    queue->show_next_overlay();
    EXPECT_EQ(twice.shows, 1);
    twice.close_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return twice.shows == 2; }));
    twice.close_overlay();
}

TEST_F(overlay_queue, overlays_and_queue_may_die_in_any_order)
{
    kernel->show_main_window();
    auto *waiting = new fake_overlay;
    auto *shown = new fake_overlay;
    fake_overlay last;
    queue->add_overlay(shown);
    queue->add_overlay(waiting);
    queue->add_overlay(&last);
    queue->show_next_overlay();
    ASSERT_EQ(shown->shows, 1);
    delete waiting; // reports to the queue, which skips it later
    delete shown;   // its close report from the destructor moves the queue on
    ASSERT_TRUE(rig::wait_until([&] { return last.shows == 1; }));

    last.close_overlay();
    fake_overlay next;
    queue->add_overlay(&next);
    ASSERT_TRUE(rig::wait_until([&] { return next.shows == 1; }));

    kernel->release(); // the queue goes first: no overlay reports to it any more
    kernel = new orvex_kernel_c(&window);
    EXPECT_EQ(next.owner, nullptr) << "the current one";
    EXPECT_EQ(last.owner, nullptr) << "one shown and closed before";
}
