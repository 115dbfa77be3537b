// Whether the session bus answers: one that stands still is told from one that is absent, and is
// taken up once it goes on.
#include "rig/buses.h"
#include "rig/wait.h"

#include <QByteArray>
#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/session_bus.h"

namespace {

using namespace std::chrono_literals;

TEST(session_bus_probe, tells_a_bus_that_stands_still_from_none_and_reports_its_late_answer)
{
    rig::bus bus{"DBUS_SESSION_BUS_ADDRESS"};
    ASSERT_TRUE(bus.ready());
    bus.pause();
    std::atomic<int> answered{0};
    auto probe = platform::session_bus_probe_i::start([&] { ++answered; });
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->wait(300ms), platform::bus_state::silent);
    bus.resume();
    EXPECT_TRUE(rig::wait_until([&] { return answered == 1; }));
    EXPECT_EQ(probe->wait(0ms), platform::bus_state::answers);

    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    QByteArray inside;
    platform::session_bus_probe_i::out_of_reach([&] {
        inside = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        auto none = platform::session_bus_probe_i::start({});
        EXPECT_EQ(none->wait(rig::stand_still_limit), platform::bus_state::absent);
    });
    EXPECT_NE(inside, address);
    EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), address) << "what starts later reaches the bus";
}

} // namespace
