// The card's menu: the connected device's module commands and the hand-over to the previous
// suite, or the uninstall entry of a device that is not connected.
#include "settings/device_manager/device_mgr_settings_fm.h"
#include "settings/device_manager/device_uninstall.h"
#include "settings/device_manager/module_panel_base_fm.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/processes.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "widgets/forms/zorvik_context_menu.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr u32 text_uninstall = 256;
constexpr u32 text_transfer = 277;
const char *const action_id = "ID";
// The previous suite's monitor program, found by its name wherever it runs from.
const QString previous_monitor = QStringLiteral("ZORVIK_Orvex_Monitor");

} // namespace

void module_panel_base_fm_c::clear_menu()
{
    // An action may be the one whose signal is running: it goes once that is over.
    const QList<QAction *> actions = m_menu->actions();
    m_menu->clear();
    for (QAction *action : actions)
        action->deleteLater();
}

QAction *module_panel_base_fm_c::add_menu_action(const QString &text, const QString &icon, int id,
                                                 void (module_panel_base_fm_c::*slot)())
{
    auto *action = new QAction(text, this);
    action->setProperty(action_id, id);
    action->setIcon(QIcon(icon));
    connect(action, &QAction::triggered, this, slot);
    m_menu->addAction(action);
    return action;
}

void module_panel_base_fm_c::build_uninstall_menu()
{
    clear_menu();
    add_menu_action(get_translated_text(text_uninstall), QStringLiteral("://resource/graphic/icons/trash.png"), 0,
                    &module_panel_base_fm_c::uninstall_clicked);
}

void module_panel_base_fm_c::build_module_menu()
{
    clear_menu();
    auto *ui = query<module_ui_i>(module());
    if (!ui)
        return;
    QList<module_menu_entry> entries;
    ui->menu_entries(entries);
    for (const module_menu_entry &entry : std::as_const(entries))
        add_menu_action(entry.text, entry.icon_path, entry.id, &module_panel_base_fm_c::menu_action_clicked);
    if (transfer_possible())
        add_menu_action(get_translated_text(text_transfer), QStringLiteral("://resource/graphic/icons/arrow-swap.png"),
                        0, &module_panel_base_fm_c::connect_to_orvex_clicked);
}

bool module_panel_base_fm_c::transfer_possible() const
{
    if (!can_uninstall_type(m_type))
        return false;
    QList<quint16> migration;
    if (!read_settings_u16_list(find_file(setting_dir(), QStringLiteral("ORVEX.ini")), QStringLiteral("Migration"),
                                migration) ||
        !migration.contains(m_type))
        return false;
    const QString folder = find_previous_suite_folder();
    if (folder.isEmpty())
        return false;
    const QString device_folder =
        QString(folder + QStringLiteral("data/") + get_product_label(m_type)).replace(u'\\', u'/');
    if (!QFileInfo(device_folder).isDir())
        return false;
    return is_process_named_running(previous_monitor);
}

QString module_panel_base_fm_c::find_previous_suite_folder()
{
    return previous_suite_dir();
}

void module_panel_base_fm_c::menu_action_clicked()
{
    if (!query<module_ui_i>(module()))
        return;
    auto *action = qobject_cast<QAction *>(sender());
    if (!action) {
        qDebug("action_clicked");
        return;
    }
    post_message_value(action->property(action_id).toInt(), qint16(m_type));
}

void module_panel_base_fm_c::uninstall_clicked()
{
    const u16 type = m_type;
    const QString name = get_display_name(type, 0);
    log_line(QStringLiteral("Prepare to uninstall %1...").arg(name));
    auto *usage = query<generic_usage_i>(service<module_mgr_i>());
    if (!usage)
        return;
    const auto folders_of = [](u16 related) {
        return device_type_folders{get_module_dir(related), get_data_dir(related), get_install_dir(related)};
    };
    const auto is_loaded = [usage](u16 related) {
        QByteArray unused;
        return usage->get(QStringLiteral("IsDllLoaded_%1").arg(related), unused);
    };
    uninstall_device_types(name, get_related_types(type), folders_of, is_loaded, default_uninstall_bounds());
    log_line(QStringLiteral("Uninstall %1 finish.").arg(name));
    // The page rebuilds its cards on this message, this one among them: nothing of the card is
    // touched after it.
    post_message_value(MSG_MODULE_UNINSTALLED, qint16(type));
}

void module_panel_base_fm_c::connect_to_orvex_clicked()
{
    if (m_page)
        m_page->show_transfer_overlay(m_type);
}
