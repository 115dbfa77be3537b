#include "settings/legacy/share_memory_key_pool.h"

#include <QSharedMemory>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString prefix = QStringLiteral("POOL_TEST_%1").arg(::getpid());

QString key(int number)
{
    return prefix + u'_' + QString::number(number);
}

} // namespace

TEST(share_memory_key_pool, numbers_keys_in_a_cycle_of_10001_and_skips_held_ones)
{
    quint32 now = 0;
    share_memory_key_pool_c pool([&now] { return now; });
    EXPECT_EQ(pool.create_share_memory_key({}), nullptr);

    QSharedMemory held(key(1));
    ASSERT_TRUE(held.create(4));
    QSharedMemory *first = pool.create_share_memory_key(prefix);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->key(), key(0));
    EXPECT_FALSE(first->isAttached());
    EXPECT_EQ(pool.create_share_memory_key(prefix)->key(), key(2));
    held.detach();

    // Each request comes after the previous one has expired, so the pool holds one at a time.
    QString last;
    for (int i = 3; i <= 10001; ++i) {
        now += share_memory_key_pool_c::expiry_ms;
        last = pool.create_share_memory_key(prefix)->key();
        ASSERT_EQ(pool.size(), 1);
    }
    EXPECT_EQ(last, key(0));
}

TEST(share_memory_key_pool, releases_segments_a_minute_old_at_the_next_request)
{
    quint32 now = 1000;
    share_memory_key_pool_c pool([&now] { return now; });
    pool.create_share_memory_key(prefix);
    now += 60000;
    pool.create_share_memory_key(prefix);
    EXPECT_EQ(pool.size(), 2);
    now += 1;
    pool.create_share_memory_key(prefix);
    EXPECT_EQ(pool.size(), 2);
    now += 60001;
    pool.remove_expired_keys();
    EXPECT_EQ(pool.size(), 0);
}

TEST(share_memory_key_pool, holds_a_bounded_number_of_segments)
{
    share_memory_key_pool_c pool([] { return 0u; });
    for (qsizetype i = 0; i < share_memory_key_pool_c::max_segments; ++i)
        ASSERT_NE(pool.create_share_memory_key(prefix), nullptr);
    EXPECT_EQ(pool.create_share_memory_key(prefix), nullptr);
}

TEST(share_memory_key_pool, reclaims_a_segment_that_a_crashed_process_left)
{
    const pid_t child = ::fork();
    if (child == 0) {
        QSharedMemory left(key(0));
        ::_exit(left.create(16) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    QSharedMemory left(key(0));
    ASSERT_FALSE(left.create(1));
    ASSERT_EQ(left.error(), QSharedMemory::AlreadyExists);

    share_memory_key_pool_c pool;
    QSharedMemory *made = pool.create_share_memory_key(prefix);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->key(), key(0));
}
