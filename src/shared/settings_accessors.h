#pragma once
// The product database through the settings tool. Each call walks the look-up chain again and
// answers 0, an empty text or list, or false when a link is missing.
#include "shared/services.h"

settings_tool_i *get_settings_tool();

u16 get_product_kind(u16 vid, u16 pid);
u16 get_device_category(u16 type);
QString get_device_name(u16 type);
QString get_type_name(u16 type);
QString get_panel_info(u16 type);
QStringList get_image_list(u16 type);
u16 get_master_type(u16 type);
u16 get_type_vid(u16 type);
u16 get_type_pid(u16 type);
u16 get_master_vid(u16 type);
u16 get_master_pid(u16 type);
QString get_display_name(u16 type, u8 variant = 0);
bool can_uninstall_type(u16 type);
QString get_product_label(u16 type);
u16 get_product_type(u16 vid, u16 pid);
u16 get_alternate_type(u16 vid, u16 pid);
u16 get_type_by_name(const QString &name);
QString get_dll_version(u16 type);
QString get_data_dir(u16 type);
QString get_module_file_name(u16 type);
QString get_fw_version(u16 type);
QString get_module_dir(u16 type);
QString get_images_version(u16 type);
QString get_install_dir(u16 type);
QList<u16> get_related_types(u16 type);
QList<u16> get_supported_vids();
QList<u16> get_all_types();
QString get_faq_list_language(u16 language);
QString get_faq_file_language(u16 language);
QString get_faq_product_name(u16 type);
QString get_product_name(u16 type);

/// The attribute bytes of "<type>_<name>_Attribute"; false, `out` untouched, when absent.
bool get_device_attribute(u16 type, const QString &name, QByteArray &out);
/// The support name attribute, else the display name of variant 0.
QString get_support_name(u16 type);
/// Whether the type is driven through another device: its slave attribute holds "1".
bool is_slave_device(u16 type);
