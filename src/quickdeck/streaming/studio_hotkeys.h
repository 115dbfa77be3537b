#pragma once
// The streaming studio's hotkeys, from the "hotkeys.json" of its installation: for each hotkey id
// ("startStream", "stopStream") the keys pressed together, as evdev key codes.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class studio_hotkeys {
public:
    /// The key that a name of the studio's file stands for ("KeyS", "Control", "F5"); -1 for a
    /// name it doesn't know.
    static int key_code(const QString &name);

    /// Reads the file in `folder` again, unless it is the file read last. Without a folder or a
    /// file the hotkeys are none; false then, logged.
    bool load(const QString &folder);

    /// The keys of a hotkey, in the file's order; none for a hotkey the file doesn't have.
    std::optional<QList<int>> keys(const QString &id) const;
    bool empty() const { return m_keys.isEmpty(); }

private:
    void forget();

    QByteArray m_digest;
    QMap<QString, QList<int>> m_keys;
};
