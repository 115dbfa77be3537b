#include "translator_mgr.h"
#include "shared/kernel_interfaces.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr const char *catalogue_codes[] = {"en", "zh_TW", "zh_CN", "ru", "de", "fr", "es", "pt", "da",
                                           "fi", "it",    "ja",    "ko", "pl", "sv", "th", "vi"};

QHash<u32, QString> read_catalogue(u16 language)
{
    QHash<u32, QString> texts;
    if (language >= std::size(catalogue_codes))
        return texts;
    QFile file(QStringLiteral(":/verbano/%1.json").arg(QLatin1String(catalogue_codes[language])));
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = object.begin(); it != object.end(); ++it)
        texts.insert(it.key().toUInt(), it.value().toString());
    return texts;
}

} // namespace

const QHash<u32, QString> &translator_mgr_c::catalogue(u16 language)
{
    auto found = m_catalogues.find(language);
    if (found == m_catalogues.end())
        found = m_catalogues.insert(language, read_catalogue(language));
    return *found;
}

QString translator_mgr_c::text(u32 text_id)
{
    auto *languages = kernel_part<language_mgr_i>();
    const u16 language = languages ? languages->language() : 0;
    QMutexLocker locker(&m_lock);
    if (auto found = catalogue(language).constFind(text_id); found != catalogue(language).constEnd())
        return *found;
    if (auto found = catalogue(0).constFind(text_id); found != catalogue(0).constEnd())
        return *found;
    qWarning("no text for id %u", text_id);
    return {};
}
