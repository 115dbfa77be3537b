#include "macros/manager/library_menu_groups.h"

#include "shared/macro_interfaces.h"
#include "shared/services.h"

macro_mgr_i *find_macro_mgr()
{
    auto *plugins = service<plugin_mgr_i>();
    return query<macro_mgr_i>(plugins ? plugins->plugin(PLUGIN_ID_MACRO_MGR) : nullptr);
}

QList<macro_menu_group> plugin_macro_menu_groups()
{
    macro_mgr_i *macros = find_macro_mgr();
    QList<macro_menu_group> groups;
    if (!macros)
        return groups;
    for (const QString &name : macros->get_group_names()) {
        macro_menu_group group{name, {}};
        for (macro_i *macro : macros->get_group_members(name))
            group.macros.append({macro->name(), macro->macro_id()});
        groups.append(std::move(group));
    }
    return groups;
}
