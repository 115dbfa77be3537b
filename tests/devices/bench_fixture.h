#pragma once
// The contract tests of the HID facility run against one back end for each test program: the
// simulated one, or the system's under umockdev (ORVEX_UMOCKDEV_BENCH). Nothing is plugged
// between tests.
#include "devices/sim_fixture.h"

#ifdef ORVEX_UMOCKDEV_BENCH
#include "rig/umockdev_bench.h"
#endif

namespace rig {

inline device_bench &bench()
{
#ifdef ORVEX_UMOCKDEV_BENCH
    static auto *instance = new umockdev_bench;
    return *instance;
#else
    return simulator();
#endif
}

inline bool bench_ready()
{
#ifdef ORVEX_UMOCKDEV_BENCH
    return static_cast<umockdev_bench &>(bench()).ready();
#else
    return simulator().listening();
#endif
}

class bench_devices : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bench_ready()) << "the umockdev bench runs under umockdev-wrapper"; }
    void TearDown() override
    {
        for (const auto &model : standard_models())
            bench().unplug(model.name);
    }
};

}
