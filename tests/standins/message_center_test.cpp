#include "app_folder.h"
#include "rig/message_recorder.h"
#include "rig/wait.h"

#include <QThread>

namespace {

/// An observer that runs a step when it is told.
struct acting_observer : msg_observer_i {
    void *query_interface(const iid &asked) override { return answer_query<msg_observer_i>(this, asked); }
    void release() override {}
    void on_msg_notify(u32 id, QByteArray) override
    {
        told.append(id);
        threads.append(QThread::currentThread());
        if (act)
            act(id);
    }
    QList<u32> told;
    QList<QThread *> threads;
    std::function<void(u32)> act;
};

} // namespace

using message_center = app_folder_fixture;

TEST_F(message_center, delivers_posts_of_any_thread_on_the_gui_thread_in_order)
{
    acting_observer observer;
    subscribe_messages(&observer, {100, 101});
    std::unique_ptr<QThread> worker(QThread::create([] {
        post_message(100);
        post_message(101);
    }));
    worker->start();
    worker->wait();
    post_message(102); // nobody listens
    ASSERT_TRUE(rig::wait_until([&] { return observer.told.size() == 2; }));
    EXPECT_EQ(observer.told, (QList<u32>{100, 101}));
    EXPECT_EQ(observer.threads, (QList<QThread *>{QThread::currentThread(), QThread::currentThread()}));
    unsubscribe_messages(&observer);
}

TEST_F(message_center, a_handler_may_post_subscribe_and_unsubscribe)
{
    acting_observer first, second, third;
    subscribe_messages(&first, {200});
    subscribe_messages(&second, {200});
    first.act = [&](u32 id) {
        if (id != 200)
            return;
        unsubscribe_messages(&second); // removed before its turn: not told
        subscribe_messages(&third, {200, 201});
        post_message(201);
    };
    post_message(200);
    ASSERT_TRUE(rig::wait_until([&] { return third.told.size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(first.told, QList<u32>{200});
    EXPECT_TRUE(second.told.isEmpty());
    EXPECT_EQ(third.told, QList<u32>{201}) << "a subscription made during a delivery starts with the next post";
    for (auto *observer : {&first, &second, &third})
        unsubscribe_messages(observer);
}

TEST_F(message_center, a_handler_that_subscribes_to_many_ids_does_not_cut_the_delivery_short)
{
    // Enough new ids to make the table of observers grow while the delivery goes through it.
    acting_observer first, second, newcomer;
    subscribe_messages(&first, {400});
    subscribe_messages(&second, {400});
    first.act = [&](u32) {
        for (u32 id = 1000; id < 1100; ++id)
            subscribe_messages(&newcomer, {id});
    };
    post_message(400);
    ASSERT_TRUE(rig::wait_until([&] { return second.told.size() == 1; }));
    EXPECT_EQ(first.told, QList<u32>{400});
    EXPECT_TRUE(newcomer.told.isEmpty());
    for (auto *observer : {&first, &second, &newcomer})
        unsubscribe_messages(observer);
}

TEST_F(message_center, a_post_before_the_centre_exists_is_dropped)
{
    acting_observer observer;
    subscribe_messages(&observer, {300});
    kernel->release();
    kernel = nullptr;
    post_message(300);
    kernel = new orvex_kernel_c(&window);
    kernel->init();
    subscribe_messages(&observer, {300});
    rig::message_recorder marker{301};
    post_message(301);
    ASSERT_TRUE(rig::wait_until([&] { return marker.count(301) == 1; }));
    EXPECT_TRUE(observer.told.isEmpty());
    unsubscribe_messages(&observer);
}
