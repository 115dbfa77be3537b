#include "qira_engine.h"

#include "device_projector.h"
#include "led_device.h"
#include "product_config.h"

#include "shared/log.h"
#include "shared/paths.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <cmath>

namespace {

QString hex(int pid)
{
    return QString::number(pid, 16);
}

struct named_value {
    QLatin1String text;
    int value;
};

// Device types and LED byte orders by their names in the description; any other name is 0.
constexpr named_value type_names[] = {
    {QLatin1String("mouse"), 1},
    {QLatin1String("headset"), 2},
    {QLatin1String("keyboard"), 3},
};
constexpr named_value rgb_names[] = {
    {QLatin1String("bgr"), 1},
    {QLatin1String("rgby"), 2},
    {QLatin1String("bri"), 3},
};

template <std::size_t n>
int value_of(const named_value (&table)[n], const QString &text)
{
    for (const named_value &row : table)
        if (text == row.text)
            return row.value;
    return 0;
}

bool is_multi(const QList<int> &pids)
{
    return !(pids.size() == 1 || (pids.size() == 2 && pids.contains(qira_products::companion_pid)));
}

}

qira_engine_c::qira_engine_c() = default;

qira_engine_c::~qira_engine_c()
{
    qDeleteAll(m_devices);
}

void qira_engine_c::load_devices_json(const QString &path)
{
    log_line(QStringLiteral("Qira engine load ZVKDevices json"));
    m_json_path = path;
    AutoCreateAllDevices();
}

void qira_engine_c::AutoCreateAllDevices()
{
    // The description may come with its name in other case.
    QFile file(find_file(m_json_path));
    if (!file.exists())
        return;
    // A file that can't be read reads as empty, which fails to parse.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << QStringLiteral("Load %1 failed!").arg(m_json_path);
        return;
    }
    const QVariantMap top = document.toVariant().toMap();
    if (!top.contains(QStringLiteral("Devices"))) {
        qDebug().noquote() << "Can't find Devices node in JSON file.";
        return;
    }
    const QVariantMap devices = top.value(QStringLiteral("Devices")).toMap();
    for (auto it = devices.cbegin(); it != devices.cend(); ++it)
        create_device(QString(QStringLiteral("0x") + it.key()).toInt(nullptr, 16), it.value().toMap());
}

void qira_engine_c::create_device(int pid, const QVariantMap &attributes)
{
    if (m_devices.contains(pid))
        return;
    auto *device = new led_device_c(this);
    device->pid = pid;
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QString &name = it.key();
        const QVariant &value = it.value();
        if (name == QLatin1String("type")) {
            device->type = value_of(type_names, value.toString());
        } else if (name == QLatin1String("rgb")) {
            device->rgb_order = value_of(rgb_names, value.toString());
        } else if (name == QLatin1String("name")) {
            device->name = value.toString();
        } else if (name == QLatin1String("position")) {
            const QVariantList v = value.toList();
            if (v.size() < 4)
                device->layout_valid = false;
            device->position = QRect(v.value(2).toInt(), v.value(3).toInt(), v.value(0).toInt(), v.value(1).toInt());
        } else if (name == QLatin1String("ledpositions")) {
            for (const QVariant &element : value.toList()) {
                const QVariantList xy = element.toList();
                if (xy.size() < 2)
                    device->layout_valid = false;
                device->led_positions.append(QPointF(xy.value(0).toInt(), xy.value(1).toInt()));
            }
        } else if (name == QLatin1String("ledenumeration")) {
            for (const QVariant &n : value.toList())
                device->led_enumeration.append(n.toInt());
        } else if (name == QLatin1String("SendKeyMapping")) {
            for (const QVariant &n : value.toList())
                device->key_mapping.append(n.toInt());
        }
    }
    // A device needs its reference size and at least one LED to be placed.
    if (device->led_positions.size() < 2 || device->led_positions[0].x() <= 0 || device->led_positions[0].y() <= 0)
        device->layout_valid = false;
    m_devices.insert(pid, device);
}

void qira_engine_c::set_canvas_size(QSize size)
{
    m_canvas_size = size;
    m_initialised = true;
}

void qira_engine_c::list_device(led_device_c *device, const QList<int> &pids)
{
    device->multi = is_multi(pids);
    device->created = true;
    device->create_projector();
    device->active = true;
}

void qira_engine_c::init_devices(const QList<int> &pids)
{
    log_line(QStringLiteral("Qira engine init devices."));
    if (!m_initialised) {
        log_line(QStringLiteral("Needs to initialize engine first."), true);
        return;
    }
    for (int pid : pids) {
        if (led_device_c *device = m_devices.value(pid)) {
            log_line(QStringLiteral("Qira engine init device, PID = %1").arg(hex(pid)));
            list_device(device, pids);
        } else {
            log_line(QStringLiteral("%1 is not in ZVKDevices.json.").arg(hex(pid)));
        }
    }
    log_line(QStringLiteral("Qira engine init devices finished."));
}

bool qira_engine_c::UpdateDevices(const QList<int> &pids)
{
    log_line(QStringLiteral("Qira engine UpdateDevices."));
    if (!m_initialised) {
        log_line(QStringLiteral("Needs to initialize engine first."), true);
        return false;
    }
    if (pids.isEmpty()) {
        log_line(QStringLiteral("PID size can't less than 1."), true);
        return false;
    }
    for (led_device_c *device : std::as_const(m_devices))
        device->active = false;
    for (int pid : pids) {
        if (led_device_c *device = m_devices.value(pid))
            list_device(device, pids);
        else
            log_line(QStringLiteral("%1 is not in ZVKDevices.json.").arg(hex(pid)));
    }
    log_line(QStringLiteral("Qira engine UpdateDevices finished."));
    return true;
}

QPointF qira_engine_c::GetLedPoint(int number, int pid) const
{
    const led_device_c *device = m_devices.value(pid);
    if (!device) {
        log_line(QStringLiteral("Try to GetLedPoint, but %1 is not in the list.").arg(hex(pid)));
        return QPointF(-1, -1);
    }
    const bool mapped = !device->key_mapping.isEmpty();
    const int n = int(device->led_enumeration.size());
    if (number >= n && !mapped)
        number = n - 1;
    else if (number < 0)
        number = 0;
    const int led = mapped && device->key_mapping.contains(number) ? device->send_key_index(number)
                                                                   : device->led_enumeration_value(number);
    return device->projector() ? device->projector()->led_point(led) : QPointF(-1, -1);
}

qira_engine_c::bounds qira_engine_c::point_bounds(const QList<int> &pids) const
{
    bounds b{double(m_canvas_size.width()), 0, double(m_canvas_size.height()), 0};
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it) {
        if (!pids.contains(it.key()) || !it.value()->projector())
            continue;
        for (const QPointF &p : it.value()->projector()->points()) {
            b.min_x = std::min(b.min_x, p.x());
            b.max_x = std::max(b.max_x, p.x());
            b.min_y = std::min(b.min_y, p.y());
            b.max_y = std::max(b.max_y, p.y());
        }
    }
    return b;
}

QSize qira_engine_c::area_size(const QList<int> &pids) const
{
    const bounds b = point_bounds(pids);
    return QSize(int(std::abs(b.max_x - b.min_x)), int(std::abs(b.max_y - b.min_y)));
}

QRect qira_engine_c::lit_rect(const QList<int> &pids) const
{
    const bounds b = point_bounds(pids);
    return QRect(int(b.min_x), int(b.min_y), int(b.max_x - b.min_x), int(b.max_y - b.min_y));
}

QList<int> qira_engine_c::device_types(const QList<int> &pids) const
{
    QList<int> types;
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it)
        if (pids.contains(it.key()))
            types.append(it.value()->type);
    return types;
}

QByteArray qira_engine_c::GetLedData(int pid) const
{
    const led_device_c *device = m_devices.value(pid);
    if (!device) {
        log_line(QStringLiteral("GetLedData failed, can't find %1").arg(hex(pid)));
        return {};
    }
    if (!device->created) {
        log_line(QStringLiteral("Device {%1} not initialized").arg(hex(pid)));
        return {};
    }
    return device->led_data();
}

void qira_engine_c::project_frame(const qira_canvas &canvas)
{
    for (led_device_c *device : std::as_const(m_devices))
        if (device_projector_c *projector = device->projector())
            device->set_led_data(projector->project(canvas));
}

QStringList qira_engine_c::layout_text() const
{
    const int w = m_canvas_size.width(), h = m_canvas_size.height();
    QSet<QPair<int, int>> lit;
    for (const led_device_c *device : m_devices)
        if (device->created && device->active && device->projector())
            for (const QPointF &p : device->projector()->points())
                if (p.x() == std::trunc(p.x()) && p.y() == std::trunc(p.y()))
                    lit.insert({int(p.x()), int(p.y())});
    QStringList lines;
    for (int y = -1; y <= h; ++y) {
        QString line;
        for (int x = -1; x <= w; ++x) {
            if (x == -1 || y == -1 || x == w || y == h)
                line += QLatin1String("# ");
            else
                line += lit.contains({x, y}) ? QLatin1String("X ") : QLatin1String("  ");
        }
        lines.append(line);
    }
    return lines;
}

QMap<int, QList<QList<bool>>> qira_engine_c::led_grids(const QList<int> &pids) const
{
    const int w = m_canvas_size.width(), h = m_canvas_size.height();
    QMap<int, QList<QList<bool>>> grids;
    for (int pid : pids)
        grids.insert(pid, QList<QList<bool>>(w, QList<bool>(h, false)));
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it) {
        const led_device_c *device = it.value();
        if (!pids.contains(it.key()) || !device->created || !device->active || !device->projector())
            continue;
        QList<QList<bool>> &grid = grids[it.key()];
        for (const QPointF &p : device->projector()->points()) {
            const int x = int(p.x()), y = int(p.y());
            if (p.x() == x && p.y() == y && x >= 0 && x < w && y >= 0 && y < h)
                grid[x][y] = true;
        }
    }
    return grids;
}

QList<int> qira_engine_c::get_led_enumeration(int pid) const
{
    const led_device_c *device = m_devices.value(pid);
    if (!device) {
        qDebug().noquote() << QStringLiteral("Get led enumeration failed, PID = %1").arg(hex(pid));
        return {};
    }
    return device->led_enumeration;
}
