#pragma once
// A host for the device manager's code: a message centre that delivers on the event loop, a
// module manager with modules that the test plugs, an update client that the test steers and a
// product database whose families and folders the test sets.
#include "rig/empty_comp_creator.h"
#include "rig/files.h"
#include "rig/product_database.h"
#include "rig/queued_message_center.h"
#include "rig/windowless_kernel.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_interfaces.h"
#include "shared/listener_list.h"
#include "shared/services.h"
#include "shared/settings_interfaces.h"
#include "shared/update_interfaces.h"

#include <QDataStream>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <map>
#include <memory>

/// A device module with the card's and pop-up's information.
class test_module : public device_module_i, public module_ui_i, public generic_usage_i {
public:
    explicit test_module(u16 type) : m_type(type) {}
    void *query_interface(const iid &asked) override
    {
        return answer_query<device_module_i, module_ui_i, generic_usage_i>(this, asked);
    }
    void release() override {}
    void name(QString &out) override { out = QString::number(m_type); }
    u16 type() override { return m_type; }
    u16 module_state() override { return state; }
    profile_mgr_owner_i *profile_owner() override { return nullptr; }
    void init(orvex_kernel_i *) override {}
    void show(QWidget *, u16) override {}
    void select_bookmark(u16) override {}
    void hide() override { ++hides; }
    QWidget *tile() override { return nullptr; }
    void bookmarks(QList<module_bookmark> &) override {}
    void start_update() override { ++updates; }

    void connection_name(QString &out) override { out = connection; }
    int connection_kind() override { return kind; }
    bool has_battery() override { return battery; }
    int battery_level() override { return level; }
    bool is_charging() override { return charging; }
    void info_rows(QList<module_info_row> &out) override { out = rows; }
    void menu_entries(QList<module_menu_entry> &out) override { out = entries; }

    bool get(QString key, QByteArray &out) override
    {
        if (key != QStringLiteral("ModuleStatusImage"))
            return false;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << images;
        return true;
    }
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    u16 m_type;
    u16 state = 0;
    int updates = 0;
    int hides = 0;
    QString connection = QStringLiteral("USB");
    int kind = 0;
    bool battery = true;
    int level = 80;
    bool charging = false;
    QList<module_info_row> rows;
    QList<module_menu_entry> entries;
    QMap<qint16, QString> images;
};

class test_modules : public module_mgr_i, public listener_mgr_i, public generic_usage_i {
public:
    void *query_interface(const iid &asked) override
    {
        return answer_query<module_mgr_i, listener_mgr_i, generic_usage_i>(this, asked);
    }
    void release() override {}
    void init() override {}
    void load_module(u16) override {}
    void unload_module(u16) override {}
    void set_define_value(u16, u16) override {}
    void remove_define_value(u16) override {}
    u16 module_count() override { return u16(modules.size()); }
    device_module_i *module_at(u16 index) override { return std::next(modules.begin(), index)->second.get(); }
    device_module_i *find_module(u16 type) override
    {
        auto found = modules.find(type);
        return found == modules.end() ? nullptr : found->second.get();
    }
    device_module_i *active_module() override { return nullptr; }
    dravel_coordinator_i *dravel_coordinator() override { return nullptr; }
    QList<u16> available_types() override { return installed; }
    QList<u16> loaded_types() override { return loaded.isEmpty() ? QList<u16>(modules_in_order()) : loaded; }
    QList<u16> missing_module_types() override { return missing; }
    void set_active_module(device_module_i *) override {}
    void set_active_type(u16) override {}

    void add_listener(listener_i *listener) override { listeners.add(listener); }
    void remove_listener(listener_i *listener) override { listeners.remove(listener); }

    bool get(QString key, QByteArray &out) override
    {
        if (key == QStringLiteral("Orvex1LegacyDevices")) {
            QDataStream stream(&out, QIODevice::WriteOnly);
            stream << qint32(legacy.size());
            for (quint32 value : std::as_const(legacy))
                stream << value;
            return true;
        }
        return key.startsWith(QStringLiteral("IsDllLoaded_")) && libraries_loaded.contains(key.mid(12).toUShort());
    }
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    test_module &plug(u16 type)
    {
        modules[type] = std::make_unique<test_module>(type);
        return *modules[type];
    }
    QList<u16> modules_in_order() const
    {
        QList<u16> types;
        for (const auto &entry : modules)
            types.append(entry.first);
        return types;
    }
    template <class L, class F>
    void tell(F &&call)
    {
        listeners.notify([&](listener_i *listener) {
            if (auto *heard = query<L>(listener))
                call(heard);
        });
    }

    std::map<u16, std::unique_ptr<test_module>> modules;
    QList<u16> loaded;
    QList<u16> installed;
    QList<u16> missing;
    QList<u16> libraries_loaded;
    /// The previous generation's devices, vendor id << 16 | product id.
    QList<quint32> legacy;
    listener_list<listener_i> listeners;
};

class test_updater : public auto_updater_i, public listener_mgr_i {
public:
    void *query_interface(const iid &asked) override
    {
        return answer_query<auto_updater_i, listener_mgr_i>(this, asked);
    }
    void release() override {}
    void search_update(bool) override {}
    void start_download() override
    {
        ++downloads;
        downloading = true;
    }
    bool start_update() override { return ++installs > 0; }
    bool has_update() override { return found; }
    bool is_downloading() override { return downloading; }
    bool is_searching() override { return false; }
    bool check_packages() override { return ready; }
    void cancel_download() override { ++cancels; }
    QDateTime last_search_time() override { return {}; }
    void add_listener(listener_i *listener) override { listeners.add(listener); }
    void remove_listener(listener_i *listener) override { listeners.remove(listener); }

    template <class F>
    void tell(F &&call)
    {
        listeners.notify([&](listener_i *listener) {
            if (auto *heard = query<auto_updater_listener_i>(listener))
                call(heard);
        });
    }

    bool found = false;
    bool downloading = false;
    bool ready = false;
    int downloads = 0;
    int installs = 0;
    int cancels = 0;
    listener_list<listener_i> listeners;
};

/// Families, names, folders and versions by type.
class test_products : public rig::product_database {
public:
    QStringList image_list(u16 type) override { return names.value(type); }
    u16 master_type(u16 type) override { return masters.value(type, type); }
    QList<u16> related_types(u16 type) override { return related.value(type, {type}); }
    QString display_name(u16 type, u8) override { return names.value(type).value(0); }
    QString type_name(u16 type) override { return QStringLiteral("T%1").arg(type); }
    QString module_dir(u16 type) override { return firmware.value(type); }
    QString data_dir(u16 type) override { return library.value(type); }
    QString install_dir(u16 type) override { return metadata.value(type); }
    QString dll_version(u16 type) override { return versions.value(type, QStringLiteral("1.0.0.0")); }
    QString images_version(u16 type) override { return versions.value(type, QStringLiteral("1.0.0.0")); }
    QString fw_version(u16 type) override { return versions.value(type, QStringLiteral("1.0.0.0")); }
    u16 type_vid(u16 type) override { return 0x3a10; }
    u16 type_pid(u16 type) override { return type; }
    bool can_uninstall(u16) override { return uninstallable; }

    QMap<u16, QStringList> names;
    QMap<u16, u16> masters;
    QMap<u16, QList<u16>> related;
    QMap<u16, QString> firmware, library, metadata, versions;
    bool uninstallable = false;
};

class device_host final : public QObject,
                          public rig::windowless_kernel,
                          public message_center_owner_i,
                          public module_mgr_owner_i,
                          public auto_updater_owner_i,
                          public settings_tool_owner_i,
                          public translator_mgr_owner_i,
                          public rig::queued_message_center,
                          public translator_mgr_i {
public:
    device_host() : m_factory(static_cast<orvex_kernel_i *>(this)) {}

    void *query_interface(const iid &asked) override
    {
        if (asked == interface_i::id)
            return static_cast<interface_i *>(static_cast<orvex_kernel_i *>(this));
        if (asked == auto_updater_owner_i::id)
            return with_updater ? static_cast<auto_updater_owner_i *>(this) : nullptr;
        return answer_query<orvex_kernel_i, message_center_owner_i, module_mgr_owner_i, settings_tool_owner_i,
                            translator_mgr_owner_i>(this, asked);
    }
    void release() override {}

    orvex_overlay_i *overlay_host(bool) override { return overlays; }

    message_center_i *message_center() override { return this; }
    module_mgr_i *module_mgr() override { return &modules; }
    auto_updater_i *auto_updater() override { return &updater; }
    settings_tool_i *settings_tool() override { return &products; }
    translator_mgr_i *translator_mgr() override { return this; }

    // translator_mgr_i: the English texts.
    QString translate(QString source) override { return source; }
    QString text(u32 text_id) override { return m_texts.value(QString::number(text_id)).toString(); }

    test_modules modules;
    test_updater updater;
    test_products products;
    bool with_updater = true;
    /// The overlay host that overlays find; none by default.
    orvex_overlay_i *overlays = nullptr;

private:
    rig::empty_comp_creator m_factory;
    QJsonObject m_texts = rig::english_texts();
};

/// A settings window manager that counts its section refreshes and, as the settings window does,
/// asks the shown page for its sections at each.
class test_settings_mgr : public general_settings_mgr_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<general_settings_mgr_i>(this, asked); }
    void release() override {}
    int page_count() override { return 0; }
    general_settings_i *page_at(int) override { return nullptr; }
    general_settings_i *find_page(unsigned) override { return nullptr; }
    void show_settings(unsigned) override {}
    void refresh_sections() override
    {
        ++refreshes;
        if (shown)
            section_counts.append(shown->get_section_count());
    }
    void close_window() override {}
    int refreshes = 0;
    general_settings_i *shown = nullptr;
    QList<int> section_counts;
};
