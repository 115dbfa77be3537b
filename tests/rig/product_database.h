#pragma once
// A product database whose device categories and product types the test sets; every other
// question has the answer of an empty database.
#include "shared/services.h"

#include <QMap>

namespace rig {

class product_database : public settings_tool_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<settings_tool_i>(this, asked); }
    void release() override {}
    void init() override {}
    u16 device_category(u16 type) override { return categories.value(type); }
    u16 product_type(u16 vid, u16 pid) override { return types.value(quint32(vid) << 16 | pid); }
    u16 product_kind(u16, u16) override { return 0; }
    QString device_name(u16) override { return {}; }
    QString type_name(u16) override { return {}; }
    QString panel_info(u16) override { return {}; }
    QStringList image_list(u16 type) override { return names.value(type); }
    u16 master_type(u16 type) override { return type; }
    u16 type_vid(u16) override { return 0; }
    u16 type_pid(u16) override { return 0; }
    u16 master_vid(u16) override { return 0; }
    u16 master_pid(u16) override { return 0; }
    QString display_name(u16, u8) override { return {}; }
    bool offline_listed(u16) override { return false; }
    bool can_uninstall(u16) override { return false; }
    QString product_label(u16) override { return {}; }
    u16 alternate_type(u16, u16) override { return 0; }
    u16 type_by_name(QString) override { return 0; }
    QString dll_version(u16) override { return {}; }
    QString data_dir(u16) override { return {}; }
    QString module_file_name(u16) override { return {}; }
    QString fw_version(u16) override { return {}; }
    QString module_dir(u16) override { return {}; }
    QString images_version(u16) override { return {}; }
    QString install_dir(u16) override { return {}; }
    QList<u16> related_types(u16) override { return {}; }
    QList<u16> supported_vids() override { return {}; }
    QList<u16> all_types() override { return {}; }
    QString faq_list_language(u16) override { return {}; }
    QString faq_file_language(u16) override { return {}; }
    QString faq_product_name(u16) override { return {}; }
    QString product_name(u16) override { return {}; }

    /// Device categories by product type.
    QMap<u16, u16> categories;
    /// Product types by vendor id (high half) and product id.
    QMap<quint32, u16> types;
    /// The lines of each product's name by product type.
    QMap<u16, QStringList> names;
};

}
