#include "quickdeck/streaming/studio_hotkeys.h"

#include "shared/log.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

/// The key names of the studio's file and their evdev codes.
const QMap<QString, int> &key_table()
{
    static const QMap<QString, int> table = [] {
        QMap<QString, int> t;
        const int digits[] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        const int numpad[] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
        for (int i = 0; i < 10; ++i) {
            t[QStringLiteral("Digit%1").arg(i)] = digits[i];
            t[QStringLiteral("Numpad%1").arg(i)] = numpad[i];
        }
        const int functions[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88};
        for (int i = 0; i < 12; ++i)
            t[QStringLiteral("F%1").arg(i + 1)] = functions[i];
        const int letters[] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                               49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
        for (int i = 0; i < 26; ++i)
            t[QStringLiteral("Key") + QChar(u'A' + i)] = letters[i];
        const QList<QPair<const char *, int>> named = {
            {"NumpadMultiply", 55},
            {"NumpadAdd", 78},
            {"NumpadSubtract", 74},
            {"NumpadDivide", 98},
            {"NumLock", 69},
            {"Pause", 119},
            {"ScrollLock", 70},
            {"PrintScreen", 99},
            {"PageUp", 104},
            {"PageDown", 109},
            {"Home", 102},
            {"End", 107},
            {"ArrowUp", 103},
            {"ArrowDown", 108},
            {"ArrowLeft", 105},
            {"ArrowRight", 106},
            {"Tab", 15},
            {"Control", 29},
            {"Shift", 42},
            {"CapsLock", 58},
            {"Meta", 125},
            {"Alt", 56},
            {"Space", 57},
            {"Insert", 110},
            {"ContextMenu", 127},
            {"Backquote", 41},
            {"Minus", 12},
            {"Equal", 13},
            {"BracketLeft", 26},
            {"BracketRight", 27},
            {"Backslash", 43},
            {"Comma", 51},
            {"Period", 52},
            {"Slash", 53},
            {"Enter", 28},
        };
        for (const auto &[name, code] : named)
            t[QLatin1String(name)] = code;
        return t;
    }();
    return table;
}

} // namespace

int studio_hotkeys::key_code(const QString &name)
{
    return key_table().value(name, -1);
}

void studio_hotkeys::forget()
{
    m_keys.clear();
    m_digest.clear();
}

bool studio_hotkeys::load(const QString &folder)
{
    QFile file(folder + QStringLiteral("/hotkeys.json"));
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        forget();
        log_line(QStringLiteral("Can't find Twitch Studio hotkey settings."), true);
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    if (!m_digest.isEmpty() && digest == m_digest)
        return true;
    m_keys.clear();
    m_digest = digest;
    const QJsonValue settings = QJsonDocument::fromJson(bytes).object().value(QStringLiteral("hotkeySettings"));
    for (const QJsonValue element : settings.toArray()) {
        const QJsonObject hotkey = element.toObject();
        QList<int> codes;
        for (const QJsonValue name : hotkey.value(QStringLiteral("hotkey")).toArray())
            codes.append(key_code(name.toString()));
        m_keys[hotkey.value(QStringLiteral("id")).toString()] = codes;
    }
    if (m_keys.isEmpty())
        log_line(QStringLiteral("Twitch Studio hotkey settings is empty."), true);
    return true;
}

std::optional<QList<int>> studio_hotkeys::keys(const QString &id) const
{
    if (!m_keys.contains(id))
        return std::nullopt;
    return m_keys.value(id);
}
