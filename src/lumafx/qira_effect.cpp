#include "lumafx/qira_effect.h"

#include "platform/file_names.h"
#include "shared/byte_reader.h"
#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/qira_effect_interface.h"

#include <QDataStream>
#include <QLibrary>

namespace {

qira_effect_c *the_instance = nullptr;

// The engine's own copy of the layouts, compiled into this library.
const QString layout_path = QStringLiteral("://resource/ZVKDevices.json");

} // namespace

qira_effect_c *qira_effect_c::instance()
{
    if (!the_instance)
        the_instance = new qira_effect_c();
    return the_instance;
}

qira_effect_c *qira_effect_c::existing()
{
    return the_instance;
}

void qira_effect_c::sync_brightness()
{
    if (!the_instance)
        return;
    QMutexLocker lock(&the_instance->m_lock);
    if (!the_instance->m_manager)
        return;
    const int b = the_instance->m_manager->get_qira_brightness();
    if (b != the_instance->m_brightness) {
        the_instance->m_brightness = b;
        the_instance->m_brightness_changed = true;
    }
}

void qira_effect_c::interrupt_instance()
{
    if (the_instance)
        the_instance->request_stop();
}

void qira_effect_c::destroy_instance()
{
    if (!the_instance)
        return;
    the_instance->request_stop();
    the_instance->wait();
    delete the_instance;
}

qira_effect_c::qira_effect_c()
{
    load_engine();
}

qira_effect_c::qira_effect_c(qira_effect_i *engine) : m_engine(engine) {}

void qira_effect_c::load_engine()
{
    const QString path = application_dir() + QString::fromStdString(platform::library_file("Lumafx/QiraEffect.dll"));
    m_library = new QLibrary(path, this);
    if (!m_library->load()) {
        log_line(QStringLiteral("load %1 failed").arg(path), true);
        return;
    }
    log_line(QStringLiteral("load %1 success").arg(path), true);
    if (auto create = reinterpret_cast<create_qira_effect_fn>(m_library->resolve(qira_create_export)))
        m_engine = create();
    if (m_engine)
        log_line(QStringLiteral("Create Qira Effect instance success!"));
    else
        log_line(QStringLiteral("Create Qira Effect instance failed!"), true);
}

qira_effect_c::~qira_effect_c()
{
    frame_loop_c::instance().remove(this);
    stop_engine();
    if (m_library && m_library->isLoaded() && m_engine) {
        if (auto release = reinterpret_cast<release_qira_effect_fn>(m_library->resolve(qira_release_export)))
            release();
        m_engine = nullptr;
        m_library->unload();
    }
    delete m_library;
    if (the_instance == this)
        the_instance = nullptr;
}

void *qira_effect_c::query_interface(const iid &asked)
{
    return answer_query<lumafx_i>(this, asked);
}

void qira_effect_c::init(lumafx_mgr_i *manager, u32 mode, u32 zone)
{
    QMutexLocker lock(&m_lock);
    m_manager = manager;
    m_mode = int(mode);
    m_zone = int(zone);
}

u32 qira_effect_c::mode()
{
    QMutexLocker lock(&m_lock);
    return u32(m_mode);
}

u32 qira_effect_c::zone()
{
    QMutexLocker lock(&m_lock);
    return u32(m_zone);
}

qira_effect_c::device_entry qira_effect_c::make_entry(light_module_i *device, u32 mode, u32 zone) const
{
    device_entry entry;
    entry.matrix = device->zone_led_matrix(mode, zone);
    entry.event_type = device->event_type();
    entry.product_id = int(device->product_id());
    entry.led_count = selected_count(entry.matrix);
    entry.target = device->event_target();
    entry.mode = mode;
    entry.zone = zone;
    return entry;
}

void qira_effect_c::add_device(light_module_i *device)
{
    if (!device)
        return;
    QMutexLocker lock(&m_lock);
    if (!m_devices.contains(device))
        m_devices.append(device);
    // Each device keeps the mode and zone it was added for.
    const device_entry entry = make_entry(device, u32(m_mode), u32(m_zone));
    m_pending[device] = entry;
    if (running())
        m_devices_changed = true;
    else
        m_active[device] = entry;
}

void qira_effect_c::remove_device(light_module_i *device)
{
    QMutexLocker lock(&m_lock);
    m_devices.removeOne(device);
    m_pending.remove(device);
    m_active.remove(device);
    m_devices_changed = true;
}

bool qira_effect_c::device_zone(light_module_i *device, u32 &mode, u32 &zone)
{
    QMutexLocker lock(&m_lock);
    const auto found = m_pending.find(device);
    if (found == m_pending.end())
        return false;
    mode = found->mode;
    zone = found->zone;
    return true;
}

QList<light_module_i *> qira_effect_c::devices()
{
    QMutexLocker lock(&m_lock);
    return m_devices;
}

QList<int> qira_effect_c::product_ids(const QMap<light_module_i *, device_entry> &entries) const
{
    QList<int> ids;
    for (const device_entry &entry : entries)
        if (!ids.contains(entry.product_id))
            ids.append(entry.product_id);
    return ids;
}

void qira_effect_c::start()
{
    QMutexLocker lock(&m_lock);
    if (!m_engine && !m_devices.isEmpty())
        log_line(QStringLiteral("Qira effect instance doesn't exist!!"), true);
    if (m_devices.isEmpty() || !m_engine)
        return;
    if (m_manager) {
        m_brightness = m_manager->get_qira_brightness();
        m_brightness_changed = true;
    }
    if (running())
        return;
    const QList<int> ids = product_ids(m_active);
    if (ids.isEmpty())
        return;
    if (!m_engine_initialised) {
        m_engine->init(layout_path, ids);
        m_engine_initialised = true;
    } else {
        m_engine->UpdatePIDs(ids);
    }
    m_stop_requested = false;
    log_line(QStringLiteral("Before start Qira effect start."));
    m_engine->start();
    m_engine_running = true;
    log_line(QStringLiteral("After start Qira effect start."));
    frame_loop_c::instance().add(this, first_frame_ms);
}

void qira_effect_c::request_stop()
{
    m_stop_requested = true;
}

void qira_effect_c::wait()
{
    frame_loop_c::instance().remove(this);
    stop_engine();
}

void qira_effect_c::stop_engine()
{
    QMutexLocker lock(&m_lock);
    if (!m_engine_running)
        return;
    m_engine->stop();
    m_engine_running = false;
    m_inputs.clear();
    m_input_pending = false;
    log_line(QStringLiteral("Qira effect end."));
}

void qira_effect_c::refresh()
{
    QMutexLocker lock(&m_lock);
    if (m_devices.isEmpty())
        return;
    for (light_module_i *device : std::as_const(m_devices)) {
        const auto old = m_pending.constFind(device);
        const u32 mode = old != m_pending.cend() ? old->mode : u32(m_mode);
        const u32 zone = old != m_pending.cend() ? old->zone : u32(m_zone);
        m_pending[device] = make_entry(device, mode, zone);
    }
    m_devices_changed = true;
}

int qira_effect_c::input_kind(int trigger_kind)
{
    switch (trigger_kind) {
    case 0:
        return 6;
    case 1:
        return 3;
    case 3:
        return 2;
    case 4:
        return 7;
    case 5:
        return 4;
    case 6:
        return 1;
    case 11:
        return 8;
    case 15:
        return 9;
    default:
        return 0;
    }
}

void qira_effect_c::trigger(light_module_i *device, int kind, const QColor *colour, int value, int param)
{
    if (!device)
        return;
    post_custom_event_bytes(this, input_event_type,
                            make_payload(qint32(device->product_id()), qint32(input_kind(kind)),
                                         colour ? *colour : QColor(), qint32(value), qint32(param)));
}

void qira_effect_c::customEvent(QEvent *event)
{
    if (int(event->type()) != input_event_type)
        return;
    const QByteArray bytes = static_cast<custom_event_c *>(event)->payload().toByteArray();
    QDataStream stream(bytes);
    qint32 product_id = -1, kind = -1, value = 5, param = 0;
    QColor colour;
    stream >> product_id >> kind;
    if (stream.status() == QDataStream::Ok)
        stream >> colour;
    if (stream.status() == QDataStream::Ok)
        stream >> value;
    if (stream.status() == QDataStream::Ok)
        stream >> param;
    QMutexLocker lock(&m_lock);
    // Without a running engine nobody would ever take the input.
    if (!m_engine || !m_engine_running)
        return;
    m_inputs.append({kind, colour, value, product_id, param});
    m_input_pending = true;
    frame_loop_c::instance().hurry(this, input_period_ms);
}

int qira_effect_c::run_frame()
{
    if (m_stop_requested)
        return -1;
    QMutexLocker lock(&m_lock);
    update_devices();
    render();
    post();
    return period_ms;
}

void qira_effect_c::update_devices()
{
    if (!m_devices_changed || m_pending.isEmpty())
        return;
    m_active = m_pending;
    const QList<int> ids = product_ids(m_active);
    if (!ids.isEmpty()) {
        m_engine->UpdatePIDs(ids);
        m_devices_changed = false;
    }
}

void qira_effect_c::render()
{
    if (m_input_pending) {
        for (const input_entry &input : std::as_const(m_inputs)) {
            const QColor rgb = input.colour.toRgb();
            m_engine->input_event(u8(input.kind), input.param, u8(input.value), input.product_id, u8(rgb.red()),
                                  u8(rgb.green()), u8(rgb.blue()));
        }
        m_inputs.clear();
        m_input_pending = false;
    }
    m_brightness_changed = false;
    for (device_entry &entry : m_active) {
        std::fill(std::begin(m_buffer), std::end(m_buffer), 0);
        const int size = std::min(entry.led_count * 3, int(sizeof m_buffer));
        const int n = m_engine->GetLedData(entry.product_id, m_buffer, size);
        if (n <= 0)
            continue;
        const int usable = std::min(n, size);
        int used = 0;
        const int rows = entry.matrix.isEmpty() ? 0 : int(entry.matrix.first().size());
        for (int row = 0; row < rows && used + 3 <= usable; ++row) {
            for (int column = 0; column < entry.matrix.size() && used + 3 <= usable; ++column) {
                if (row >= entry.matrix[column].size())
                    continue;
                led_record &record = entry.matrix[column][row];
                if (!record.selected())
                    continue;
                const auto *rgb = reinterpret_cast<const unsigned char *>(m_buffer + used);
                record.set_colour(QColor(rgb[0], rgb[1], rgb[2], m_brightness));
                used += 3;
            }
        }
    }
}

void qira_effect_c::post()
{
    for (const device_entry &entry : std::as_const(m_active))
        if (entry.target)
            post_custom_event_bytes(entry.target, entry.event_type,
                                    encode_zone_frame(qint32(entry.zone), entry.matrix));
}
