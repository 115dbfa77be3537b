// Loading device-module libraries, starting their objects, and the reverse.
#include "devices/modules/module_mgr.h"

#include "platform/file_names.h"
#include "shared/byte_reader.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QThreadPool>

namespace {

constexpr int threads_per_module = 2;

std::optional<qint16> payload_value(QEvent *event)
{
    const QByteArray bytes = static_cast<custom_event_c *>(event)->payload().toByteArray();
    return byte_reader(bytes).i16();
}

void grow_thread_pool(int by)
{
    auto *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(pool->maxThreadCount() + by);
}

} // namespace

void module_mgr_c::load_module(u16 type)
{
    if (!find_module(type))
        post_custom_event_bytes(this, load_event, make_payload(qint16(type)));
}

void module_mgr_c::unload_module(u16 type)
{
    post_custom_event_bytes(this, unload_event, make_payload(qint16(type)));
}

void module_mgr_c::customEvent(QEvent *event)
{
    const auto value = payload_value(event);
    if (!value)
        return;
    const u16 type = static_cast<u16>(*value);
    switch (static_cast<int>(event->type())) {
    case load_event:
        // Two requests may have been queued before the first was served.
        if (!find_module(type))
            load_module_now(type);
        break;
    case unload_event:
        queue_unload(type);
        break;
    case request_event:
        // The message's first number is the requesting module's type: that is what the listeners get.
        tell<module_mgr_listener_i>([&](module_mgr_listener_i *l) { l->on_module_request(type); });
        break;
    default:
        break;
    }
}

QString module_mgr_c::module_path(u16 type)
{
    const QString folder = get_data_dir(type);
    const QString name = get_module_file_name(type);
    // An empty folder would make the path relative to whatever the current folder is.
    if (folder.isEmpty() || name.isEmpty() || !QDir::isAbsolutePath(folder))
        return {};
    return QString::fromStdString(platform::library_file(QString(folder + name + QLatin1String(".dll")).toStdString()));
}

void module_mgr_c::load_module_now(u16 type)
{
    if (!m_kernel || !get_settings_tool())
        return;
    const QString path = module_path(type);
    log_line(QStringLiteral("Loading module, type : %1, path : %2").arg(type).arg(path));
    if (path.isEmpty())
        log_line(QStringLiteral("Try to load %1, but dll not exist.").arg(path), true);
    else
        load_dll(path);
    log_line(QStringLiteral("Loading module finish."));
    if (!m_define_values.contains(type)) {
        log_line(QStringLiteral("Device dll didn't registry define value, %1, it needs to check all modules are "
                                "compiled in the same version!\nOr check the compatible libraries are all there.")
                     .arg(path),
                 true);
        return;
    }
    auto *module = create_component<device_module_i>(m_define_values[type]);
    if (!module) {
        log_line(QStringLiteral("Creating the module of type %1 failed.").arg(type), true);
        return;
    }
    m_modules.append(module);
    log_line(QStringLiteral("Prepare start module..."));
    m_modules_by_library[library_key(path)].append(module);
    module->init(m_kernel);
    if (!m_loaded_types.contains(type))
        m_loaded_types.append(type);
    log_line(QStringLiteral("Start module success."));
    tell<module_mgr_listener_i>([&](module_mgr_listener_i *l) { l->on_module_loaded(type); });
    post_message_value(MSG_MODULE_LOADED, static_cast<qint16>(type));
    grow_thread_pool(threads_per_module);
}

bool module_mgr_c::load_dll(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        log_line(QStringLiteral("Try to load %1, but dll not exist.").arg(path), true);
        return false;
    }
    const QString key = library_key(path);
    if (m_libraries.contains(key)) {
        log_line(QStringLiteral("Try to load %1, but dll already loaded.").arg(path), true);
        return false;
    }
    auto *library = new QLibrary(path, this);
    if (!library->load()) {
        log_line(QStringLiteral("Try to load %1 failed! Need to check the compatible libraries.").arg(path), true);
        log_line(library->errorString(), true);
        delete library;
        return false;
    }
    if (auto init_module = reinterpret_cast<init_module_fn>(library->resolve("init_module")))
        init_module(comp_creator());
    m_libraries[key] = library;
    log_line(QStringLiteral("Load %1 success.").arg(path));
    return true;
}

void module_mgr_c::queue_unload(u16 type)
{
    if (m_unload_queue.contains(type))
        return;
    m_unload_queue.append(type);
    if (m_unload_queue.size() == 1)
        unload_module_now(type);
}

void module_mgr_c::unload_library(const QString &key, QLibrary *library)
{
    if (auto exit_module = reinterpret_cast<exit_module_fn>(library->resolve("exit_module")))
        exit_module();
    // Objects of the module that wait for deferred deletion need its code.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!library->unload())
        log_line(QStringLiteral("Unloading %1 failed: %2").arg(key, library->errorString()), true);
}

void module_mgr_c::unload_module_now(u16 type)
{
    // A refused entry leaves the queue like any other, so that later requests are served.
    const bool refused = !m_kernel || type == 0 || !get_settings_tool();
    if (type == 0 && m_kernel)
        log_line(QStringLiteral("Unload module failed, type can't be 0!!"));
    if (!refused) {
        const QString path = module_path(type);
        const QString key = library_key(path);
        tell<module_mgr_listener_i>([&](module_mgr_listener_i *l) { l->on_module_unloading(type); });
        if (device_module_i *module = find_module(type)) {
            const QString name = get_type_name(type);
            log_line(QStringLiteral("Releasing %1 module...").arg(name), true);
            if (module == m_active_module) {
                module->hide();
                m_active_module = nullptr;
            }
            m_modules.removeOne(module);
            m_modules_by_library[key].removeOne(module);
            module->release();
            log_line(QStringLiteral("Releas %1 module finish.").arg(name), true);
            if (m_modules_by_library[key].isEmpty()) {
                log_line(QStringLiteral("Unloading module."), true);
                if (QLibrary *library = m_libraries.take(key)) {
                    unload_library(key, library);
                    if (!library->isLoaded())
                        delete library;
                } else {
                    qDebug().noquote() << "Unload module error!!" << key;
                }
                m_modules_by_library.remove(key);
                log_line(QStringLiteral("Unload %1 module finish.").arg(key), true);
            }
            grow_thread_pool(-threads_per_module);
        }
        m_loaded_types.removeOne(type);
        tell<module_mgr_listener_i>([&](module_mgr_listener_i *l) { l->on_module_unloaded(type); });
        post_message_value(MSG_MODULE_UNLOADED, static_cast<qint16>(type));
    }
    m_unload_queue.removeOne(type);
    if (!m_unload_queue.isEmpty()) {
        log_line(QStringLiteral("Left %1 modules to unload.").arg(m_unload_queue.size()));
        unload_module_now(m_unload_queue.first());
    }
}

void module_mgr_c::release_devices()
{
    log_line(QStringLiteral("Prepare release devices"));
    if (m_active_module) {
        m_active_module->hide();
        m_active_module = nullptr;
    }
    const QList<device_module_i *> modules = std::exchange(m_modules, {});
    m_modules_by_library.clear();
    for (device_module_i *module : modules) {
        log_line(QStringLiteral("Releasing device, type = %1").arg(module->type()));
        module->release();
    }
    log_line(QStringLiteral("Release devices finish"));
}

void module_mgr_c::unload_all()
{
    log_line(QStringLiteral("Prepare unload dlls."));
    for (auto it = m_libraries.cbegin(); it != m_libraries.cend(); ++it)
        unload_library(it.key(), it.value());
    log_line(QStringLiteral("Unload dlls finish."));
}

QString module_mgr_c::library_key(const QString &path)
{
    return QFileInfo(path).fileName().section(u'.', 0, 0);
}
