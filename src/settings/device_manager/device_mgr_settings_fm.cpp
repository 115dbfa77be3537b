#include "settings/device_manager/device_mgr_settings_fm.h"
#include "settings/device_manager/device_mgr_settings.h"
#include "settings/device_manager/module_panel_fm.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"
#include "widgets/base/make_widget.h"
#include "widgets/buttons/zorvik_solid_button.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace {

constexpr u32 text_connected = 201;
constexpr u32 text_disconnected = 202;
constexpr u32 text_update_all = 203;
constexpr u32 text_available = 267;
constexpr u32 text_migrate_all = 268;
constexpr u16 busy_state = 6;
constexpr u16 previous_suite_state = 8;
constexpr int connect_delay_ms = 100;
constexpr int unload_delay_ms = 500;
constexpr int disconnect_delay_ms = 1000;
constexpr int header_height = 56;
constexpr int top_space_height = 36;
const QList<u16> not_devices = {1, 2, 3, 73, 175};
const QString header_style = QStringLiteral("color: rgb(255, 255, 255);");

int group_height(int cards)
{
    return 226 * cards - 16;
}

QLabel *make_header(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFixedHeight(header_height);
    label->setStyleSheet(header_style);
    return label;
}

zorvik_solid_button_c *make_group_button(const QString &name, const QString &icon, const QString &text)
{
    auto *button = new zorvik_solid_button_c;
    button->setObjectName(name);
    button->setMinimumSize(140, 40);
    button->setMaximumWidth(140);
    button->setIconSize(QSize(24, 24));
    button->setProperty("style", 1);
    button->setIcon(QIcon(icon));
    button->setText(text);
    return button;
}

/// A group's header row: its title and the button that acts on the whole group.
QWidget *make_group_header(QWidget *parent, const QString &name, const QString &grid_name, QLabel *title,
                           QPushButton *button)
{
    QWidget *header = make_widget(parent, name);
    header->setFixedHeight(header_height);
    auto *grid = new QGridLayout(header);
    grid->setObjectName(grid_name);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(title, 0, 0);
    grid->addWidget(button, 0, 1);
    return header;
}

/// The grid of a card area, made on first use.
QGridLayout *cards_grid(QWidget *area)
{
    if (auto *grid = qobject_cast<QGridLayout *>(area->layout()))
        return grid;
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setVerticalSpacing(16);
    grid->setHorizontalSpacing(0);
    return grid;
}

} // namespace

bool related_module_busy(u16 type)
{
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return false;
    for (u16 related : get_related_types(type)) {
        device_module_i *module = modules->find_module(related);
        if (module && module->module_state() == busy_state)
            return true;
    }
    return false;
}

device_mgr_settings_fm_c::device_mgr_settings_fm_c(device_mgr_settings_c *entry, QWidget *parent)
    : QWidget(parent), m_entry(entry)
{
    build();
    setStyleSheet(QStringLiteral("QWidget#device_mgr_settings_fm_c{background:transparent;}"));
    rebuild_cards();
    update_migration_visibility();
    add_text_item(m_lb_connected, QStringLiteral("KELVANE"), 18, 0.05);
    add_text_item(m_lb_disconnected, QStringLiteral("KELVANE"), 18, 0.05);
    add_text_item(m_lb_available, QStringLiteral("KELVANE"), 18, 0.05);
    add_text_item(m_update_all, QStringLiteral("KELVANE"), 14, 0.05);
    add_text_item(m_migrate_all, QStringLiteral("KELVANE"), 14, 0.05);
    attach_to_kernel();
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        rebuild_cards();
        update_migration_visibility();
    });
    m_module_listeners = query<listener_mgr_i>(service<module_mgr_i>());
    if (m_module_listeners)
        m_module_listeners->add_listener(this);
    subscribe_messages(this, {MSG_MODULE_UNINSTALLED, MSG_LEGACY_MONITOR_CONNECTION});
}

device_mgr_settings_fm_c::~device_mgr_settings_fm_c()
{
    unsubscribe_messages(this);
    if (m_module_listeners)
        m_module_listeners->remove_listener(this);
    delete m_timer;
    if (m_entry)
        m_entry->forget_form();
}

void *device_mgr_settings_fm_c::query_interface(const iid &asked)
{
    if (asked == device_connection_listener_i::id)
        return static_cast<device_connection_listener_i *>(this);
    if (asked == module_mgr_listener_i::id)
        return static_cast<module_mgr_listener_i *>(this);
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void device_mgr_settings_fm_c::on_listener_mgr_destroyed(listener_mgr_i *mgr)
{
    if (mgr == m_module_listeners)
        m_module_listeners = nullptr;
    form_base_c::on_listener_mgr_destroyed(mgr);
}

void device_mgr_settings_fm_c::build()
{
    setObjectName(QStringLiteral("device_mgr_settings_fm_c"));
    setWindowTitle(QStringLiteral("Form"));
    resize(763, 636);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(143, 10, 143, 10);
    auto *content = make_widget(this, QStringLiteral("wg_device_mgr_content"));
    grid->addWidget(content, 0, 0);
    auto *rows = new QGridLayout(content);
    rows->setObjectName(QStringLiteral("gridLayout_2"));
    rows->setHorizontalSpacing(0);
    rows->setVerticalSpacing(22);
    rows->setContentsMargins(0, 0, 0, 0);

    m_connected_devices = make_group_header(
        content, QStringLiteral("wg_connected_devices"), QStringLiteral("gridLayout_4"),
        m_lb_connected = make_header(nullptr, QStringLiteral("lb_connected"), QStringLiteral("CONNECTED DEVICES")),
        m_update_all =
            make_group_button(QStringLiteral("btn_update_all"), QStringLiteral(":/resource/graphic/icons/updates.png"),
                              QStringLiteral("Update All")));
    m_connected_content = make_widget(content, QStringLiteral("wg_connected_content"));

    m_available_top_space = make_widget(content, QStringLiteral("wg_available_device_top_space"));
    m_available_top_space->setFixedHeight(top_space_height);
    m_available_devices = make_group_header(
        content, QStringLiteral("wg_available_devices"), QStringLiteral("gridLayout_3"),
        m_lb_available =
            make_header(nullptr, QStringLiteral("lb_available_devices"), QStringLiteral("AVAILABLE DEVICES")),
        m_migrate_all = make_group_button(QStringLiteral("btn_migrate_all"),
                                          QStringLiteral(":/resource/graphic/icons/arrow-migrate.png"),
                                          QStringLiteral("Migrate All")));
    m_available_content = make_widget(content, QStringLiteral("wg_available_content"));

    m_disconnected_top_space = make_widget(content, QStringLiteral("wg_disconnected_device_top_space"));
    m_disconnected_top_space->setFixedHeight(top_space_height);
    m_lb_disconnected = make_header(content, QStringLiteral("lb_disconnected"), QStringLiteral("DISCONNECTED DEVICES"));
    m_disconnected_content = make_widget(content, QStringLiteral("wg_disconnected_content"));
    auto *bottom = make_widget(content, QStringLiteral("wg_bottom_space"));

    rows->addWidget(m_connected_devices, 0, 0, 1, 3);
    rows->addWidget(m_connected_content, 1, 0, 1, 3);
    rows->addWidget(m_available_top_space, 3, 0, 1, 3);
    rows->addWidget(m_available_devices, 4, 0, 1, 3);
    rows->addWidget(m_available_content, 5, 0, 1, 3);
    rows->addWidget(m_disconnected_top_space, 6, 0, 1, 3);
    rows->addWidget(m_lb_disconnected, 7, 0, 1, 3);
    rows->addWidget(m_disconnected_content, 8, 0, 1, 3);
    rows->addWidget(bottom, 9, 0, 1, 3);

    connect(m_update_all, &QPushButton::clicked, this, &device_mgr_settings_fm_c::on_btn_update_all_clicked);
    connect(m_migrate_all, &QPushButton::clicked, this, &device_mgr_settings_fm_c::on_btn_migrate_all_clicked);
}

void device_mgr_settings_fm_c::clear_cards()
{
    // A card may be running its menu or one of its slots: it goes once that is over.
    for (QMap<u16, module_panel_fm_c *> *cards : {&m_connected, &m_disconnected, &m_available}) {
        for (module_panel_fm_c *card : std::as_const(*cards)) {
            card->hide();
            if (QWidget *area = card->parentWidget(); area && area->layout())
                area->layout()->removeWidget(card);
            card->deleteLater();
        }
        cards->clear();
    }
}

device_card_plan plan_device_cards(module_mgr_i &modules)
{
    device_card_plan plan;
    QList<u16> excluded = not_devices;
    for (u16 type : modules.loaded_types()) {
        if (excluded.contains(type))
            continue;
        const u16 master = get_master_type(type);
        const auto same_family = [&](u16 other) { return get_master_type(other) == master; };
        if (std::none_of(plan.connected.begin(), plan.connected.end(), same_family) &&
            std::none_of(plan.available.begin(), plan.available.end(), same_family) && modules.find_module(type)) {
            device_module_i *module = modules.find_module(type);
            (module->module_state() == previous_suite_state ? plan.available : plan.connected).append(type);
            // Connected, so not listed again among the disconnected devices.
            excluded.append(type);
        }
    }
    // The installed families begin with the live modules' own types, which have their cards above:
    // only the rest are disconnected. The row is the list position.
    const QList<u16> installed = modules.available_types();
    for (int i = 0; i < installed.size(); ++i) {
        const u16 master = get_master_type(installed[i]);
        const bool listed = std::any_of(plan.disconnected.begin(), plan.disconnected.end(),
                                        [&](const auto &card) { return card.second == master; });
        if (!excluded.contains(master) && !listed)
            plan.disconnected.append({i, master});
    }
    return plan;
}

void device_mgr_settings_fm_c::rebuild_cards()
{
    clear_cards();
    auto *modules = service<module_mgr_i>();
    if (!modules)
        return;
    const device_card_plan plan = plan_device_cards(*modules);
    const auto add_cards = [this](const QList<QPair<int, u16>> &rows, QWidget *area,
                                  QMap<u16, module_panel_fm_c *> &cards, bool connected) {
        QGridLayout *grid = cards_grid(area);
        for (const auto &[row, type] : rows) {
            auto *card = new module_panel_fm_c(this, area);
            card->init(type, connected);
            grid->addWidget(card, row, 0);
            cards.insert(type, card);
        }
        if (!rows.isEmpty())
            area->setFixedHeight(group_height(int(rows.size())));
    };
    const auto in_rows = [](const QList<u16> &types) {
        QList<QPair<int, u16>> rows;
        for (u16 type : types)
            rows.append({int(rows.size()), type});
        return rows;
    };
    add_cards(in_rows(plan.connected), m_connected_content, m_connected, true);
    add_cards(in_rows(plan.available), m_available_content, m_available, true);
    add_cards(plan.disconnected, m_disconnected_content, m_disconnected, false);

    m_update_all->setVisible(!modules->missing_module_types().isEmpty());
    for (QWidget *widget :
         {static_cast<QWidget *>(m_migrate_all), m_available_content, m_available_top_space, m_available_devices})
        widget->setVisible(!plan.available.isEmpty());
    m_connected_content->setVisible(!plan.connected.isEmpty());
    // The group shows only with a card in it, and the settings window's bookmarks follow it.
    const bool disconnected = !plan.disconnected.isEmpty();
    for (QWidget *widget :
         {m_disconnected_top_space, static_cast<QWidget *>(m_lb_disconnected), m_disconnected_content})
        widget->setVisible(disconnected);
    // The settings window asks for the sections at once: the new state is in place before.
    const bool changed = m_rebuilt && disconnected != m_disconnected_shown;
    m_rebuilt = true;
    m_disconnected_shown = disconnected;
    if (changed && m_entry)
        m_entry->sections_changed();
}

void device_mgr_settings_fm_c::update_migration_visibility()
{
    if (!m_entry)
        return;
    const bool migratable = device_mgr_settings_c::has_migratable_module();
    m_available_content->setVisible(migratable);
    m_available_top_space->setVisible(migratable);
    m_available_devices->setVisible(migratable);
}

int device_mgr_settings_fm_c::section_position(int index) const
{
    const bool migratable = device_mgr_settings_c::has_migratable_module();
    if (index == 1 && migratable)
        return m_available_devices->y();
    if ((index == 2 && migratable) || (index == 1 && !migratable))
        return m_lb_disconnected->y();
    return m_connected_devices->y();
}

void device_mgr_settings_fm_c::show_transfer_overlay(u16 type)
{
    if (m_entry)
        m_entry->show_transfer_overlay(type);
}

void device_mgr_settings_fm_c::retranslate(u16)
{
    m_lb_connected->setText(get_translated_text(text_connected));
    m_lb_disconnected->setText(get_translated_text(text_disconnected));
    m_lb_available->setText(get_translated_text(text_available));
    m_update_all->setText(get_translated_text(text_update_all));
    m_migrate_all->setText(get_translated_text(text_migrate_all));
}

void device_mgr_settings_fm_c::relayout()
{
    const QFontMetrics metrics(m_update_all->font());
    m_update_all->setFixedWidth(metrics.horizontalAdvance(m_update_all->text()) + 70);
    m_migrate_all->setFixedWidth(metrics.horizontalAdvance(m_migrate_all->text()) + 70);
}

void device_mgr_settings_fm_c::restart_timer(int ms)
{
    m_timer->start(ms);
}

void device_mgr_settings_fm_c::on_device_connected(u16 type)
{
    if (!related_module_busy(type))
        restart_timer(connect_delay_ms);
}

void device_mgr_settings_fm_c::on_device_disconnected(u16 type)
{
    if (!related_module_busy(type))
        restart_timer(disconnect_delay_ms);
}

void device_mgr_settings_fm_c::on_module_unloaded(u16)
{
    restart_timer(unload_delay_ms);
}

void device_mgr_settings_fm_c::on_msg_notify(u32 msg_id, QByteArray)
{
    if (msg_id == MSG_MODULE_UNINSTALLED || msg_id == MSG_LEGACY_MONITOR_CONNECTION)
        rebuild_cards();
}

void device_mgr_settings_fm_c::on_btn_update_all_clicked()
{
    post_message(MSG_SHOW_MAIN_WINDOW);
}

void device_mgr_settings_fm_c::on_btn_migrate_all_clicked()
{
    if (m_entry)
        m_entry->show_migration_overlay();
}
