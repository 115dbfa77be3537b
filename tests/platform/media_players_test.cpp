// The media players of a session bus that accepts the connection and then stands still.
#include "rig/buses.h"
#include "rig/mpris_player.h"
#include "rig/wait.h"

#include <gtest/gtest.h>
#include <memory>

#include "platform/media_players.h"
#include "platform/readiness.h"

namespace {

using namespace std::chrono_literals;

/// Serves the players' connection as the media helper does, until `condition` holds.
bool serve_until(platform::media_players_i &players, const std::function<bool()> &condition)
{
    bool served = true;
    const bool held = rig::wait_until([&] {
        platform::wait_readable({players.descriptor()}, std::min(players.timeout(), std::chrono::milliseconds(50)));
        served = served && players.process();
        return !served || condition();
    });
    return served && held;
}

TEST(media_players, a_bus_that_stands_still_past_the_connect_limit_is_asked_again_and_taken_up_when_it_answers)
{
    rig::bus bus{"DBUS_SESSION_BUS_ADDRESS"};
    ASSERT_TRUE(bus.ready());
    bus.pause();
    int connected = 0;
    std::unique_ptr<platform::media_players_i> players;
    // The connection is made, but nothing is waited for beyond the first moment.
    ASSERT_TRUE(rig::ends_within(rig::stand_still_limit, [&] {
        players = platform::media_players_i::open({{}, [&] { ++connected; }, {}}, 200ms);
        if (players)
            players->list();
    })) << "no call waits for the bus that stands still";
    ASSERT_TRUE(players);
    EXPECT_TRUE(players->list().empty());
    EXPECT_EQ(connected, 0);
    EXPECT_FALSE(players->read("rigplayer"));
    // Several limits pass: each connection that stood still is given up for a new one.
    int rounds = 0;
    EXPECT_TRUE(serve_until(*players, [&] { return ++rounds > 40; }));
    bus.resume();

    ASSERT_TRUE(serve_until(*players, [&] { return connected == 1; })) << "the bus is taken up once it answers";
    rig::mpris_player player("rigplayer");
    ASSERT_TRUE(player.ready());
    std::vector<platform::media_player> listed;
    EXPECT_TRUE(serve_until(*players, [&] { return (listed = players->list()).size() == 1; }));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, "rigplayer");
}

} // namespace
