// The module manager on a kernel of the test's own: the folders that the product database names
// and the test module's component types decide what is loaded and announced.
#include "devices/modules/module_mgr.h"
#include "kernel/comp_creator.h"
#include "rig/files.h"
#include "rig/product_database.h"
#include "rig/queued_message_center.h"
#include "rig/wait.h"
#include "rig/windowless_kernel.h"
#include "shared/message_ids.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// The test module's types: 401's factory makes nothing; 402's object is deleted later.
constexpr u16 no_object_type = 401, deferred_type = 402;

/// Every type's library lies in `folder`.
class module_folders : public rig::product_database {
public:
    QString data_dir(u16) override { return folder; }
    QString module_file_name(u16) override { return QStringLiteral("TestModule"); }
    QString type_name(u16 type) override { return QString::number(type); }

    QString folder = QStringLiteral(ORVEX_TEST_MODULES "/");
};

class module_host : public rig::windowless_kernel,
                    public message_center_owner_i,
                    public module_mgr_owner_i,
                    public settings_tool_owner_i,
                    public generic_usage_i,
                    public rig::queued_message_center {
public:
    module_host()
    {
        m_factory.set_owner(static_cast<orvex_kernel_i *>(this));
        set_comp_creator(&m_factory);
        manager = std::make_unique<module_mgr_c>(this, false);
    }
    ~module_host() override
    {
        manager.reset();
        set_comp_creator(nullptr);
    }

    void *query_interface(const iid &asked) override
    {
        if (asked == interface_i::id)
            return static_cast<interface_i *>(static_cast<orvex_kernel_i *>(this));
        return answer_query<orvex_kernel_i, message_center_owner_i, module_mgr_owner_i, settings_tool_owner_i,
                            generic_usage_i>(this, asked);
    }
    void release() override {}

    message_center_i *message_center() override { return this; }
    module_mgr_i *module_mgr() override { return manager.get(); }
    settings_tool_i *settings_tool() override { return &products; }

    // generic_usage_i: the test module reports its object's destruction here.
    bool get(QString, QByteArray &) override { return false; }
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString key, QByteArray) override
    {
        destroyed += key == u"ModuleDestroyed";
        return true;
    }

    module_folders products;
    std::unique_ptr<module_mgr_c> manager;
    int destroyed = 0;

private:
    comp_creator_c m_factory;
};

/// Whether a load request of `type` announced a module, once the manager has served it.
bool announced_after_load(module_host &host, u16 type)
{
    host.manager->load_module(type);
    QCoreApplication::sendPostedEvents(host.manager.get());
    QCoreApplication::sendPostedEvents();
    return host.posts(MSG_MODULE_LOADED) > 0 || !host.manager->loaded_types().isEmpty();
}

} // namespace

TEST(module_loading, a_product_folder_that_is_empty_or_relative_loads_no_library)
{
    // Both would find the test module in the current folder.
    QTemporaryDir current;
    ASSERT_TRUE(current.isValid());
    const QString relative = QStringLiteral("Data/Devices/TEST/");
    ASSERT_TRUE(QDir(current.path()).mkpath(relative));
    for (const QString &folder : {QString(), relative})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ORVEX_TEST_MODULES "/TestModule.so"),
                                current.filePath(folder + QStringLiteral("TestModule.so"))));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));

    for (const QString &folder : {QString(), relative}) {
        module_host host;
        host.products.folder = folder;
        EXPECT_FALSE(announced_after_load(host, deferred_type)) << "folder '" << folder.toStdString() << "'";
        EXPECT_FALSE(rig::library_mapped("TestModule.so")) << "folder '" << folder.toStdString() << "'";
    }
    QDir::setCurrent(previous);
}

TEST(module_loading, a_factory_that_gives_no_object_announces_nothing_and_keeps_the_pool)
{
    module_host host;
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    EXPECT_FALSE(announced_after_load(host, no_object_type));
    EXPECT_TRUE(rig::library_mapped("TestModule.so")) << "the library itself was loaded";
    EXPECT_EQ(host.manager->module_count(), 0);
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), threads);

    // Its library's other type still starts, and only that start grows the pool.
    EXPECT_TRUE(announced_after_load(host, deferred_type));
    EXPECT_EQ(host.posts(MSG_MODULE_LOADED), 1);
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), threads + 2);
    host.manager.reset();
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), threads + 2) << "release all leaves the pool alone";
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    EXPECT_FALSE(rig::library_mapped("TestModule.so"));
}

TEST(module_loading, an_object_deleted_later_is_gone_before_its_library_is_unloaded)
{
    module_host host;
    ASSERT_TRUE(announced_after_load(host, deferred_type));
    ASSERT_TRUE(rig::library_mapped("TestModule.so"));
    host.manager->unload_module(deferred_type);
    ASSERT_TRUE(rig::wait_until([&] { return host.posts(MSG_MODULE_UNLOADED) == 1; }));
    EXPECT_EQ(host.destroyed, 1) << "its destructor ran while the library's code was there";
    EXPECT_FALSE(rig::library_mapped("TestModule.so"));

    // The same at the manager's end, which releases every module and then unloads the libraries.
    ASSERT_TRUE(announced_after_load(host, deferred_type));
    host.manager.reset();
    EXPECT_EQ(host.destroyed, 2);
    EXPECT_FALSE(rig::library_mapped("TestModule.so"));
}
