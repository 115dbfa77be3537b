#pragma once
// A media player of the test's own on the session bus, with three tracks. It runs on a thread of
// its own; the test changes it and reads what it was asked to do.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rig {

class mpris_player {
public:
    /// Publishes "org.mpris.MediaPlayer2." + `id` on the bus that DBUS_SESSION_BUS_ADDRESS names.
    explicit mpris_player(std::string id, std::string identity = "Rig Player");
    ~mpris_player();

    bool ready() const;

    struct state {
        std::string status = "Stopped"; ///< "Playing", "Paused" or "Stopped"
        int track = 0;                  ///< 0..2
        std::int64_t position_us = 0;
        bool shuffle = false;
        std::string loop = "None";
        double rate = 1.0;
    };
    /// As it is now.
    state current() const;
    /// The calls and property writes it received, such as "Next" or "SetPosition 1 1500000".
    std::vector<std::string> received() const;

    /// Changes as a player would on its own, announcing each change; a status can also change
    /// unannounced, as some players let it.
    void set_status(const std::string &status, bool announce = true);
    void set_track(int track);
    /// Jumps, as a user dragging the slider does.
    void jump_to(std::int64_t position_us);
    /// Stops answering the bus, as a hung program does, until `answer` is called.
    void hang();
    void answer();
    /// Runs `hook` once, on the player's thread, when a reader first asks for its playback status,
    /// before the player answers.
    void on_first_read(std::function<void()> hook);
    /// Gives up the bus name.
    void leave();

    static std::string track_path(int track);

    struct impl;

private:
    std::unique_ptr<impl> m;
};

}
