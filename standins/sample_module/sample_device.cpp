#include "sample_device.h"

#include "sample_gamepad.h"
#include "sample_gamepad_page.h"
#include "sample_keys_page.h"
#include "sample_lighting_page.h"
#include "sample_media_page.h"

#include "shared/custom_event.h"
#include "shared/header_constants.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QDataStream>
#include <QLabel>
#include <QVBoxLayout>
#include <span>

namespace {

constexpr u16 bookmark_profiles = 1;
constexpr u16 bookmark_lighting = 2;
constexpr u16 bookmark_keys = 3;
constexpr int first_quickdeck_key = 0x68; ///< F13, the usage of a device's first Quickdeck key
constexpr u16 gamepad_type = 307;
constexpr unsigned char profile_command = 0x01;
constexpr unsigned char quickdeck_color_command = 0x03;

} // namespace

sample_device_c::sample_device_c(u16 type)
    : m_type(type), m_vendor_id(get_type_vid(type)), m_product_id(get_type_pid(type)), m_name(get_device_name(type)),
      m_link(this, m_name), m_reports(m_name, get_device_category(type) == 2, [this] { update_page(); })
{
    m_lighting = sample_lighting_c::make(type, m_product_id, [this](const unsigned char *report, std::size_t size) {
        return m_link.write(report, size);
    });
    m_quickdeck_keys = std::make_unique<sample_quickdeck_keys_c>(
        sample_quickdeck_keys_c::keys_of(type), [this](int key, const QColor &color) {
            m_link.command(quickdeck_color_command,
                           {static_cast<unsigned char>(key), static_cast<unsigned char>(color.red()),
                            static_cast<unsigned char>(color.green()), static_cast<unsigned char>(color.blue())});
        });
    if (sample_key_assignments_c::has_keys(type))
        m_key_assignments = std::make_unique<sample_key_assignments_c>(type);
}

sample_device_c::~sample_device_c()
{
    m_reports.stop();
    unsubscribe_messages(this);
    if (m_macros)
        m_macros->remove_listener(this);
    close_device();
    m_gamepad.reset();
    delete m_page.data();
    delete m_lighting_page.data();
    delete m_keys_page.data();
    delete m_gamepad_page.data();
    m_lighting.reset();
}

void *sample_device_c::query_interface(const iid &asked)
{
    return answer_query<device_module_i, module_ui_i, device_identity_i, device_dravel_i, device_key_list_i, listener_i,
                        macro_mgr_listener_i, generic_usage_i, msg_observer_i>(this, asked);
}

void sample_device_c::init(orvex_kernel_i *)
{
    subscribe_messages(this, {MSG_DEVICE_CONNECTED, MSG_DEVICE_DISCONNECTED, MSG_MACRO_LIBRARY_CHANGED,
                              MSG_MACRO_RECORD_CHANGED, MSG_HIGH_BAND_MIC_DATA, MSG_HIGH_BAND_AUDIO_DATA,
                              MSG_SONBRIDGE_NOTIFY, MSG_MIGRATION_PROFILES});
    QList<quint16> migrated;
    read_settings_u16_list(setting_dir() + QStringLiteral("ORVEX.ini"), QStringLiteral("Migration"), migrated);
    m_migrated = migrated.contains(m_type);
    m_macros = query<listener_mgr_i>(service<macro_mgr_i>());
    if (m_macros)
        m_macros->add_listener(this);
    if (!is_gamepad())
        open_device();
}

void sample_device_c::on_listener_mgr_destroyed(listener_mgr_i *mgr)
{
    if (mgr == m_macros)
        m_macros = nullptr;
}

void sample_device_c::on_macros_imported()
{
    log_line(QStringLiteral("%1: macros were imported.").arg(m_name));
    refresh_keys_page();
}

void sample_device_c::on_group_renamed(QString old_name, QString new_name)
{
    log_line(QStringLiteral("%1: the macro group %2 is now %3.").arg(m_name, old_name, new_name));
    if (m_key_assignments)
        m_key_assignments->rename_macro_group(old_name, new_name);
    refresh_keys_page();
}

void sample_device_c::on_macro_renamed(QString group, QString old_name, QString new_name)
{
    log_line(QStringLiteral("%1: the macro %2 of %3 is now %4.").arg(m_name, old_name, group, new_name));
    if (m_key_assignments)
        m_key_assignments->rename_macro(group, old_name, new_name);
    refresh_keys_page();
}

void sample_device_c::on_group_added(QString group)
{
    log_line(QStringLiteral("%1: the macro group %2 was added.").arg(m_name, group));
    refresh_keys_page();
}

void sample_device_c::on_group_removed(QString group)
{
    log_line(QStringLiteral("%1: the macro group %2 was removed.").arg(m_name, group));
    refresh_keys_page();
}

void sample_device_c::on_macro_added(QString group, QString name)
{
    log_line(QStringLiteral("%1: the macro %2 was added to %3.").arg(m_name, name, group));
    refresh_keys_page();
}

void sample_device_c::on_macro_removed(QString group, QString name)
{
    log_line(QStringLiteral("%1: the macro %2 was removed from %3.").arg(m_name, name, group));
    refresh_keys_page();
}

void sample_device_c::refresh_keys_page()
{
    // The library has changed the shared tree already; the page's panel has rows only for the
    // nodes it knew.
    if (m_keys_page)
        m_keys_page->on_macros_changed();
}

void sample_device_c::take_up_macros()
{
    // The simulated device keeps no macros: taking up the library is counting it.
    post_message_value(MSG_MACRO_TARGET_ADDED, qint16(m_type));
    int count = 0;
    if (auto *macros = service<macro_mgr_i>())
        for (const QString &group : macros->get_group_names())
            count += int(macros->get_member_names(group).size());
    log_line(QStringLiteral("%1: the macro library of %2 macros is taken up.").arg(m_name).arg(count));
    post_message_value(MSG_MACRO_TARGET_REMOVED, qint16(m_type));
}

void sample_device_c::open_device()
{
    if (m_link.is_open() || !m_link.open(m_vendor_id, m_product_id))
        return;
    if (m_lighting)
        m_lighting->start();
    // The plug-ins load from the event loop, after the devices that the first scan found; a
    // device closed meanwhile binds nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_link.is_open())
                m_quickdeck_keys->bind(m_profile);
        },
        Qt::QueuedConnection);
}

void sample_device_c::close_device()
{
    if (!m_link.is_open())
        return;
    if (m_lighting)
        m_lighting->stop();
    m_quickdeck_keys->unbind();
    m_link.close();
}

void sample_device_c::customEvent(QEvent *event)
{
    using link = sample_device_link_c;
    if (event->type() == link::battery_changed) {
        post_message(MSG_BATTERY_STATUS, make_payload(qint16(m_type), qint16(m_link.battery()), false));
        update_page();
    } else if (event->type() == link::reader_ended && m_link.is_open() && m_link.reader_done()) {
        // Stopped, or the device went away; a new arrival opens it again.
        close_device();
        // The tray's battery icon goes with the device.
        post_message(MSG_BATTERY_STATUS, make_payload(qint16(m_type), qint16(m_link.battery()), false));
    } else if (event->type() == link::dpi_changed && m_lighting)
        m_lighting->on_dpi_changed(static_cast<custom_event_c *>(event)->payload().toInt());
    else if (event->type() == link::layer_shifted && m_lighting)
        m_lighting->on_layer_shift(static_cast<custom_event_c *>(event)->payload().toInt() != 0);
    else if (event->type() == link::quickdeck_pressed)
        m_quickdeck_keys->press(static_cast<custom_event_c *>(event)->payload().toInt());
}

void sample_device_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id == MSG_MIGRATION_PROFILES) {
        on_migration(payload);
        return;
    }
    if (msg_id == MSG_MACRO_LIBRARY_CHANGED) {
        take_up_macros();
        return;
    }
    if (msg_id == MSG_MACRO_RECORD_CHANGED) {
        if (m_keys_page)
            m_keys_page->on_new_macro_recorded(payload);
        return;
    }
    if (msg_id == MSG_SONBRIDGE_NOTIFY) {
        // The sessions changed; the headset's section shows them anew.
        if (m_media_page)
            m_media_page->refresh();
        return;
    }
    if (msg_id == MSG_HIGH_BAND_MIC_DATA || msg_id == MSG_HIGH_BAND_AUDIO_DATA) {
        m_reports.take_format(msg_id, payload);
        return;
    }
    QDataStream stream(payload);
    qint16 vendor = 0, product = 0;
    stream >> vendor >> product;
    if (u16(vendor) != m_vendor_id || u16(product) != m_product_id)
        return;
    if (msg_id == MSG_DEVICE_CONNECTED && is_gamepad()) {
        // A receiver keeps the gamepad it was registered for: a new one is registered anew, and
        // only while the gamepad's page is shown.
        if (m_gamepad) {
            m_gamepad->stop();
            update_page();
        }
    } else if (msg_id == MSG_DEVICE_CONNECTED) {
        close_device();
        open_device();
    } else if (msg_id == MSG_DEVICE_DISCONNECTED) {
        // The device's page has nothing left to show.
        post_message_value(MSG_MODULE_PAGE_CLOSED, qint16(m_type));
    }
}

void sample_device_c::show(QWidget *container, u16)
{
    // The page lives in the main window's container, and with it.
    if (!container)
        return;
    if (!m_page)
        m_page = make_page();
    if (m_lighting && !m_lighting_page)
        m_lighting_page = new sample_lighting_page_c(m_lighting.get(), m_name);
    if (m_key_assignments && !m_keys_page)
        m_keys_page = new sample_keys_page_c(m_key_assignments.get(), m_name);
    if (is_gamepad() && !m_gamepad_page) {
        if (!m_gamepad)
            m_gamepad = std::make_unique<sample_gamepad_c>(m_vendor_id, m_product_id);
        m_gamepad_page = new sample_gamepad_page_c(m_gamepad.get(), m_name);
    }
    // The pages fill the container and follow its size; the bookmark chooses the one shown.
    if (!container->layout()) {
        auto *fill = new QVBoxLayout(container);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    for (QWidget *page : std::initializer_list<QWidget *>{m_page, m_lighting_page, m_keys_page, m_gamepad_page}) {
        // A page already in the container stays: putting a styled page in again restyles it.
        if (!page || page->parentWidget() == container)
            continue;
        page->setParent(container);
        container->layout()->addWidget(page);
    }
    m_shown = true;
    if (QWidget *window = container->window())
        window->installEventFilter(this);
    m_reports.start();
    update_page();
    // The window lights its first bookmark for a new visit; the page keeps the one chosen last and says so.
    if (const uint bookmark = m_page->property("bookmark").toUInt())
        post_message(MSG_MODULE_LAYOUT_CHANGED, make_payload(qint16(m_type), qint16(bookmark)));
}

void sample_device_c::start_gamepad_input()
{
    if (m_gamepad && m_gamepad_page)
        m_gamepad->start(m_gamepad_page, sample_gamepad_page_c::reading_type());
}

bool sample_device_c::battery_tray_icon(QByteArray &out) const
{
    // The suite's pictures of the device's kind: mice and headsets have one for each charging level, the
    // keyboard one for charging.
    std::span<const battery_picture> pictures;
    switch (get_device_category(m_type)) {
    case 0:
        pictures = mouse_battery_four_charging;
        break;
    case 1:
        pictures = keyboard_battery_one_charging;
        break;
    case 2:
        pictures = headset_battery_four_charging;
        break;
    default:
        return false;
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(pictures.size());
    for (const battery_picture &picture : pictures)
        stream << qint16(picture.key) << QLatin1String(battery_picture_folder) + QLatin1String(picture.file);
    stream << QStringLiteral("%1 battery: %2%").arg(m_name).arg(m_link.battery()) << m_link.is_open();
    out = bytes;
    return true;
}

QString sample_device_c::device_picture() const
{
    // By the product database's categories of the simulated devices.
    static const QMap<u16, QString> pictures = {
        {1, QStringLiteral(":/sample_module/devices/keyboard.png")},
        {2, QStringLiteral(":/sample_module/devices/headset.png")},
        {4, QStringLiteral(":/sample_module/devices/gamepad.png")},
    };
    return pictures.value(get_device_category(m_type), QStringLiteral(":/sample_module/devices/mouse.png"));
}

bool sample_device_c::is_gamepad() const
{
    return m_type == gamepad_type;
}

bool sample_device_c::is_headset() const
{
    return get_device_category(m_type) == 2;
}

bool sample_device_c::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && m_shown && m_page && watched == m_page->window()) {
        m_reports.stop();
        if (m_gamepad)
            m_gamepad->stop();
    }
    return QObject::eventFilter(watched, event);
}

QWidget *sample_device_c::make_page()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("sample_module_page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(40, 32, 40, 32);
    column->setSpacing(12);
    auto *title = new QLabel(m_name.toUpper(), page);
    title->setObjectName(QStringLiteral("lb_device_name"));
    title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); font-size: 24px; letter-spacing: 1px;"));
    auto *section = new QLabel(page);
    section->setObjectName(QStringLiteral("lb_section"));
    section->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 204); font-size: 16px;"));
    auto *details = new QLabel(page);
    details->setObjectName(QStringLiteral("lb_details"));
    details->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 153); font-size: 14px;"));
    column->addWidget(title);
    column->addWidget(section);
    column->addSpacing(12);
    column->addWidget(details);
    if (is_headset()) {
        column->addSpacing(20);
        m_media_page = new sample_media_page_c(page);
        column->addWidget(m_media_page);
    }
    column->addStretch(1);
    return page;
}

void sample_device_c::update_page()
{
    if (!m_page)
        return;
    const uint bookmark = m_page->property("bookmark").toUInt();
    const bool lighting = bookmark == bookmark_lighting;
    m_page->findChild<QLabel *>(QStringLiteral("lb_section"))
        ->setText(lighting ? QStringLiteral("Lighting") : QStringLiteral("Profiles"));
    QStringList rows;
    if (lighting)
        rows << QStringLiteral("This device has no lighting of its own.");
    else
        rows << QStringLiteral("Active profile: Profile %1 of %2").arg(m_profile + 1).arg(profile_slots);
    rows << QStringLiteral("Battery: %1%").arg(m_link.battery()) << m_reports.rows();
    rows << QStringLiteral("Vendor ID %1 \u00b7 Product ID %2")
                .arg(m_vendor_id, 4, 16, QLatin1Char('0'))
                .arg(m_product_id, 4, 16, QLatin1Char('0'));
    m_page->findChild<QLabel *>(QStringLiteral("lb_details"))->setText(rows.join(QLatin1Char('\n')));
    // A device with lights has a lighting page of its own, a device with keys a keys page.
    const bool own_lighting = lighting && m_lighting_page;
    const bool own_keys = bookmark == bookmark_keys && m_keys_page;
    const bool own_controls = !lighting && !own_keys && m_gamepad_page;
    if (m_shown)
        m_page->setVisible(!own_lighting && !own_keys && !own_controls);
    if (m_gamepad_page)
        m_gamepad_page->setVisible(m_shown && own_controls);
    if (m_gamepad && m_shown && own_controls)
        start_gamepad_input();
    else if (m_gamepad)
        m_gamepad->stop();
    if (m_lighting_page)
        m_lighting_page->setVisible(m_shown && own_lighting);
    if (m_keys_page)
        m_keys_page->setVisible(m_shown && own_keys);
}

void sample_device_c::bookmarks(QList<module_bookmark> &out)
{
    out = {{bookmark_profiles, QStringLiteral(":/sample_module/bookmarks/profiles.png")},
           {bookmark_lighting, QStringLiteral(":/sample_module/bookmarks/lighting.png")}};
    if (sample_key_assignments_c::has_keys(m_type))
        out.append({bookmark_keys, QStringLiteral(":/sample_module/bookmarks/keys.png")});
}

void sample_device_c::select_bookmark(u16 bookmark)
{
    if (m_page)
        m_page->setProperty("bookmark", bookmark);
    update_page();
}

void sample_device_c::hide()
{
    m_reports.stop();
    if (m_gamepad)
        m_gamepad->stop();
    m_shown = false;
    for (QWidget *page : std::initializer_list<QWidget *>{m_page, m_lighting_page, m_keys_page, m_gamepad_page})
        if (page)
            page->hide();
}

void sample_device_c::info_rows(QList<module_info_row> &out)
{
    out = {{QStringLiteral("Vendor ID"), QString::number(m_vendor_id, 16)},
           {QStringLiteral("Product ID"), QString::number(m_product_id, 16)},
           {QStringLiteral("Firmware"), get_fw_version(m_type)},
           {QStringLiteral("Profile"), QStringLiteral("Profile %1").arg(m_profile + 1)}};
}

void sample_device_c::menu_entries(QList<module_menu_entry> &out)
{
    // The entry's id is posted with the device's type: the main window opens this device's page.
    out = {{QStringLiteral("Open the device page"), QStringLiteral(":/sample_module/bookmarks/profiles.png"),
            int(MSG_SHOW_DEVICE_PAGE)}};
}

void sample_device_c::on_migration(const QByteArray &payload)
{
    QDataStream in(payload);
    qint16 direction = 0, type = 0;
    bool profiles = false;
    in >> direction >> type >> profiles;
    if (in.status() != QDataStream::Ok || u16(type) != m_type)
        return;
    m_migrated = direction == 0;
    log_line(QStringLiteral("The %1 %2.")
                 .arg(m_name, m_migrated ? QStringLiteral("moved to this suite")
                                         : QStringLiteral("went back to the previous suite")));
    if (m_migrated && profiles)
        take_previous_profiles();
}

void sample_device_c::take_previous_profiles()
{
    const QString folder = previous_suite_dir();
    if (folder.isEmpty())
        return;
    const settings_file file(folder + QStringLiteral("data/") + get_product_label(m_type) + u'/',
                             QStringLiteral("Profiles.ini"));
    if (!file.exists()) {
        log_line(QStringLiteral("The previous suite keeps no profiles of the %1.").arg(m_name));
        return;
    }
    bool ok = false;
    const int active = file.value(QStringLiteral("General"), QStringLiteral("Active")).toInt(&ok);
    if (ok && active >= 1 && active <= profile_slots)
        set_current_profile(active - 1);
}

bool sample_device_c::trigger(QString key, QByteArray data)
{
    if (key != prop::export_profiles)
        return false;
    QString folder;
    QDataStream stream(data);
    stream >> folder;
    if (stream.status() != QDataStream::Ok || folder.isEmpty())
        return false;
    settings_file file(folder, QStringLiteral("Profiles.ini"));
    file.set_value(QStringLiteral("General"), QStringLiteral("Device"), m_name);
    file.set_value(QStringLiteral("General"), QStringLiteral("Active"), m_profile + 1);
    for (int index = 0; index < profile_slots; ++index)
        file.set_value(QStringLiteral("Profile%1").arg(index + 1), QStringLiteral("Name"),
                       QStringLiteral("Profile %1").arg(index + 1));
    if (!file.sync()) {
        log_line(QStringLiteral("Exporting the profiles of the %1 failed.").arg(m_name), true);
        return false;
    }
    return true;
}

bool sample_device_c::get(QString key, QByteArray &out)
{
    if (key == QLatin1String("QuickdeckAbility"))
        return !sample_quickdeck_keys_c::keys_of(m_type).isEmpty();
    // A device with Quickdeck keys can take every function; its key for one is F13 and the keys
    // after it, in the order of its keys.
    if (key.startsWith(QLatin1String("QuickdeckBindable_")))
        return !sample_quickdeck_keys_c::keys_of(m_type).isEmpty();
    if (key.startsWith(QLatin1String("FindQuickdeck_"))) {
        bool ok = false;
        const int function_id = key.mid(int(qstrlen("FindQuickdeck_"))).toInt(&ok);
        const int index = ok ? int(sample_quickdeck_keys_c::keys_of(m_type).indexOf(function_id)) : -1;
        if (index < 0)
            return false;
        out = make_payload(qint8(first_quickdeck_key + index));
        return true;
    }
    if (key == QLatin1String("BookmarkTooltips")) {
        out = make_payload(QMap<quint16, QString>{{bookmark_profiles, QStringLiteral("profiles")},
                                                  {bookmark_lighting, QStringLiteral("lighting")},
                                                  {bookmark_keys, QStringLiteral("keys")}});
        return true;
    }
    if (key == prop::battery_tray_icon)
        return battery_tray_icon(out);
    if (key == prop::module_status_image) {
        // The device's picture for the card, by module state.
        const QString picture = device_picture();
        out = make_payload(QMap<qint16, QString>{{0, picture}, {8, picture}});
        return true;
    }
    return false;
}

void sample_device_c::profile_value(QVariant &out, int index, QString key)
{
    // Each profile its name and a colour of its own; none has a picture.
    static const QColor colours[profile_slots] = {
        {253, 254, 62}, {0, 255, 119}, {0, 180, 255}, {255, 68, 131}, {190, 120, 255}};
    out = QVariant();
    if (index < 0 || index >= profile_slots)
        return;
    if (key == profile_key::profile_name)
        out = QStringLiteral("Profile %1").arg(index + 1);
    else if (key == profile_key::profile_color)
        out = colours[index];
}

void sample_device_c::set_current_profile(int index)
{
    if (index < 0 || index >= profile_slots || !m_link.is_open())
        return;
    if (!m_link.command(profile_command, {static_cast<unsigned char>(index)})) {
        log_line(QStringLiteral("Switching the profile of the %1 failed.").arg(m_name), true);
        return;
    }
    m_profile = index;
    m_quickdeck_keys->profile_changed(index);
    update_page();
    post_message(MSG_DEVICE_PROFILE_CHANGED, make_payload(qint16(m_type), qint8(index)));
}
