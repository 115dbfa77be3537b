#include "plugin_mgr.h"
#include "load_apps.h"
#include "manager_page.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/key_menu_interfaces.h"
#include "shared/log.h"
#include "shared/macro_interfaces.h"
#include "shared/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMetaObject>

namespace {
const QString own_file = QStringLiteral("Annexor.so");
constexpr u32 plugin_manager_text = 1302;
} // namespace

plugin_mgr_c::plugin_mgr_c()
{
    QMetaObject::invokeMethod(this, &plugin_mgr_c::load_plugins, Qt::QueuedConnection);
}

plugin_mgr_c::~plugin_mgr_c()
{
    delete m_page.data();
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
        if (auto *quickdeck = query<quickdeck_mgr_i>(created)) {
            if (m_apps.empty())
                m_apps = make_load_apps();
            for (const auto &app : m_apps)
                quickdeck->register_app(app.get());
        }
        created->init();
        m_plugins.append(created);
        m_libraries.append(library.release());
        log_line(QStringLiteral("Load plugin %1 success.").arg(file));
    }
}

void plugin_mgr_c::plugins(QList<plugin_i *> &out)
{
    out = m_plugins;
    if (plugin_i *macros = plugin(PLUGIN_ID_MACRO_MGR))
        out.prepend(macros);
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
    // The macro plug-in is built into the main program, which creates it before this manager.
    if (plugin_id == PLUGIN_ID_MACRO_MGR)
        return query<plugin_i>(service<macro_mgr_i>());
    for (plugin_i *p : m_plugins)
        if (p->plugin_id() == plugin_id)
            return p;
    return nullptr;
}

bool plugin_mgr_c::get(QString key, QByteArray &out)
{
    if (key == u"Available")
        out = make_payload(true);
    else if (key == u"ToolBarIcon")
        out = make_payload(QStringLiteral(":/annexor/plugins.png"));
    else if (key == u"Name")
        out = make_payload(get_translated_text(plugin_manager_text));
    else
        return false;
    return true;
}

void plugin_mgr_c::show_manager_page()
{
    auto *kernel = kernel_part<orvex_kernel_i>();
    QWidget *content = kernel ? kernel->module_content_widget() : nullptr;
    if (!content || m_page)
        return;
    m_page = new manager_page_c(content);
    QStringList names;
    for (qsizetype i = 0; i < m_plugins.size(); ++i) {
        QByteArray answer;
        QString name;
        if (m_plugins[i]->get(QStringLiteral("Name"), answer)) {
            QDataStream stream(&answer, QIODevice::ReadOnly);
            stream >> name;
        }
        // A plug-in that gives no name of its own (one without a page) is listed by its library's.
        names.append(name.isEmpty() ? QFileInfo(m_libraries[i]->fileName()).completeBaseName() : name);
    }
    m_page->set_plugin_names(names);
    m_page->show();
    m_page->raise();
}
