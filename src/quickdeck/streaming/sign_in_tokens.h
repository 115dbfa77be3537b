#pragma once
// The streaming service's access and refresh tokens: in memory, and kept in the desktop's secret
// store, of which the plug-in's settings file holds only a reference ("token", "re_token" of
// group "Twitch"). Without a secret store they stay in memory.
#include "platform/secrets.h"

#include <QString>
#include <chrono>
#include <functional>

class sign_in_tokens {
public:
    /// A store that has not answered a write within `store_limit` counts as none: the file
    /// keeps no token in clear while the store stays silent. A read waits as long.
    explicit sign_in_tokens(QString settings_path, std::chrono::milliseconds store_limit = std::chrono::seconds(30));

    QString access, refresh;
    bool complete() const { return !access.isEmpty() && !refresh.isEmpty(); }

    /// Reads the stored tokens into memory; `done` runs once they are known, at once or later, on
    /// this thread. A value of the file that is no reference is taken as the token itself, and is
    /// stored again as a secret. A save or an erase that comes first wins. A store that has not
    /// answered within `store_limit` counts as none for now: `done` runs without its tokens, and
    /// again with them when it answers after all.
    void load(std::function<void()> done);
    /// Stores the tokens in memory; an empty one is erased.
    void save();
    /// Empties the tokens and erases them from the file and the store.
    void erase();

    /// What the file holds for a token that the secret store keeps.
    static QString reference();

private:
    void store(const QString &key, const QString &token);

    const QString m_path;
    const std::chrono::milliseconds m_store_limit;
    platform::secret_store m_store;
    /// Counts the saves and erases, so that a load that answers after one changes nothing.
    int m_generation = 0;
};
