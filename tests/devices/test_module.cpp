// A device module for the module manager's tests: type 401's factory makes nothing, and type 402's
// object leaves for deferred deletion when it is released, so its destructor runs from an event
// that needs this library's code. It tells its kernel when that destructor has run.
#include "shared/device_interfaces.h"
#include "shared/services.h"

#include <QObject>

namespace {

constexpr u16 no_object_type = 401, deferred_type = 402;

class deferred_module_c final : public QObject, public device_module_i {
public:
    ~deferred_module_c() override
    {
        if (auto *kernel = query<generic_usage_i>(m_kernel))
            kernel->trigger(QStringLiteral("ModuleDestroyed"), {});
    }

    void *query_interface(const iid &asked) override { return answer_query<device_module_i>(this, asked); }
    void release() override { deleteLater(); }
    void name(QString &out) override { out = QStringLiteral("Deferred"); }
    u16 type() override { return deferred_type; }
    u16 module_state() override { return 0; }
    profile_mgr_owner_i *profile_owner() override { return nullptr; }
    void init(orvex_kernel_i *kernel) override { m_kernel = kernel; }
    void show(QWidget *, u16) override {}
    void select_bookmark(u16) override {}
    void hide() override {}
    QWidget *tile() override { return nullptr; }
    void bookmarks(QList<module_bookmark> &) override {}
    void start_update() override {}

private:
    orvex_kernel_i *m_kernel = nullptr;
};

interface_i *make_nothing()
{
    return nullptr;
}

interface_i *make_deferred()
{
    return static_cast<device_module_i *>(new deferred_module_c);
}

} // namespace

ORVEX_EXPORT void init_module(comp_creator_i *factory)
{
    set_comp_creator(factory);
    factory->register_creator(make_nothing, no_object_type);
    factory->register_creator(make_deferred, deferred_type);
    if (auto *modules = service<module_mgr_i>()) {
        modules->set_define_value(no_object_type, no_object_type);
        modules->set_define_value(deferred_type, deferred_type);
    }
}

ORVEX_EXPORT void exit_module()
{
    if (auto *factory = comp_creator()) {
        factory->unregister_creator(no_object_type);
        factory->unregister_creator(deferred_type);
    }
    if (auto *modules = service<module_mgr_i>()) {
        modules->remove_define_value(no_object_type);
        modules->remove_define_value(deferred_type);
    }
    set_comp_creator(nullptr);
}
