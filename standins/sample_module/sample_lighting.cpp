#include "sample_lighting.h"

#include "shared/custom_event.h"
#include "shared/header_constants.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QDataStream>
#include <cstring>

namespace {

const QString settings_name = QStringLiteral("SampleModule.ini");
constexpr unsigned char command_report = 0x11;
constexpr unsigned char lighting_command = 0x02;
constexpr std::size_t report_size = 32;
constexpr int leds_per_report = 9;
constexpr u8 no_led = 255;
constexpr int zone1 = 1, zone2 = 2;
constexpr int both = zone1 | zone2;

// The colours of the DPI stages, as the device shows them.
const QColor dpi_colours[] = {QColor(255, 40, 40), QColor(40, 255, 80), QColor(40, 120, 255), QColor(255, 200, 0)};

struct default_choice {
    u32 effect;
    QRgb colour;
};

// clang-format off
// [mode][zone]: the lighting of a device that the user has not set yet.
constexpr default_choice mouse_defaults[2][2] = {
    {{effect_id::fully_lit, 0x7538FF}, {effect_id::wave, 0xFFFFFF}},
    {{effect_id::qira, 0xFFFFFF},      {effect_id::fade, 0x00D0FF}}};
constexpr default_choice keyboard_defaults[2][2] = {
    {{effect_id::breath, 0xFF3CA0},    {effect_id::wave, 0xFFFFFF}},
    {{effect_id::qira, 0xFFFFFF},      {effect_id::ripple, 0xFFFFFF}}};
// clang-format on

QString group_of(u16 type)
{
    return QStringLiteral("Lighting%1").arg(type);
}

} // namespace

std::unique_ptr<sample_lighting_c> sample_lighting_c::make(u16 type, u16 product_id, report_writer write)
{
    if (type != mouse_type && type != keyboard_type)
        return nullptr;
    return std::unique_ptr<sample_lighting_c>(new sample_lighting_c(type, product_id, std::move(write)));
}

sample_lighting_c::sample_lighting_c(u16 type, u16 product_id, report_writer write)
    : m_type(type), m_product_id(product_id), m_write(std::move(write))
{
    if (keyboard()) {
        // Twelve keys in three rows; the top row is the second zone.
        m_cells = QList<QList<layout_cell>>(12, QList<layout_cell>(3));
        for (int col = 0; col < 12; ++col)
            for (int row = 0; row < 3; ++row)
                m_cells[col][row] = {row * 12 + col, {row == 0 ? zone2 : zone1, row == 0 ? both : zone1}};
    } else {
        // Two side strips (second zone), the wheel and the logo (first zone); the second mode adds
        // the DPI light and shares the wheel with the strips.
        m_cells = QList<QList<layout_cell>>(3, QList<layout_cell>(4));
        for (int row = 0; row < 4; ++row) {
            m_cells[0][row] = {row, {zone2, zone2}};
            m_cells[2][row] = {6 + row, {zone2, zone2}};
        }
        m_cells[1][0] = {4, {zone1, both}};
        m_cells[1][1] = {5, {zone1, zone1}};
        m_cells[1][2] = {10, {0, zone1}};
    }
    for (const auto &column : std::as_const(m_cells)) {
        led_column records;
        for (const layout_cell &cell : column) {
            led_record record;
            record.set_led_id(cell.led < 0 ? no_led : u8(cell.led));
            records.append(record);
        }
        m_layout.append(records);
    }
    load();
}

sample_lighting_c::~sample_lighting_c()
{
    stop();
    if (auto *listeners = query<listener_mgr_i>(m_manager))
        listeners->remove_listener(this);
}

lumafx_mgr_i *sample_lighting_c::manager()
{
    if (!m_manager) {
        m_manager = service<lumafx_mgr_i>();
        // Told when the manager goes, so that it is never called after.
        if (auto *listeners = query<listener_mgr_i>(m_manager))
            listeners->add_listener(this);
    }
    return m_manager;
}

void *sample_lighting_c::query_interface(const iid &asked)
{
    return answer_query<light_module_i, generic_usage_i, listener_i>(this, asked);
}

void sample_lighting_c::start()
{
    auto *effects = manager();
    if (!effects)
        return;
    m_started = true;
    // A mode whose zones all have no effect is dark: the library sends it no frames, and the
    // device is told once.
    if (zone_ids(m_mode).isEmpty()) {
        if (std::exchange(m_effects_running, false))
            effects->stop_device_effects(this);
        m_last_frame.clear();
        write_frame({});
        if (m_frame_listener)
            m_frame_listener();
        return;
    }
    effects->start_device_effects(this);
    m_effects_running = true;
}

void sample_lighting_c::stop()
{
    if (!m_started)
        return;
    m_started = false;
    if (std::exchange(m_effects_running, false) && m_manager)
        m_manager->stop_device_effects(this);
}

void sample_lighting_c::set_mode(u32 mode)
{
    if (mode >= mode_count || mode == m_mode)
        return;
    m_mode = mode;
    save();
    if (m_started)
        start();
}

sample_lighting_c::zone_choice sample_lighting_c::choice(u32 mode, u32 zone) const
{
    if (mode >= mode_count || zone < first_zone || zone >= first_zone + zone_count)
        return {};
    return m_choices[mode][zone - first_zone];
}

void sample_lighting_c::set_choice(u32 mode, u32 zone, const zone_choice &choice)
{
    if (mode >= mode_count || zone < first_zone || zone >= first_zone + zone_count)
        return;
    m_choices[mode][zone - first_zone] = choice;
    save();
    if (m_started && mode == m_mode)
        start();
}

void sample_lighting_c::load()
{
    settings_file file(setting_dir(), settings_name);
    const QString group = group_of(m_type);
    const auto &defaults = keyboard() ? keyboard_defaults : mouse_defaults;
    m_mode = std::min(file.value(group, QStringLiteral("Mode"), 0).toUInt(), mode_count - 1);
    for (u32 m = 0; m < mode_count; ++m) {
        for (u32 z = 0; z < zone_count; ++z) {
            const QString key = QStringLiteral("Mode%1Zone%2").arg(m).arg(z + first_zone);
            zone_choice &c = m_choices[m][z];
            c.effect = file.value(group, key + QStringLiteral("Effect"), defaults[m][z].effect).toUInt();
            c.colour = QColor(
                file.value(group, key + QStringLiteral("Colour"), QColor(defaults[m][z].colour).name()).toString());
            if (!c.colour.isValid())
                c.colour = QColor(defaults[m][z].colour);
            c.speed = std::clamp(file.value(group, key + QStringLiteral("Speed"), 6).toInt(), 0, 11);
            c.brightness = std::clamp(file.value(group, key + QStringLiteral("Brightness"), 255).toInt(), 0, 255);
        }
    }
}

void sample_lighting_c::save() const
{
    settings_file file(setting_dir(), settings_name);
    const QString group = group_of(m_type);
    file.set_value(group, QStringLiteral("Mode"), m_mode);
    for (u32 m = 0; m < mode_count; ++m) {
        for (u32 z = 0; z < zone_count; ++z) {
            const QString key = QStringLiteral("Mode%1Zone%2").arg(m).arg(z + first_zone);
            const zone_choice &c = m_choices[m][z];
            file.set_value(group, key + QStringLiteral("Effect"), c.effect);
            file.set_value(group, key + QStringLiteral("Colour"), c.colour.name());
            file.set_value(group, key + QStringLiteral("Speed"), c.speed);
            file.set_value(group, key + QStringLiteral("Brightness"), c.brightness);
        }
    }
    if (!file.sync())
        log_line(QStringLiteral("The lighting settings can't be written."), true);
}

QRect sample_lighting_c::canvas_rect()
{
    // The keyboard and, beside it, the mouse: one wave runs over both.
    return keyboard() ? QRect(0, 0, 12, 3) : QRect(13, 0, 3, 4);
}

QList<u16> sample_lighting_c::linked_device_ids()
{
    return {keyboard() ? mouse_type : keyboard_type};
}

QByteArray sample_lighting_c::zone_settings(u32 mode, u32 zone)
{
    QByteArray record(zone_light_settings_size, 0);
    const zone_choice c = choice(mode, zone);
    const qint32 header[] = {qint32(zone), qint32(c.effect), qint32(c.speed), qint32(c.brightness)};
    std::memcpy(record.data(), header, sizeof header);
    return record;
}

QList<u32> sample_lighting_c::zone_ids(u32 mode)
{
    QList<u32> zones;
    for (u32 z = first_zone; z < first_zone + zone_count; ++z)
        if (choice(mode, z).effect != 0)
            zones.append(z);
    return zones;
}

led_matrix sample_lighting_c::zone_led_matrix(u32 mode, u32 zone)
{
    led_matrix matrix = m_layout;
    if (mode >= mode_count)
        return matrix;
    const QColor colour = choice(mode, zone).colour;
    for (int i = 0; i < m_cells.size(); ++i) {
        for (int k = 0; k < m_cells[i].size(); ++k) {
            led_record &record = matrix[i][k];
            const bool selected = m_cells[i][k].led >= 0 && (m_cells[i][k].zone_in_mode[mode] & (1 << (zone - 1)));
            record.set_selected(selected);
            if (selected) {
                record.set_colour(colour);
                record.set_alpha(255);
            }
        }
    }
    return matrix;
}

bool sample_lighting_c::get(QString key, QByteArray &out)
{
    // The mouse lights its side strips' top LEDs for the left and the right button.
    if (key == prop::mouse_click_led_id_define && !keyboard()) {
        out = make_payload(qint32(2), qint16(1), qint16(0), qint16(2), qint16(6));
        return true;
    }
    return false;
}

void sample_lighting_c::on_dpi_changed(int stage)
{
    m_dpi_stage = stage;
    const QColor colour = dpi_colours[std::clamp(stage, 0, int(std::size(dpi_colours)) - 1)];
    if (m_effects_running && m_manager)
        m_manager->trigger_effects(this, TRIGGER_DPI, &colour, 1, 1);
}

void sample_lighting_c::on_layer_shift(bool held)
{
    const QColor white(255, 255, 255);
    if (m_effects_running && m_manager)
        m_manager->trigger_effects(this, TRIGGER_SHIFT_LAYER, &white, held ? 1 : 0, 0);
}

void sample_lighting_c::customEvent(QEvent *event)
{
    if (int(event->type()) != frame_event)
        return;
    m_last_frame = decode_device_frame(static_cast<custom_event_c *>(event)->payload().toByteArray());
    write_frame(m_last_frame);
    if (m_frame_listener)
        m_frame_listener();
}

void sample_lighting_c::write_frame(const led_matrix &frame)
{
    // Each LED's colour, with its alpha applied, in LED order.
    QList<QRgb> colours(keyboard() ? 36 : 11, qRgb(0, 0, 0));
    for (int i = 0; i < frame.size() && i < m_cells.size(); ++i) {
        for (int k = 0; k < frame[i].size() && k < m_cells[i].size(); ++k) {
            const int led = m_cells[i][k].led;
            const QColor colour = frame[i][k].colour();
            if (led < 0 || led >= colours.size() || !colour.isValid())
                continue;
            const double a = colour.alphaF();
            colours[led] = qRgb(int(colour.red() * a), int(colour.green() * a), int(colour.blue() * a));
        }
    }
    if (!m_write)
        return;
    for (int first = 0; first < colours.size(); first += leds_per_report) {
        const int count = std::min(leds_per_report, int(colours.size()) - first);
        unsigned char report[report_size] = {command_report, lighting_command, u8(first), u8(count)};
        for (int n = 0; n < count; ++n) {
            report[4 + 3 * n] = u8(qRed(colours[first + n]));
            report[5 + 3 * n] = u8(qGreen(colours[first + n]));
            report[6 + 3 * n] = u8(qBlue(colours[first + n]));
        }
        if (!m_write(report, sizeof report))
            return;
    }
}
