// The streaming tokens with a Secret Service that takes every call and answers none.
#include "quickdeck/streaming/sign_in_tokens.h"
#include "rig/buses.h"
#include "rig/files.h"
#include "rig/wait.h"
#include "shared/log.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(sign_in_tokens, a_store_that_never_answers_leaves_no_token_in_clear_and_says_so)
{
    // The bus comes before anything of the program reaches for the session bus.
    rig::silent_secret_service store;
    ASSERT_TRUE(store.ready());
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
