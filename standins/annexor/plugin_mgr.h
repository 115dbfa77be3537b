#pragma once
#include "shared/quickdeck_interfaces.h"
#include "shared/services.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <vector>

class QLibrary;
class manager_page_c;

/// Finds the plug-in libraries in the application's "Plugin/" folder, creates their plug-ins and
/// owns them. It is created while the kernel starts, before the services that plug-ins look up,
/// so the libraries are loaded from the event loop. The main program's built-in macro plug-in is
/// answered from the start; it is not listed among the loaded ones.
class plugin_mgr_c final : public QObject, public plugin_mgr_i, public generic_usage_i {
public:
    plugin_mgr_c();
    ~plugin_mgr_c() override;

    void *query_interface(const iid &asked) override
    {
        return answer_query<plugin_mgr_i, generic_usage_i>(this, asked);
    }
    void release() override { delete this; }

    QList<u16> plugin_ids() override;
    /// The built-in macro plug-in first, then the loaded ones.
    void plugins(QList<plugin_i *> &out) override;
    plugin_i *plugin(u16 plugin_id) override;
    /// Shows the manager's page over the main window's content, once.
    void show_manager_page() override;

    bool get(QString key, QByteArray &out) override;
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

private:
    void load_plugins();

    /// The apps registered with the Quickdeck plug-in; released after the plug-ins.
    std::vector<released_ptr<third_party_app_function_i>> m_apps;
    QList<plugin_i *> m_plugins;
    QList<QLibrary *> m_libraries;
    QPointer<manager_page_c> m_page;
};
