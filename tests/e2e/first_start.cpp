// Every test here meets the data folder of a first start. The programs of an earlier test leave
// their logs, dumps and settings there, and a wait for a line of the log or for a file would be
// answered by them before the program of the running test has done anything.
#include "shared/paths.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class first_start_c : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { QDir(data_dir()).removeRecursively(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new first_start_c);
    return true;
}();

} // namespace
