// The library's entry pair, loaded as the main program loads it: one component type, 1537,
// registered by `init_module` and taken back once by `exit_module`.
#include "shared/framework.h"
#include "shared/lumafx_interfaces.h"
#include "shared/services.h"

#include <QLibrary>
#include <QMap>
#include <gtest/gtest.h>

namespace {

/// A component factory that counts what the library registers with it.
class counting_factory : public comp_creator_i {
public:
    void *query_interface(const iid &asked) override
    {
        return asked == comp_creator_i::id || asked == interface_i::id ? this : nullptr;
    }
    void release() override {}
    void set_owner(interface_i *) override {}
    interface_i *owner() override { return nullptr; }
    void register_creator(comp_factory factory, u16 type) override
    {
        registered.append(type);
        factories[type] = factory;
    }
    void unregister_creator(u16 type) override
    {
        unregistered.append(type);
        factories.remove(type);
    }
    void *create(u16 type, const iid &asked) override
    {
        const comp_factory factory = factories.value(type);
        interface_i *made = factory ? factory() : nullptr;
        return made ? made->query_interface(asked) : nullptr;
    }

    QList<u16> registered, unregistered;
    QMap<u16, comp_factory> factories;
};

TEST(lumafx_library, registers_the_manager_and_takes_it_back_once)
{
    QLibrary library(QStringLiteral(ORVEX_APP_DIR "/Lumafx/Lumafx"));
    ASSERT_TRUE(library.load()) << qPrintable(library.errorString());
    auto init = reinterpret_cast<init_module_fn>(library.resolve("init_module"));
    auto exit = reinterpret_cast<exit_module_fn>(library.resolve("exit_module"));
    ASSERT_TRUE(init && exit);

    counting_factory factory;
    init(&factory);
    init(&factory);
    EXPECT_EQ(factory.registered, (QList<u16>{comp_type::lumafx_mgr, comp_type::lumafx_mgr}));
    auto *manager = static_cast<lumafx_mgr_i *>(factory.create(comp_type::lumafx_mgr, lumafx_mgr_i::id));
    ASSERT_NE(manager, nullptr);
    manager->release();

    exit();
    exit();
    EXPECT_EQ(factory.unregistered, QList<u16>{comp_type::lumafx_mgr});
    EXPECT_TRUE(factory.factories.isEmpty());
}

} // namespace
