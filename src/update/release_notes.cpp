#include "update/release_notes.h"
#include "shared/settings_accessors.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

namespace {

const QString english = QStringLiteral("en");

/// Notes of one version and code, from its array of note objects; only the first counts.
QStringList note_lines(const QJsonValue &list)
{
    const QJsonArray notes = list.toArray();
    if (notes.isEmpty()) {
        qDebug() << "Note list size can't be 0!!";
        return {};
    }
    const QJsonObject note = notes.first().toObject();
    if (!note.contains(QLatin1String("Text"))) {
        qDebug() << "Can't find 'Text' in note list!!";
        return {};
    }
    const QString text = note.value(QLatin1String("Text")).toString();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

class notes_reader {
public:
    void store(const QString &version_text, const QString &code, const QJsonValue &list)
    {
        const int language = release_notes_language(code);
        if (language < 0) {
            qDebug().noquote() << "Can't find language define : " + code;
            return;
        }
        const QStringList lines = note_lines(list);
        if (lines.isEmpty())
            return;
        const QVersionNumber version = QVersionNumber::fromString(version_text);
        const auto key = qMakePair(version, language);
        // The English text stays English: another code of the same language never replaces it.
        if (code != english && m_from_english.contains(key))
            return;
        if (code == english)
            m_from_english.insert(key);
        m_notes[version][u16(language)] = lines;
    }
    release_notes take() { return std::move(m_notes); }

private:
    release_notes m_notes;
    QSet<QPair<QVersionNumber, int>> m_from_english;
};

void read_software(const QJsonObject &software, notes_reader &reader)
{
    if (!software.contains(QLatin1String("Orvex II"))) {
        qDebug() << "Orvex II release note is empty";
        return;
    }
    const QJsonObject versions = software.value(QLatin1String("Orvex II")).toObject();
    if (versions.isEmpty()) {
        qDebug() << "Orvex II Version is empty!!";
        return;
    }
    for (auto version = versions.begin(); version != versions.end(); ++version) {
        const QJsonObject languages = version.value().toObject();
        if (languages.isEmpty())
            qDebug() << "Language can't be empty";
        for (auto language = languages.begin(); language != languages.end(); ++language)
            reader.store(version.key(), language.key(), language.value());
    }
}

void read_hardware(const QJsonObject &hardware, u16 product_type, notes_reader &reader)
{
    for (auto vendor = hardware.begin(); vendor != hardware.end(); ++vendor) {
        bool ok = false;
        const u16 vid = u16(vendor.key().toUInt(&ok, 16));
        if (!ok) {
            qDebug().noquote() << QStringLiteral("Convert VID failed : %1").arg(vendor.key());
            continue;
        }
        const QJsonObject products = vendor.value().toObject();
        for (auto product = products.begin(); product != products.end(); ++product) {
            const u16 pid = u16(product.key().toUInt(&ok, 16));
            if (!ok) {
                qDebug().noquote() << QStringLiteral("Convert PID failed : %1").arg(product.key());
                continue;
            }
            if (get_master_type(get_product_type(vid, pid)) != product_type)
                continue;
            const QJsonObject levels = product.value().toObject();
            if (levels.isEmpty()) {
                qDebug().noquote() << QStringLiteral("VID:%1, PID:%2 product level is empty.")
                                          .arg(QString::number(vid, 16), QString::number(pid, 16));
                continue;
            }
            const QJsonObject languages = levels.begin().value().toObject();
            for (auto language = languages.begin(); language != languages.end(); ++language) {
                const QJsonObject groups = language.value().toObject();
                if (groups.isEmpty())
                    continue;
                const QJsonObject versions = groups.begin().value().toObject();
                for (auto version = versions.begin(); version != versions.end(); ++version)
                    reader.store(version.key(), language.key(), version.value());
            }
        }
    }
}

} // namespace

int release_notes_language(const QString &code)
{
    static const QHash<QString, int> languages = {
        {QStringLiteral("en"), 0},  {QStringLiteral("br"), 0},  {QStringLiteral("il"), 0},  {QStringLiteral("mx"), 0},
        {QStringLiteral("nb"), 0},  {QStringLiteral("nl"), 0},  {QStringLiteral("tw"), 1},  {QStringLiteral("hk"), 1},
        {QStringLiteral("cn"), 2},  {QStringLiteral("ru"), 3},  {QStringLiteral("de"), 4},  {QStringLiteral("fr"), 5},
        {QStringLiteral("es"), 6},  {QStringLiteral("pt"), 7},  {QStringLiteral("da"), 8},  {QStringLiteral("fi"), 9},
        {QStringLiteral("it"), 10}, {QStringLiteral("ja"), 11}, {QStringLiteral("ko"), 12}, {QStringLiteral("pl"), 13},
        {QStringLiteral("sv"), 14}, {QStringLiteral("th"), 15},
    };
    return languages.value(code, -1);
}

release_notes read_release_notes(const QJsonDocument &document, u16 product_type)
{
    const QJsonObject root = document.object();
    if (!document.isObject() || root.isEmpty()) {
        qDebug() << "Module's change log is empty!!";
        return {};
    }
    notes_reader reader;
    read_hardware(root.value(QLatin1String("Hardware")).toObject(), product_type, reader);
    if (product_type == 1)
        read_software(root.value(QLatin1String("Software")).toObject(), reader);
    return reader.take();
}

QList<QPair<QVersionNumber, QStringList>> release_notes_for(const release_notes &notes, u16 language)
{
    QList<QPair<QVersionNumber, QStringList>> shown;
    for (auto it = notes.cbegin(); it != notes.cend(); ++it) {
        QStringList lines = it.value().value(language);
        if (lines.isEmpty())
            lines = it.value().value(0);
        if (!lines.isEmpty())
            shown.prepend(qMakePair(it.key(), lines));
    }
    return shown;
}
