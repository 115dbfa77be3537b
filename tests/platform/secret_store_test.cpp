// Secrets kept in a Secret Service of the test's own, and what a desktop without one answers.
#include "platform/secrets.h"
#include "rig/buses.h"
#include "rig/wait.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The answer of one request, once it has come.
template <class T>
struct answer {
    std::optional<T> value;
    auto take()
    {
        return [this](T v) { value = std::move(v); };
    }
    T wait()
    {
        EXPECT_TRUE(rig::wait_until([&] { return value.has_value(); }));
        return value.value_or(T{});
    }
};

// One bus for the whole program: see rig::secret_service.
class secret_store : public ::testing::Test {
protected:
    static void SetUpTestSuite() { service = std::make_unique<rig::secret_service>(); }
    static void TearDownTestSuite() { service.reset(); }
    void SetUp() override { ASSERT_TRUE(service->ready()); }

    static inline std::unique_ptr<rig::secret_service> service;
    platform::secret_store store{QStringLiteral("Kelvane Test")};
};

}

TEST_F(secret_store, keeps_reads_and_erases_a_secret)
{
    const QByteArray secret("a\0b token", 9);
    answer<bool> stored;
    store.write(QStringLiteral("token"), secret, stored.take());
    ASSERT_TRUE(stored.wait());

    answer<std::optional<QByteArray>> read;
    store.read(QStringLiteral("token"), read.take());
    EXPECT_EQ(read.wait(), secret);

    answer<std::optional<QByteArray>> other;
    store.read(QStringLiteral("re_token"), other.take());
    EXPECT_EQ(other.wait(), std::nullopt) << "no such secret";

    answer<bool> erased;
    store.erase(QStringLiteral("token"), erased.take());
    EXPECT_TRUE(erased.wait());
    answer<bool> again;
    store.erase(QStringLiteral("token"), again.take());
    EXPECT_TRUE(again.wait()) << "erasing what is gone succeeds";
    answer<std::optional<QByteArray>> gone;
    store.read(QStringLiteral("token"), gone.take());
    EXPECT_EQ(gone.wait(), std::nullopt);
}

TEST_F(secret_store, requests_open_when_it_goes_are_not_answered)
{
    bool answered = false;
    {
        platform::secret_store early(QStringLiteral("Kelvane Test"));
        early.write(QStringLiteral("token"), "x", [&](bool) { answered = true; });
    }
    // The next request's answer comes after the one that was dropped would have.
    answer<bool> stored;
    store.write(QStringLiteral("other"), "y", stored.take());
    EXPECT_TRUE(stored.wait());
    EXPECT_FALSE(answered);
}

// Last: it ends the service.
TEST_F(secret_store, without_a_service_every_request_fails)
{
    service->stop_keyring();
    answer<bool> stored;
    store.write(QStringLiteral("token"), "x", stored.take());
    EXPECT_FALSE(stored.wait());
    answer<std::optional<QByteArray>> read;
    store.read(QStringLiteral("token"), read.take());
    EXPECT_EQ(read.wait(), std::nullopt);
}
