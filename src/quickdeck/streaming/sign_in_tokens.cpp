#include "quickdeck/streaming/sign_in_tokens.h"

#include "shared/file_save.h"
#include "shared/log.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTimer>

#include <memory>
#include <utility>

namespace {
const QString group = QStringLiteral("Twitch");
const QString access_key = QStringLiteral("token");
const QString refresh_key = QStringLiteral("re_token");

constexpr auto owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

/// Takes from others whatever the file lets them do; its user keeps reading and writing it.
void keep_to_owner(const QString &path)
{
    if ((QFile::permissions(path) & ~(owner_only | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        QFile::setPermissions(path, owner_only);
}

void write_file_value(const QString &settings_path, const QString &key, const QString &value)
{
    // The file may hold a token in clear until the store has it: its user alone reads it. A new
    // file is made so before anything is in it, and the settings keep an old file's permissions.
    // The user's file is the one, in whatever case its name is written.
    const QString path = find_file(settings_path);
    if (!QFileInfo::exists(path))
        save_file(path, {}, owner_only);
    else
        keep_to_owner(path);
    settings_file file(path);
    file.set_value(group, key, value);
    file.sync();
}
} // namespace

sign_in_tokens::sign_in_tokens(QString settings_path, std::chrono::milliseconds store_limit)
    : m_path(std::move(settings_path)), m_store_limit(store_limit),
      m_store(QStringLiteral("Kelvane Orvex II streaming sign-in"))
{}

QString sign_in_tokens::reference()
{
    return QStringLiteral("secret-store");
}

void sign_in_tokens::load(std::function<void()> done)
{
    const settings_file file(m_path);
    if (!file.exists()) {
        done();
        return;
    }
    struct pending_load {
        int unanswered = 0;
        bool in_clear = false;
        bool given_up = false;
        std::function<void()> done;
    };
    auto pending = std::make_shared<pending_load>();
    pending->done = std::move(done);
    const int generation = m_generation;
    QList<std::pair<QString, QString *>> asked;
    for (auto [key, token] : {std::pair{access_key, &access}, std::pair{refresh_key, &refresh}}) {
        const QString stored = file.value(group, key).toString();
        if (stored == reference()) {
            asked.append({key, token});
            continue;
        }
        if (!stored.isEmpty()) {
            *token = stored;
            // A token in clear is its user's alone at once, not only once the store has
            // answered, which a silent store never does.
            if (!pending->in_clear)
                keep_to_owner(file.path());
            pending->in_clear = true;
        }
    }
    pending->unanswered = int(asked.size());
    auto all_known = [this, pending, generation] {
        // A token in clear goes to the store once the store's own are known, so that a secret it
        // has not told yet is not erased.
        if (pending->in_clear && generation == m_generation)
            save();
        pending->done();
    };
    if (asked.isEmpty()) {
        all_known();
        return;
    }
    for (const auto &[key, target] : std::as_const(asked)) {
        m_store.read(key, [this, target = target, generation, pending, all_known](std::optional<QByteArray> secret) {
            // A load that a save or an erase overtook takes nothing, however late it answers.
            if (generation == m_generation && secret)
                *target = QString::fromUtf8(*secret);
            if (--pending->unanswered > 0)
                return;
            if (pending->given_up) {
                // The store answered after the keys went on without it: they are told again.
                if (generation != m_generation)
                    return;
                log_line(QStringLiteral("Streaming sign-in: the secret store answered late, the tokens are read"));
            }
            all_known();
        });
    }
    // A store that stands still (a keyring never unlocked, a session bus that hangs) holds the
    // sign-in up for no longer than this; its answer is still taken when it comes.
    QTimer::singleShot(m_store_limit, &m_store, [this, pending, generation] {
        if (pending->unanswered == 0 || generation != m_generation)
            return;
        pending->given_up = true;
        log_line(QStringLiteral("Streaming sign-in: the secret store did not answer a read within %1 ms, the "
                                "streaming keys stay signed out")
                     .arg(m_store_limit.count()));
        pending->done();
    });
}

void sign_in_tokens::save()
{
    ++m_generation;
    store(access_key, access);
    store(refresh_key, refresh);
}

void sign_in_tokens::store(const QString &key, const QString &token)
{
    if (token.isEmpty()) {
        write_file_value(m_path, key, QString());
        m_store.erase(key, [](bool) {});
        return;
    }
    // Until the store has it, the file keeps what it had; without a store it holds nothing. A
    // store that stays silent (a keyring never unlocked) is taken for none once the limit passes.
    auto answered = std::make_shared<bool>(false);
    m_store.write(key, token.toUtf8(), [this, key, answered, generation = m_generation](bool stored) {
        *answered = true;
        if (generation == m_generation)
            write_file_value(m_path, key, stored ? reference() : QString());
    });
    QTimer::singleShot(m_store_limit, &m_store, [this, key, answered, generation = m_generation] {
        if (*answered || generation != m_generation)
            return;
        log_line(QStringLiteral("Streaming sign-in: the secret store did not answer within %1 ms, the %2 is kept in "
                                "memory only")
                     .arg(m_store_limit.count())
                     .arg(key));
        write_file_value(m_path, key, QString());
    });
}

void sign_in_tokens::erase()
{
    access.clear();
    refresh.clear();
    save();
}
