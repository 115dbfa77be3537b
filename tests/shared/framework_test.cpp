#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/listener_mgr_imp.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

struct recording_listener : listener_i {
    void *query_interface(const iid &asked) override { return answer_query<listener_i>(this, asked); }
    void release() override {}
    void on_listener_mgr_destroyed(listener_mgr_i *mgr) override
    {
        ++told;
        if (on_told)
            on_told(mgr);
    }
    int told = 0;
    std::function<void(listener_mgr_i *)> on_told;
};

} // namespace

TEST(iid, compares_all_sixteen_bytes_and_keeps_guid_layout)
{
    constexpr iid a = make_iid(0xFA29F45D, 0x3659, 0x4ECF, 0xB6338CEA7B9DC899);
    EXPECT_EQ(a, interface_i::id);
    EXPECT_EQ(a.bytes[0], 0x5D) << "the first field is little-endian";
    EXPECT_EQ(a.bytes[8], 0xB6) << "the last eight bytes keep their order";
    iid b = a;
    b.bytes[15] ^= 1;
    EXPECT_FALSE(a == b);
}

TEST(listener_mgr_imp, ignores_null_and_duplicates_and_tells_each_listener_once_at_the_end)
{
    recording_listener first, second;
    auto *mgr = new listener_mgr_imp_c;
    mgr->add_listener(nullptr);
    mgr->add_listener(&first);
    mgr->add_listener(&first);
    mgr->add_listener(&second);
    mgr->remove_listener(nullptr);
    // A listener that removes itself, or the next one, while being told: both are still told,
    // for emptying the list at its end is no removal.
    first.on_told = [&](listener_mgr_i *m) {
        m->remove_listener(&first);
        m->remove_listener(&second);
    };
    mgr->release();
    EXPECT_EQ(first.told, 1);
    EXPECT_EQ(second.told, 1);
}

TEST(listener_list, skips_listeners_removed_while_the_list_is_told)
{
    listener_list<int> list;
    int a = 1, b = 2, c = 3;
    list.add(&a);
    list.add(&b);
    list.add(&c);
    std::vector<int> told;
    list.notify([&](int *item) {
        told.push_back(*item);
        if (item == &a)
            list.remove(&b);
    });
    EXPECT_EQ(told, (std::vector<int>{1, 3}));
}

TEST(custom_event, carries_a_null_value_or_the_given_payload_to_the_receiver)
{
    struct receiver : QObject {
        std::vector<std::pair<int, QVariant>> got;
        void customEvent(QEvent *event) override
        {
            got.emplace_back(event->type(), static_cast<custom_event_c *>(event)->payload());
        }
    } target;
    post_custom_event(&target, 1000);
    post_custom_event_bytes(&target, 1001, QByteArray("x"));
    post_custom_event_int(&target, 1002, 7);
    QCoreApplication::sendPostedEvents(&target);
    ASSERT_EQ(target.got.size(), 3u);
    EXPECT_EQ(target.got[0].second.typeId(), QMetaType::Nullptr);
    EXPECT_EQ(target.got[1].second.toByteArray(), QByteArray("x"));
    EXPECT_EQ(target.got[2].first, 1002);
    EXPECT_EQ(target.got[2].second.toInt(), 7);
}

TEST(kernel_access, every_helper_falls_back_without_a_kernel)
{
    set_comp_creator(nullptr);
    EXPECT_TRUE(get_translated_text(887).isEmpty());
    post_message(6); // dropped, no crash
    EXPECT_EQ(find_module_by_type(301), nullptr);
    EXPECT_EQ(service<message_center_i>(), nullptr);
}
