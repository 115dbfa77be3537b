#include "shared/kernel_access.h"
#include "shared/device_interfaces.h"
#include "shared/framework.h"
#include "shared/settings_interfaces.h"

#include <QDataStream>

namespace {
comp_creator_i *g_comp_creator = nullptr;
}

comp_creator_i *comp_creator()
{
    return g_comp_creator;
}

void set_comp_creator(comp_creator_i *factory)
{
    g_comp_creator = factory;
}

QString get_translated_text(u32 text_id)
{
    auto *translator = service<translator_mgr_i>();
    return translator ? translator->text(text_id) : QString();
}

void post_message(u32 msg_id, QByteArray payload)
{
    if (auto *center = service<message_center_i>())
        center->post(msg_id, std::move(payload));
}

void post_message_value(u32 msg_id, qint16 value)
{
    post_message(msg_id, make_payload(value));
}

bool get_general_setting_flag(const QString &key)
{
    auto *settings = service<general_settings_mgr_i>();
    if (!settings)
        return false;
    for (int i = 0; i < settings->page_count(); ++i) {
        general_settings_i *page = settings->page_at(i);
        if (!page || page->get_page_id() != 0)
            continue;
        auto *usage = query<generic_usage_i>(page);
        QByteArray bytes;
        if (!usage || !usage->get(key, bytes))
            return false;
        QDataStream stream(bytes);
        bool value = false;
        stream >> value;
        return value;
    }
    return false;
}

device_module_i *find_module_by_type(u16 type)
{
    auto *modules = service<module_mgr_i>();
    return modules ? modules->find_module(type) : nullptr;
}

void subscribe_messages(msg_observer_i *observer, std::initializer_list<u32> ids)
{
    if (auto *center = service<message_center_i>())
        for (u32 id : ids)
            center->subscribe(id, observer);
}

void unsubscribe_messages(msg_observer_i *observer)
{
    if (auto *center = service<message_center_i>())
        center->unsubscribe(observer);
}
