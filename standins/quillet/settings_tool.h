#pragma once
#include "shared/services.h"

#include <QHash>
#include <QReadWriteLock>

/// The product database: products from "Data/products.json" in the application folder, versions
/// from the version files of the installed folders ("0" for what is not installed). Safe to call
/// from any thread; `init` reads the file again.
class settings_tool_c final : public settings_tool_i, public generic_usage_i {
public:
    struct product {
        u16 type = 0, vid = 0, pid = 0, master = 0, kind = 0, category = 0;
        QString name, device_name, panel_info, label, module_file, folder, faq_name, product_name;
        QStringList display, image_list;
        bool can_uninstall = false, offline = false;
        QList<u16> related;
        QList<QPair<u16, u16>> alternates;
        QHash<QString, QByteArray> attributes;
    };

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    void init() override;
    u16 product_kind(u16 vid, u16 pid) override;
    u16 device_category(u16 type) override { return field(type, &product::category); }
    QString device_name(u16 type) override { return field(type, &product::device_name); }
    QString type_name(u16 type) override { return field(type, &product::name); }
    QString panel_info(u16 type) override { return field(type, &product::panel_info); }
    QStringList image_list(u16 type) override { return field(type, &product::image_list); }
    u16 master_type(u16 type) override { return field(type, &product::master); }
    u16 type_vid(u16 type) override { return field(type, &product::vid); }
    u16 type_pid(u16 type) override { return field(type, &product::pid); }
    u16 master_vid(u16 type) override { return type_vid(master_type(type)); }
    u16 master_pid(u16 type) override { return type_pid(master_type(type)); }
    QString display_name(u16 type, u8 variant) override;
    bool offline_listed(u16 type) override { return field(type, &product::offline); }
    bool can_uninstall(u16 type) override { return field(type, &product::can_uninstall); }
    QString product_label(u16 type) override { return field(type, &product::label); }
    u16 product_type(u16 vid, u16 pid) override;
    u16 alternate_type(u16 vid, u16 pid) override;
    u16 type_by_name(QString name) override;
    QString dll_version(u16 type) override { return version_in(data_dir(type)); }
    QString data_dir(u16 type) override { return folder_of(type, "Devices"); }
    QString module_file_name(u16 type) override { return field(type, &product::module_file); }
    QString fw_version(u16 type) override { return version_in(module_dir(type)); }
    QString module_dir(u16 type) override { return folder_of(type, "Firmware"); }
    QString images_version(u16 type) override { return version_in(install_dir(type)); }
    QString install_dir(u16 type) override { return folder_of(type, "Images"); }
    QList<u16> related_types(u16 type) override { return field(type, &product::related); }
    QList<u16> supported_vids() override;
    QList<u16> all_types() override;
    QString faq_list_language(u16 language) override;
    QString faq_file_language(u16 language) override;
    QString faq_product_name(u16 type) override { return field(type, &product::faq_name); }
    QString product_name(u16 type) override { return field(type, &product::product_name); }

    bool get(QString key, QByteArray &out) override;
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

private:
    template <class T>
    T field(u16 type, T product::*member)
    {
        QReadLocker locker(&m_lock);
        const auto found = m_products.constFind(type);
        return found == m_products.constEnd() ? T() : (*found).*member;
    }
    QString folder_of(u16 type, const char *area);
    static QString version_in(const QString &folder);

    QReadWriteLock m_lock;
    QHash<u16, product> m_products;
    QList<u16> m_order;
    /// The maker's vendor ids as the list names them, whether or not a product of each is
    /// listed, then those of the products not named there.
    QList<u16> m_vendors;
};
