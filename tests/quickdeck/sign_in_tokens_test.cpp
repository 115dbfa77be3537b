// The streaming tokens with a Secret Service that takes every call and answers none.
#include "quickdeck/streaming/sign_in_tokens.h"
#include "rig/buses.h"
#include "rig/files.h"
#include "rig/wait.h"
#include "shared/log.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

/// The program's connection to the session bus is made once: one bus serves every test.
class silent_store : public ::testing::Test {
protected:
    // The bus comes before anything of the program reaches for the session bus.
    static void SetUpTestSuite() { silent = std::make_unique<rig::silent_secret_service>(); }
    static void TearDownTestSuite() { silent.reset(); }
    void SetUp() override { ASSERT_TRUE(silent->ready()); }

    static std::unique_ptr<rig::silent_secret_service> silent;
    rig::silent_secret_service &store = *silent;
};

std::unique_ptr<rig::silent_secret_service> silent_store::silent;

} // namespace

TEST_F(silent_store, a_store_that_never_answers_leaves_no_token_in_clear_and_says_so)
{
    QTemporaryDir home;
    program_log().open(home.path() + u'/', QStringLiteral("Quickdeck"));
    const QString path = home.path() + QStringLiteral("/QuickdeckSettings.ini");
    ASSERT_TRUE(rig::write_file(path, "[Twitch]\ntoken=a-token-1\nre_token=r-token-1\n"));

    sign_in_tokens tokens(path, std::chrono::milliseconds(200));
    bool loaded = false;
    tokens.load([&] { loaded = true; });
    ASSERT_TRUE(rig::wait_until([&] { return loaded; }));
    EXPECT_EQ(tokens.access, "a-token-1");
    EXPECT_EQ(tokens.refresh, "r-token-1");

    // The tokens in clear go from the file once the store has had its time; memory keeps them.
    ASSERT_TRUE(rig::wait_until([&] {
        const QByteArray text = rig::read_file(path);
        return !text.contains("a-token-1") && !text.contains("r-token-1");
    })) << rig::read_file(path).toStdString();
    EXPECT_GT(store.calls(), 0) << "the store was asked";
    EXPECT_TRUE(tokens.complete());
    EXPECT_TRUE(rig::log_text(program_log().folder()).contains("the secret store did not answer"))
        << rig::log_text(program_log().folder()).toStdString();
}

TEST_F(silent_store, a_file_with_tokens_in_clear_is_its_users_alone_once_read_while_the_store_is_silent)
{
    QTemporaryDir home;
    const QString path = home.path() + QStringLiteral("/QuickdeckSettings.ini");
    constexpr auto owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const QFileDevice::Permissions mode : {owner_only | QFileDevice::ReadGroup | QFileDevice::ReadOther,
                                                owner_only | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther,
                                                owner_only | QFileDevice::ExeOwner | QFileDevice::ReadGroup}) {
        ASSERT_TRUE(rig::write_file(path, "[Twitch]\ntoken=a-token-1\nre_token=r-token-1\n"));
        ASSERT_TRUE(QFile::setPermissions(path, mode));
        // The store's own limit is far off: nothing is written before the test looks.
        sign_in_tokens tokens(path);
        tokens.load([] {});
        EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner_only)
            << "from permissions 0x" << std::hex << mode.toInt();
        EXPECT_TRUE(rig::read_file(path).contains("a-token-1")) << "the file is not written yet";
    }
}

TEST_F(silent_store, a_file_named_in_other_case_is_the_one_kept_to_its_user_and_cleared_of_tokens)
{
    constexpr auto owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const QString name : {QStringLiteral("quickdecksettings.ini"), QStringLiteral("QUICKDECKSETTINGS.INI")}) {
        QTemporaryDir home;
        const QString user_file = home.path() + u'/' + name;
        ASSERT_TRUE(rig::write_file(user_file, "[twitch]\nTOKEN=a-token-1\nRe_Token=r-token-1\n"));
        ASSERT_TRUE(QFile::setPermissions(user_file, owner_only | QFileDevice::ReadGroup | QFileDevice::ReadOther));

        sign_in_tokens tokens(home.path() + QStringLiteral("/QuickdeckSettings.ini"), std::chrono::milliseconds(200));
        bool loaded = false;
        tokens.load([&] { loaded = true; });
        EXPECT_EQ(QFile::permissions(user_file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner_only)
            << name.toStdString();
        ASSERT_TRUE(rig::wait_until([&] { return loaded; }));
        EXPECT_EQ(tokens.access, "a-token-1") << name.toStdString();
        ASSERT_TRUE(rig::wait_until([&] {
            const QByteArray text = rig::read_file(user_file);
            return !text.contains("a-token-1") && !text.contains("r-token-1");
        })) << name.toStdString()
            << ": " << rig::read_file(user_file).toStdString();
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        EXPECT_EQ(QFile::permissions(user_file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner_only);
    }
}

TEST_F(silent_store, a_read_that_the_store_never_answers_ends_at_its_limit_signed_out_and_says_so)
{
    QTemporaryDir home;
    program_log().open(home.path() + u'/', QStringLiteral("Quickdeck"));
    const QString path = home.path() + QStringLiteral("/QuickdeckSettings.ini");
    const QByteArray stored = "[Twitch]\ntoken=" + sign_in_tokens::reference().toUtf8() +
                              "\nre_token=" + sign_in_tokens::reference().toUtf8() + "\n";
    ASSERT_TRUE(rig::write_file(path, stored));

    sign_in_tokens tokens(path, std::chrono::milliseconds(200));
    int told = 0;
    tokens.load([&] { ++told; });
    ASSERT_TRUE(rig::wait_until([&] { return told > 0; }));
    EXPECT_GT(store.calls(), 0) << "the store was asked";
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(tokens.complete());
    EXPECT_EQ(rig::read_file(path), stored) << "the references stay for the store's answer of a later start";
    EXPECT_TRUE(rig::log_text(program_log().folder()).contains("the streaming keys stay signed out"))
        << rig::log_text(program_log().folder()).toStdString();
}
