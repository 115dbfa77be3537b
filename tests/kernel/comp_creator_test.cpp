#include "kernel/comp_creator.h"

#include <gtest/gtest.h>

namespace {

int g_released = 0;

struct plain final : interface_i {
    void *query_interface(const iid &asked) override { return asked == interface_i::id ? this : nullptr; }
    void release() override
    {
        ++g_released;
        delete this;
    }
};

struct listener : listener_i {
    void *query_interface(const iid &asked) override { return answer_query<listener_i>(this, asked); }
    void release() override { delete this; }
    void on_listener_mgr_destroyed(listener_mgr_i *) override {}
};

} // namespace

TEST(comp_creator, creates_by_type_and_asked_interface)
{
    comp_creator_c factory;
    EXPECT_EQ(factory.create(7, interface_i::id), nullptr) << "no factory for the type";
    factory.register_creator([]() -> interface_i * { return new plain; }, 7);
    auto *object = static_cast<interface_i *>(factory.create(7, interface_i::id));
    ASSERT_NE(object, nullptr);
    object->release();
}

TEST(comp_creator, releases_an_object_that_does_not_answer_the_id)
{
    comp_creator_c factory;
    factory.register_creator([]() -> interface_i * { return new plain; }, 7);
    g_released = 0;
    EXPECT_EQ(factory.create(7, listener_i::id), nullptr);
    EXPECT_EQ(g_released, 1);
}

TEST(comp_creator, a_second_registration_replaces_the_first_and_unknown_types_unregister_quietly)
{
    comp_creator_c factory;
    factory.register_creator([]() -> interface_i * { return new plain; }, 7);
    factory.register_creator([]() -> interface_i * { return static_cast<listener_i *>(new listener); }, 7);
    factory.unregister_creator(99);
    auto *made = static_cast<listener_i *>(factory.create(7, listener_i::id));
    ASSERT_NE(made, nullptr);
    made->release();
    factory.unregister_creator(7);
    EXPECT_EQ(factory.create(7, listener_i::id), nullptr);
}
