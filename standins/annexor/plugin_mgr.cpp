#include "plugin_mgr.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QDir>
#include <QLibrary>
#include <QMetaObject>

namespace {
const QString own_file = QStringLiteral("Annexor.so");
}

plugin_mgr_c::plugin_mgr_c()
{
    QMetaObject::invokeMethod(this, &plugin_mgr_c::load_plugins, Qt::QueuedConnection);
}

plugin_mgr_c::~plugin_mgr_c()
{
    while (!m_plugins.isEmpty())
        m_plugins.takeLast()->release();
    // Plug-ins link so that their code stays mapped: events they queued may still arrive.
    qDeleteAll(m_libraries);
}

void plugin_mgr_c::load_plugins()
{
    const QString folder = application_dir() + QStringLiteral("Plugin/");
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (file == own_file)
            continue;
        auto library = std::make_unique<QLibrary>(folder + file);
        auto create = library->load() ? reinterpret_cast<create_plugin_fn>(library->resolve("create_plugin")) : nullptr;
        plugin_i *created = create ? create(comp_creator()) : nullptr;
        if (!created) {
            log_line(QStringLiteral("Load plugin %1 failed: %2").arg(file, library->errorString()), true);
            continue;
        }
        if (plugin(created->plugin_id())) {
            log_line(QStringLiteral("Plugin %1 repeats id %2").arg(file).arg(created->plugin_id()), true);
            created->release();
            continue;
        }
        created->init();
        m_plugins.append(created);
        m_libraries.append(library.release());
        log_line(QStringLiteral("Load plugin %1 success.").arg(file));
    }
}

QList<u16> plugin_mgr_c::plugin_ids()
{
    QList<u16> ids;
    for (plugin_i *p : m_plugins)
        ids.append(p->plugin_id());
    return ids;
}

plugin_i *plugin_mgr_c::plugin(u16 plugin_id)
{
    for (plugin_i *p : m_plugins)
        if (p->plugin_id() == plugin_id)
            return p;
    return nullptr;
}

bool plugin_mgr_c::get(QString key, QByteArray &out)
{
    if (key != u"Available")
        return false;
    out = make_payload(false);
    return true;
}
