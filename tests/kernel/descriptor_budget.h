#pragma once
// A test's hold on how many descriptors its process may open.
#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/resource.h>

/// One past the highest descriptor the process holds: the limit counts by number.
inline int descriptors_in_use()
{
    int highest = 0;
    for (const QString &name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
        highest = std::max(highest, name.toInt());
    return highest + 1;
}

/// Lets the process open only `more` descriptors beyond those it holds, for as long as it lives.
class descriptor_budget {
public:
    explicit descriptor_budget(int more)
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit budget = m_saved;
        budget.rlim_cur = rlim_t(descriptors_in_use() + more);
        EXPECT_LE(budget.rlim_cur, m_saved.rlim_max) << "the hard limit leaves no room for the test";
        setrlimit(RLIMIT_NOFILE, &budget);
    }
    ~descriptor_budget() { setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
};
