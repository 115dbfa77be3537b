#include "shared/banner_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QJsonDocument banner_file_json(const QList<banner_info> &banners)
{
    QJsonArray array;
    for (const banner_info &banner : banners) {
        const QString end = banner.end_time.isValid() ? banner.end_time.toString(Qt::ISODate) : QString();
        array.append(QJsonObject{{QStringLiteral("template_id"), banner.template_id},
                                 {QStringLiteral("title"), banner.title},
                                 {QStringLiteral("content"), banner.content},
                                 {QStringLiteral("link_name"), banner.link_name},
                                 {QStringLiteral("link_url"), banner.link_url},
                                 {QStringLiteral("img_url"), banner.img_url},
                                 {QStringLiteral("templateId"), banner.templateId},
                                 {QStringLiteral("imgPos"), banner.imgPos},
                                 {QStringLiteral("layoutSize"), banner.layoutSize},
                                 {QStringLiteral("end_time"), end}});
    }
    return QJsonDocument(array);
}

banner_file_state load_banner_file(const QString &path, QList<banner_info> &banners)
{
    banners.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return banner_file_state::missing;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return banner_file_state::not_json;
    if (!document.isArray())
        return banner_file_state::not_array;
    for (const QJsonValue value : document.array()) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        banner_info banner;
        banner.template_id = object.value(QStringLiteral("template_id")).toInt();
        banner.title = object.value(QStringLiteral("title")).toString();
        banner.content = object.value(QStringLiteral("content")).toString();
        banner.link_name = object.value(QStringLiteral("link_name")).toString();
        banner.link_url = object.value(QStringLiteral("link_url")).toString();
        banner.img_url = object.value(QStringLiteral("img_url")).toString();
        banner.templateId = object.value(QStringLiteral("templateId")).toInt();
        banner.imgPos = object.value(QStringLiteral("imgPos")).toInt();
        banner.layoutSize = object.value(QStringLiteral("layoutSize")).toInt();
        const QString end = object.value(QStringLiteral("end_time")).toString();
        banner.end_time = end.isEmpty() ? QDateTime() : QDateTime::fromString(end, Qt::ISODate);
        banners.append(banner);
    }
    return banner_file_state::read;
}
