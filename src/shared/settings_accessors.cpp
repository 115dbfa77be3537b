#include "shared/settings_accessors.h"

#include <QDataStream>

namespace {

template <class R, class... P, class... A>
R ask(R fallback, R (settings_tool_i::*operation)(P...), A &&...args)
{
    auto *tool = get_settings_tool();
    return tool ? (tool->*operation)(std::forward<A>(args)...) : fallback;
}

QString attribute_string(u16 type, const QString &name, bool &found)
{
    QByteArray bytes;
    found = get_device_attribute(type, name, bytes);
    QString text;
    if (found) {
        QDataStream stream(bytes);
        stream >> text;
    }
    return text;
}

} // namespace

settings_tool_i *get_settings_tool()
{
    return service<settings_tool_i>();
}

u16 get_product_kind(u16 vid, u16 pid)
{
    return ask<u16>(0, &settings_tool_i::product_kind, vid, pid);
}
u16 get_device_category(u16 type)
{
    return ask<u16>(0, &settings_tool_i::device_category, type);
}
QString get_device_name(u16 type)
{
    return ask<QString>({}, &settings_tool_i::device_name, type);
}
QString get_type_name(u16 type)
{
    return ask<QString>({}, &settings_tool_i::type_name, type);
}
QString get_panel_info(u16 type)
{
    return ask<QString>({}, &settings_tool_i::panel_info, type);
}
QStringList get_image_list(u16 type)
{
    return ask<QStringList>({}, &settings_tool_i::image_list, type);
}
u16 get_master_type(u16 type)
{
    return ask<u16>(0, &settings_tool_i::master_type, type);
}
u16 get_type_vid(u16 type)
{
    return ask<u16>(0, &settings_tool_i::type_vid, type);
}
u16 get_type_pid(u16 type)
{
    return ask<u16>(0, &settings_tool_i::type_pid, type);
}
u16 get_master_vid(u16 type)
{
    return ask<u16>(0, &settings_tool_i::master_vid, type);
}
u16 get_master_pid(u16 type)
{
    return ask<u16>(0, &settings_tool_i::master_pid, type);
}
QString get_display_name(u16 type, u8 variant)
{
    return ask<QString>({}, &settings_tool_i::display_name, type, variant);
}
bool can_uninstall_type(u16 type)
{
    return ask<bool>(false, &settings_tool_i::can_uninstall, type);
}
QString get_product_label(u16 type)
{
    return ask<QString>({}, &settings_tool_i::product_label, type);
}
u16 get_product_type(u16 vid, u16 pid)
{
    return ask<u16>(0, &settings_tool_i::product_type, vid, pid);
}
u16 get_alternate_type(u16 vid, u16 pid)
{
    return ask<u16>(0, &settings_tool_i::alternate_type, vid, pid);
}
u16 get_type_by_name(const QString &name)
{
    return ask<u16>(0, &settings_tool_i::type_by_name, name);
}
QString get_dll_version(u16 type)
{
    return ask<QString>({}, &settings_tool_i::dll_version, type);
}
QString get_data_dir(u16 type)
{
    return ask<QString>({}, &settings_tool_i::data_dir, type);
}
QString get_module_file_name(u16 type)
{
    return ask<QString>({}, &settings_tool_i::module_file_name, type);
}
QString get_fw_version(u16 type)
{
    return ask<QString>({}, &settings_tool_i::fw_version, type);
}
QString get_module_dir(u16 type)
{
    return ask<QString>({}, &settings_tool_i::module_dir, type);
}
QString get_images_version(u16 type)
{
    return ask<QString>({}, &settings_tool_i::images_version, type);
}
QString get_install_dir(u16 type)
{
    return ask<QString>({}, &settings_tool_i::install_dir, type);
}
QList<u16> get_related_types(u16 type)
{
    return ask<QList<u16>>({}, &settings_tool_i::related_types, type);
}
QList<u16> get_supported_vids()
{
    return ask<QList<u16>>({}, &settings_tool_i::supported_vids);
}
QList<u16> get_all_types()
{
    return ask<QList<u16>>({}, &settings_tool_i::all_types);
}
QString get_faq_list_language(u16 language)
{
    return ask<QString>({}, &settings_tool_i::faq_list_language, language);
}
QString get_faq_file_language(u16 language)
{
    return ask<QString>({}, &settings_tool_i::faq_file_language, language);
}
QString get_faq_product_name(u16 type)
{
    return ask<QString>({}, &settings_tool_i::faq_product_name, type);
}
QString get_product_name(u16 type)
{
    return ask<QString>({}, &settings_tool_i::product_name, type);
}

bool get_device_attribute(u16 type, const QString &name, QByteArray &out)
{
    auto *usage = query<generic_usage_i>(get_settings_tool());
    return usage && usage->get(QStringLiteral("%1_%2_Attribute").arg(type).arg(name), out);
}

QString get_support_name(u16 type)
{
    if (!query<generic_usage_i>(get_settings_tool()))
        return {};
    bool found = false;
    QString name = attribute_string(type, QStringLiteral("SupportName"), found);
    return found ? name : get_display_name(type, 0);
}

bool is_slave_device(u16 type)
{
    bool found = false;
    return attribute_string(type, QStringLiteral("Slave"), found) == u"1" && found;
}
