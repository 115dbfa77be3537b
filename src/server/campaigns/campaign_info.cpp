#include "server/campaigns/campaign_info.h"

#include "server/common/cache_file.h"
#include "shared/paths.h"

#include <QFile>
#include <QJsonArray>

namespace {

const std::array<QString, campaign_template::module_count> server_module_names = {
    QStringLiteral("Teaser"), QStringLiteral("Title"), QStringLiteral("Link"), QStringLiteral("Text"),
    QStringLiteral("Image")};
const std::array<QString, campaign_template::module_count> cache_module_names = {
    QStringLiteral("teaser"), QStringLiteral("title"), QStringLiteral("link"), QStringLiteral("text"),
    QStringLiteral("image")};

QString text_of(const QJsonObject &object, const QString &name)
{
    return object.value(name).toString();
}

QDateTime time_of(const QJsonValue &value)
{
    const QString text = value.toString();
    return text.isEmpty() ? QDateTime() : QDateTime::fromString(text, Qt::ISODateWithMs);
}

QString time_text(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODate) : QString();
}

QJsonValue variant_json(const QVariant &value)
{
    return value.isValid() ? QJsonValue::fromVariant(value) : QJsonValue();
}

campaign_images images_from(const QJsonObject &object, const std::array<QString, 4> &names)
{
    return {text_of(object, names[0]), text_of(object, names[1]), text_of(object, names[2]), text_of(object, names[3])};
}

const std::array<QString, 4> server_image_names = {QStringLiteral("Original"), QStringLiteral("Big"),
                                                   QStringLiteral("Medium"), QStringLiteral("Small")};
const std::array<QString, 4> cache_image_names = {QStringLiteral("original_s"), QStringLiteral("big_s"),
                                                  QStringLiteral("medium_s"), QStringLiteral("small_s")};

QJsonObject images_json(const campaign_images &images)
{
    return {{cache_image_names[0], images.original_s},
            {cache_image_names[1], images.big_s},
            {cache_image_names[2], images.medium_s},
            {cache_image_names[3], images.small_s}};
}

QStringList texts_of(const QJsonArray &array)
{
    QStringList texts;
    for (const QJsonValue value : array)
        texts.append(value.toString());
    return texts;
}

campaign_hardware hardware_from_server(const QJsonObject &object)
{
    campaign_hardware hardware;
    hardware.name = text_of(object, QStringLiteral("Name"));
    hardware.company = text_of(object, QStringLiteral("Company"));
    hardware.vid = text_of(object, QStringLiteral("Vid"));
    hardware.product_group = text_of(object, QStringLiteral("productGroup"));
    hardware.image = images_from(object.value(QStringLiteral("Image")).toObject(), server_image_names);
    hardware.isolated_image = images_from(object.value(QStringLiteral("isolatedImage")).toObject(), server_image_names);
    hardware.pids = texts_of(object.value(QStringLiteral("PIDs")).toArray());
    return hardware;
}

campaign_template template_from_server(const QJsonObject &object)
{
    campaign_template result;
    result.id = text_of(object, QStringLiteral("Id"));
    const QJsonValue number = object.value(QStringLiteral("Template"));
    result.template_number = number.isDouble() ? number.toInt() : 0;
    const QJsonObject modules = object.value(QStringLiteral("Modules")).toObject();
    for (int i = 0; i < campaign_template::module_count; ++i) {
        const QJsonObject module = modules.value(server_module_names[i]).toObject();
        result.modules[i] = {json_value_to_variant(module, QStringLiteral("Settings")),
                             json_value_to_variant(module, QStringLiteral("Data"))};
    }
    return result;
}

campaign_info campaign_from_server(const QJsonObject &object)
{
    campaign_info campaign;
    // Read through the variant map, so that a number and a string of a decimal integer both work.
    campaign.id = object.toVariantMap().value(QStringLiteral("Id")).toInt();
    campaign.start_time = time_of(object.value(QStringLiteral("Start")));
    campaign.end_time = time_of(object.value(QStringLiteral("End")));
    const QJsonValue trigger = object.value(QStringLiteral("Trigger"));
    if (trigger.isObject()) {
        campaign.trigger_settings = json_value_to_variant(trigger.toObject(), QStringLiteral("Settings"));
        campaign.trigger_data = json_value_to_variant(trigger.toObject(), QStringLiteral("Data"));
    }
    for (const QJsonValue hardware : object.value(QStringLiteral("Hardware")).toArray())
        campaign.hardware.append(hardware_from_server(hardware.toObject()));
    campaign.template_info = template_from_server(object.value(QStringLiteral("Template")).toObject());
    return campaign;
}

QJsonObject hardware_to_cache(const campaign_hardware &hardware)
{
    return {{QStringLiteral("name"), hardware.name},
            {QStringLiteral("company"), hardware.company},
            {QStringLiteral("vid"), hardware.vid},
            {QStringLiteral("product_group"), hardware.product_group},
            {QStringLiteral("image"), images_json(hardware.image)},
            {QStringLiteral("isolated_image"), images_json(hardware.isolated_image)},
            {QStringLiteral("pids"), QJsonArray::fromStringList(hardware.pids)}};
}

campaign_hardware hardware_from_cache(const QJsonObject &object)
{
    campaign_hardware hardware;
    hardware.name = text_of(object, QStringLiteral("name"));
    hardware.company = text_of(object, QStringLiteral("company"));
    hardware.vid = text_of(object, QStringLiteral("vid"));
    hardware.product_group = text_of(object, QStringLiteral("product_group"));
    if (const QJsonValue image = object.value(QStringLiteral("image")); image.isObject())
        hardware.image = images_from(image.toObject(), cache_image_names);
    if (const QJsonValue image = object.value(QStringLiteral("isolated_image")); image.isObject())
        hardware.isolated_image = images_from(image.toObject(), cache_image_names);
    if (const QJsonValue pids = object.value(QStringLiteral("pids")); pids.isArray())
        hardware.pids = texts_of(pids.toArray());
    return hardware;
}

} // namespace

QVariant json_value_to_variant(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    if (value.isNull() || value.isUndefined())
        return {};
    return value.toVariant();
}

QList<campaign_info> parse_campaigns_json(const QJsonDocument &document)
{
    QList<campaign_info> campaigns;
    if (!document.isArray())
        return campaigns;
    for (const QJsonValue value : document.array())
        if (value.isObject())
            campaigns.append(campaign_from_server(value.toObject()));
    return campaigns;
}

QString module_data_text(const campaign_module &module, const QString &field)
{
    if (module.data.typeId() == QMetaType::QString)
        return module.data.toString();
    if (module.data.typeId() != QMetaType::QVariantMap)
        return {};
    const QJsonObject object = QJsonObject::fromVariantMap(module.data.toMap());
    static const QStringList fields = {QStringLiteral("Name"), QStringLiteral("Url"),  QStringLiteral("File"),
                                       QStringLiteral("Hash"), QStringLiteral("Size"), QStringLiteral("Timestamp")};
    return fields.contains(field) ? text_of(object, field) : QString();
}

qint32 module_setting_value(const campaign_module &module, const QString &field)
{
    if (module.settings.typeId() != QMetaType::QVariantMap)
        return 1;
    if (field != QLatin1String("Size") && field != QLatin1String("Position"))
        return 1;
    const QJsonValue value = QJsonObject::fromVariantMap(module.settings.toMap()).value(field);
    return value.isString() ? value.toString().toInt() : 0;
}

QJsonObject campaign_to_cache_json(const campaign_info &campaign)
{
    QJsonArray hardware;
    for (const campaign_hardware &entry : campaign.hardware)
        hardware.append(hardware_to_cache(entry));
    QJsonObject modules;
    for (int i = 0; i < campaign_template::module_count; ++i) {
        modules.insert(cache_module_names[i] + QStringLiteral("_settings"),
                       variant_json(campaign.template_info.modules[i].settings));
        modules.insert(cache_module_names[i] + QStringLiteral("_data"),
                       variant_json(campaign.template_info.modules[i].data));
    }
    return {{QStringLiteral("id"), campaign.id},
            {QStringLiteral("start_time"), time_text(campaign.start_time)},
            {QStringLiteral("end_time"), time_text(campaign.end_time)},
            {QStringLiteral("is_read"), campaign.is_read},
            {QStringLiteral("is_show"), campaign.is_show},
            {QStringLiteral("trigger"),
             QJsonObject{{QStringLiteral("trigger_settings"), variant_json(campaign.trigger_settings)},
                         {QStringLiteral("trigger_data"), variant_json(campaign.trigger_data)}}},
            {QStringLiteral("hardware_array"), hardware},
            {QStringLiteral("template_info"),
             QJsonObject{{QStringLiteral("id"), campaign.template_info.id},
                         {QStringLiteral("template_number"), campaign.template_info.template_number},
                         {QStringLiteral("modules"), modules}}}};
}

campaign_info campaign_from_cache_json(const QJsonObject &object)
{
    campaign_info campaign;
    campaign.id = object.value(QStringLiteral("id")).toInt();
    campaign.start_time = time_of(object.value(QStringLiteral("start_time")));
    campaign.end_time = time_of(object.value(QStringLiteral("end_time")));
    campaign.is_read = object.value(QStringLiteral("is_read")).toBool();
    campaign.is_show = object.value(QStringLiteral("is_show")).toBool();
    if (const QJsonValue trigger = object.value(QStringLiteral("trigger")); trigger.isObject()) {
        campaign.trigger_settings = json_value_to_variant(trigger.toObject(), QStringLiteral("trigger_settings"));
        campaign.trigger_data = json_value_to_variant(trigger.toObject(), QStringLiteral("trigger_data"));
    }
    if (const QJsonValue hardware = object.value(QStringLiteral("hardware_array")); hardware.isArray())
        for (const QJsonValue entry : hardware.toArray())
            if (entry.isObject())
                campaign.hardware.append(hardware_from_cache(entry.toObject()));
    if (const QJsonValue info = object.value(QStringLiteral("template_info")); info.isObject()) {
        const QJsonObject template_object = info.toObject();
        campaign.template_info.id = text_of(template_object, QStringLiteral("id"));
        campaign.template_info.template_number = template_object.value(QStringLiteral("template_number")).toInt();
        if (const QJsonValue modules = template_object.value(QStringLiteral("modules")); modules.isObject())
            for (int i = 0; i < campaign_template::module_count; ++i) {
                const QString &name = cache_module_names[i];
                campaign.template_info.modules[i] = {
                    json_value_to_variant(modules.toObject(), name + QStringLiteral("_settings")),
                    json_value_to_variant(modules.toObject(), name + QStringLiteral("_data"))};
            }
    }
    return campaign;
}

QList<campaign_info> load_campaigns_cache(const QString &file_name)
{
    QList<campaign_info> campaigns;
    QFile file(find_file(setting_dir(), file_name));
    if (!file.open(QIODevice::ReadOnly))
        return campaigns;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    for (const QJsonValue value : document.array())
        if (value.isObject())
            campaigns.append(campaign_from_cache_json(value.toObject()));
    return campaigns;
}

bool save_campaigns_cache(const QString &file_name, const QList<campaign_info> &campaigns)
{
    QJsonArray array;
    for (const campaign_info &campaign : campaigns)
        array.append(campaign_to_cache_json(campaign));
    return store_json_file(find_file(setting_dir(), file_name), QJsonDocument(array));
}

QDateTime as_utc(const QDateTime &time)
{
    if (!time.isValid())
        return time;
    QDateTime relabelled = time;
    relabelled.setTimeSpec(Qt::UTC);
    return relabelled;
}

bool in_time_window(const campaign_info &campaign, const QDateTime &now, const QString &filter, const QString &gap,
                    const std::function<void(const QString &)> &log)
{
    const QDateTime start = as_utc(campaign.start_time);
    const QDateTime end = as_utc(campaign.end_time);
    const QString values = QStringLiteral("id:%1 , startTime:%2 , endTime:%3")
                               .arg(campaign.id)
                               .arg(start.toString(Qt::TextDate), end.toString(Qt::TextDate));
    bool end_passed = true;
    if (!end.isValid())
        log(filter + QStringLiteral("_info_1,") + gap + QStringLiteral("is_end_time_pass=true, ") + values);
    else if (end >= now)
        log(filter + QStringLiteral("_info_2,") + gap + QStringLiteral("is_end_time_pass=true. ") + values);
    else
        end_passed = false;
    if (!start.isValid())
        log(filter + QStringLiteral("_info_3, is_start_time_pass=true, ") + values);
    else if (now < start)
        return false;
    else
        log(filter + QStringLiteral("_info_4, is_start_time_pass=true. ") + values);
    return end_passed;
}

campaign_picture campaign_page_picture(const campaign_info &campaign)
{
    using m = campaign_template;
    const campaign_template &layout = campaign.template_info;
    switch (layout.template_number) {
    case 2:
        return {module_data_text(layout.module(m::teaser), QStringLiteral("Url")),
                module_setting_value(layout.module(m::teaser), QStringLiteral("Size")), 3};
    case 3:
        return {module_data_text(layout.module(m::image), QStringLiteral("Url")),
                module_setting_value(layout.module(m::image), QStringLiteral("Size")),
                module_setting_value(layout.module(m::image), QStringLiteral("Position"))};
    default:
        return {};
    }
}
