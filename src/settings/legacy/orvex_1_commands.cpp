// What travels over the monitor link: the layer shifts of both suites, device disconnections and
// the migration of devices, with the Migration list that follows the migrated types.
#include "settings/legacy/orvex_1_ipc_socket.h"
#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QDebug>
#include <array>

namespace {

constexpr u32 cmd_devices = 0;
constexpr u32 cmd_shift_layer = 1;
constexpr u32 cmd_shift_140 = 2;
constexpr u32 cmd_shift_event = 3;
constexpr u32 cmd_shift_141 = 4;
constexpr u32 cmd_dravel_devices = 5;
constexpr u32 cmd_device_removed = 6;
constexpr u32 cmd_migrate = 7;
constexpr u32 cmd_hand_back = 8;

constexpr quint8 code_140 = 140;
constexpr quint8 code_141 = 141;
constexpr quint8 code_layer_a = 245;
constexpr quint8 code_layer_b = 246;

constexpr int error_no_device = 1;
constexpr int error_not_connected = 2;
constexpr int error_no_answer = 3;

const char *const error_code_property = "ErrorCode";

QString migration_file()
{
    return find_file(setting_dir(), QStringLiteral("ORVEX.ini"));
}

std::optional<quint8> read_u8(byte_reader &in)
{
    const auto byte = in.raw(1);
    return byte ? std::optional<quint8>(quint8(byte->at(0))) : std::nullopt;
}

std::optional<QList<u16>> read_u16_list(byte_reader &in)
{
    return in.list([](byte_reader &r) { return r.u16(); });
}

/// Little-endian fields of a record that the monitor sends as raw bytes.
u16 le16(const char *at)
{
    return u16(quint8(at[0]) | quint8(at[1]) << 8);
}
u32 le32(const char *at)
{
    return u32(le16(at)) | u32(le16(at + 2)) << 16;
}

/// The first `N` bytes of an array; a shorter one is zero-filled.
template <std::size_t N>
std::array<char, N> record_bytes(const QByteArray &bytes)
{
    std::array<char, N> out{};
    std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), qsizetype(N)), out.begin());
    return out;
}

dravel_device_record dravel_record(const QByteArray &bytes)
{
    const auto raw = record_bytes<sizeof(dravel_device_record)>(bytes);
    dravel_device_record record{};
    record.vendor_id = le16(raw.data());
    record.product_id = le16(raw.data() + 2);
    for (int i = 0; i < 20; ++i)
        record.name[i] = char16_t(le16(raw.data() + 4 + 2 * i));
    for (int i = 0; i < 5; ++i)
        record.keys[i] = le32(raw.data() + 44 + 4 * i);
    return record;
}

QByteArray type_list_payload(bool ok, int error, const QList<u16> &types)
{
    QByteArray bytes = make_payload(ok, qint16(error), qint32(types.size()));
    for (u16 type : types)
        bytes += make_payload(qint16(type));
    return bytes;
}

} // namespace

void orvex_1_ipc_socket_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id == MSG_DRAVEL_SHIFT)
        handle_shift(payload);
    else if (msg_id == MSG_MIGRATION_REQUEST)
        handle_migration_request(payload);
}

void orvex_1_ipc_socket_c::handle_shift(const QByteArray &payload)
{
    if (!m_connected)
        return;
    byte_reader in(payload);
    in.i16();
    in.i16();
    const quint8 code = read_u8(in).value_or(0);
    const quint8 value = read_u8(in).value_or(0);
    if (code == code_layer_a || code == code_layer_b)
        send_request(cmd_shift_layer, make_payload(qint16(1)), true);
    else if (code == code_140)
        send_request(cmd_shift_140, make_payload(qint8(value)), true);
    else if (code == code_141)
        send_request(cmd_shift_141, make_payload(qint8(value)), true);
    else
        send_request(cmd_devices, {}, true);
}

void orvex_1_ipc_socket_c::on_device_disconnected(u16 type)
{
    auto *modules = service<module_mgr_i>();
    auto *identity = modules ? query<device_identity_i>(modules->find_module(type)) : nullptr;
    if (!identity)
        return;
    // The monitor expects the vendor id first here; its own removals name the product id first.
    send_request(cmd_device_removed, make_payload(qint16(identity->vid()), qint16(identity->pid())), false);
}

void orvex_1_ipc_socket_c::fail_request(int error, int after_ms)
{
    m_request_timer->setProperty(error_code_property, error);
    m_request_timer->start(after_ms);
}

void orvex_1_ipc_socket_c::handle_migration_request(const QByteArray &payload)
{
    byte_reader in(payload);
    const qint16 direction = in.i16().value_or(0);
    const QList<u16> types = read_u16_list(in).value_or(QList<u16>{});
    if (types.isEmpty())
        return fail_request(error_no_device, short_failure_ms);
    if (!m_connected)
        return fail_request(error_not_connected, short_failure_ms);
    const u16 command = direction == 1 ? cmd_hand_back : cmd_migrate;
    QList<u16> product_ids;
    for (u16 type : types)
        if (const u16 pid = get_type_pid(type); !product_ids.contains(pid))
            product_ids.append(pid);
    QByteArray request = make_payload(qint32(product_ids.size()));
    for (u16 pid : product_ids)
        request += make_payload(qint16(pid));
    if (!send_request(command, request, false))
        return fail_request(error_not_connected, short_failure_ms);
    m_handed_back += update_migration_list(command, types);
    fail_request(error_no_answer, m_reply_timeout_ms);
}

void orvex_1_ipc_socket_c::request_timed_out()
{
    bool converts = false;
    int error = m_request_timer->property(error_code_property).toInt(&converts);
    if (!converts)
        error = error_no_device;
    // A hand-back that got no answer leaves its types with this suite: they stay on the list,
    // and so in the device's menu.
    if (error == error_no_answer)
        restore_handed_back();
    post_message(MSG_MIGRATION_REPLY, type_list_payload(false, error, {}));
}

void orvex_1_ipc_socket_c::restore_handed_back()
{
    if (!m_handed_back.isEmpty())
        update_migration_list(cmd_migrate, std::exchange(m_handed_back, {}));
}

QList<u16> orvex_1_ipc_socket_c::update_migration_list(u16 command, const QList<u16> &types)
{
    const QString path = migration_file();
    const QString key = QStringLiteral("Migration");
    QList<quint16> list;
    read_settings_u16_list(path, key, list);
    QList<u16> removed;
    for (u16 type : types) {
        if (command == cmd_migrate && !list.contains(type))
            list.append(type);
        else if (command == cmd_hand_back && list.removeOne(type))
            removed.append(type);
    }
    write_type_list_file(path, key, list, false);
    return removed;
}

void orvex_1_ipc_socket_c::handle_reply(u32 command, const QByteArray &data)
{
    byte_reader in(data);
    if (command == cmd_devices) {
        const QList<u16> devices = read_u16_list(in).value_or(QList<u16>{});
        qDebug().nospace() << "Orvex 1's device size : " << devices.size();
        qDebug().nospace() << "Orvex 1's device list : " << devices;
        return;
    }
    if (command == cmd_migrate)
        return handle_migration_result(data);
    if (command > cmd_migrate)
        return;
    auto *modules = service<module_mgr_i>();
    dravel_coordinator_i *coordinator = modules ? modules->dravel_coordinator() : nullptr;
    if (!coordinator)
        return;
    switch (command) {
    case cmd_shift_layer:
    case cmd_shift_event: {
        const auto raw = record_bytes<12>(in.bytes().value_or(QByteArray{}));
        coordinator->notify_shift(get_product_type(le16(raw.data()), le16(raw.data() + 2)),
                                  get_product_type(le16(raw.data() + 6), le16(raw.data() + 8)), quint8(raw[4]),
                                  quint8(raw[10]));
        break;
    }
    case cmd_shift_140:
    case cmd_shift_141: {
        const u16 none = get_product_type(0, 0);
        coordinator->notify_shift(none, none, command == cmd_shift_140 ? code_140 : code_141, read_u8(in).value_or(0));
        break;
    }
    case cmd_dravel_devices: {
        const qint32 count = in.i32().value_or(0);
        QList<dravel_device_record> devices;
        for (qint32 i = 0; i < count; ++i) {
            const auto bytes = in.bytes();
            if (!bytes) {
                devices.clear();
                break;
            }
            devices.append(dravel_record(*bytes));
        }
        if (!devices.isEmpty())
            coordinator->set_devices(devices);
        break;
    }
    case cmd_device_removed: {
        const u16 product_id = u16(in.i16().value_or(0));
        const u16 vendor_id = u16(in.i16().value_or(0));
        coordinator->remove_device(vendor_id, product_id);
        break;
    }
    default:
        break;
    }
}

void orvex_1_ipc_socket_c::handle_migration_result(const QByteArray &data)
{
    byte_reader in(data);
    const auto request = in.i16();
    const auto product_ids = read_u16_list(in);
    QList<u16> types;
    if (request && product_ids)
        for (u16 pid : *product_ids)
            if (const u16 type = get_product_type(previous_suite_vid, pid); type && !types.contains(type))
                types.append(type);
    m_request_timer->stop();
    // A cut-off answer, or one that names no device of ours, moved nothing that this suite knows:
    // a hand-back waiting for it failed, and its types stay with this suite.
    if (types.isEmpty()) {
        restore_handed_back();
        post_message(MSG_MIGRATION_REPLY, type_list_payload(false, error_no_device, {}));
        return;
    }
    m_handed_back.clear();
    update_migration_list(u16(*request), types);
    post_message(MSG_MIGRATION_REPLY, type_list_payload(true, 0, types));
    post_message(MSG_MIGRATION_DONE);
}
