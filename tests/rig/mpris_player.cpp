#include "rig/mpris_player.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>

namespace rig {

namespace {
constexpr const char *path = "/org/mpris/MediaPlayer2";
constexpr const char *player_iface = "org.mpris.MediaPlayer2.Player";
constexpr const char *titles[] = {"First Light", "Tab\tTitle \"quoted\"", "Último tren"};
constexpr std::int64_t length_us = 180'000'000;
} // namespace

struct mpris_player::impl {
    std::string id;
    std::string identity;
    sd_bus *bus = nullptr;
    sd_bus_slot *root_slot = nullptr;
    sd_bus_slot *player_slot = nullptr;
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::atomic<bool> stop{false};
    bool ready = false;

    mutable std::mutex mutex; // guards what follows
    std::condition_variable hung_changed;
    bool hung = false;
    state now;
    std::vector<std::string> calls;
    std::deque<std::function<void()>> jobs;
    std::function<void()> read_hook;

    std::thread thread;

    /// Runs `job` on the player's thread and waits for it.
    void run(std::function<void()> job)
    {
        std::promise<void> done;
        {
            std::lock_guard lock(mutex);
            jobs.push_back([&] {
                job();
                done.set_value();
            });
        }
        const uint64_t one = 1;
        [[maybe_unused]] auto w = write(wake, &one, sizeof one);
        done.get_future().wait();
    }

    void note(std::string call)
    {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }

    void changed(const char *property) { sd_bus_emit_properties_changed(bus, path, player_iface, property, nullptr); }

    void seeked()
    {
        std::int64_t position;
        {
            std::lock_guard lock(mutex);
            position = now.position_us;
        }
        sd_bus_emit_signal(bus, path, player_iface, "Seeked", "x", position);
    }

    void loop()
    {
        while (!stop) {
            {
                std::unique_lock lock(mutex);
                hung_changed.wait(lock, [&] { return !hung || stop; });
            }
            for (;;) {
                std::function<void()> job;
                {
                    std::lock_guard lock(mutex);
                    if (jobs.empty())
                        break;
                    job = std::move(jobs.front());
                    jobs.pop_front();
                }
                job();
            }
            while (!hung && sd_bus_process(bus, nullptr) > 0) {
            }
            sd_bus_flush(bus);
            if (hung)
                continue;
            pollfd fds[2] = {{sd_bus_get_fd(bus), short(sd_bus_get_events(bus)), 0}, {wake, POLLIN, 0}};
            poll(fds, 2, -1);
            uint64_t count;
            [[maybe_unused]] auto r = read(wake, &count, sizeof count);
        }
    }

    static impl *self(void *userdata) { return static_cast<impl *>(userdata); }

    static int get_text(sd_bus *, const char *, const char *, const char *property, sd_bus_message *reply,
                        void *userdata, sd_bus_error *)
    {
        impl *me = self(userdata);
        const std::string p = property;
        if (p == "PlaybackStatus") {
            std::function<void()> hook;
            {
                std::lock_guard lock(me->mutex);
                hook.swap(me->read_hook);
            }
            if (hook)
                hook();
        }
        std::lock_guard lock(me->mutex);
        std::string value = p == "Identity"         ? me->identity
                            : p == "DesktopEntry"   ? std::string()
                            : p == "PlaybackStatus" ? me->now.status
                                                    : me->now.loop;
        return sd_bus_message_append(reply, "s", value.c_str());
    }

    static int get_flag(sd_bus *, const char *, const char *, const char *property, sd_bus_message *reply,
                        void *userdata, sd_bus_error *)
    {
        impl *me = self(userdata);
        std::lock_guard lock(me->mutex);
        const std::string p = property;
        const bool value = p == "Shuffle"         ? me->now.shuffle
                           : p == "CanGoPrevious" ? me->now.track > 0
                           : p == "CanGoNext"     ? me->now.track < 2
                                                  : p != "CanQuit" && p != "CanRaise" && p != "HasTrackList";
        return sd_bus_message_append(reply, "b", int(value));
    }

    static int get_number(sd_bus *, const char *, const char *, const char *property, sd_bus_message *reply,
                          void *userdata, sd_bus_error *)
    {
        impl *me = self(userdata);
        std::lock_guard lock(me->mutex);
        const std::string p = property;
        if (p == "Position")
            return sd_bus_message_append(reply, "x", me->now.position_us);
        const double value = p == "Rate" ? me->now.rate : p == "MinimumRate" ? 0.25 : p == "MaximumRate" ? 4.0 : 1.0;
        return sd_bus_message_append(reply, "d", value);
    }

    static int get_metadata(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *userdata,
                            sd_bus_error *)
    {
        impl *me = self(userdata);
        std::lock_guard lock(me->mutex);
        const std::string track = track_path(me->now.track);
        return sd_bus_message_append(reply, "a{sv}", 5, "mpris:trackid", "o", track.c_str(), "mpris:length", "x",
                                     length_us, "xesam:title", "s", titles[me->now.track], "xesam:album", "s",
                                     "Rig Album", "xesam:artist", "as", 2, "Ada", "Ben");
    }

    static int get_empty_list(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
                              sd_bus_error *)
    {
        return sd_bus_message_append(reply, "as", 0);
    }

    static int set_value(sd_bus *, const char *, const char *, const char *property, sd_bus_message *value,
                         void *userdata, sd_bus_error *)
    {
        impl *me = self(userdata);
        const std::string p = property;
        int r = 0;
        std::string call = "Set " + p + " ";
        {
            std::lock_guard lock(me->mutex);
            if (p == "Shuffle") {
                int on = 0;
                r = sd_bus_message_read(value, "b", &on);
                me->now.shuffle = on;
                call += on ? "true" : "false";
            } else if (p == "LoopStatus") {
                const char *mode = nullptr;
                r = sd_bus_message_read(value, "s", &mode);
                me->now.loop = mode ? mode : "None";
                call += me->now.loop;
            } else if (p == "Rate") {
                r = sd_bus_message_read(value, "d", &me->now.rate);
                call += std::to_string(me->now.rate);
            } else {
                double ignored;
                r = sd_bus_message_read(value, "d", &ignored);
            }
        }
        me->note(call);
        me->changed(property);
        return r < 0 ? r : 1;
    }

    static int method(sd_bus_message *m, void *userdata, sd_bus_error *)
    {
        impl *me = self(userdata);
        const std::string member = sd_bus_message_get_member(m);
        std::string call = member;
        bool status = false, track = false, seek = false;
        {
            std::lock_guard lock(me->mutex);
            state &s = me->now;
            if (member == "Play" || (member == "PlayPause" && s.status != "Playing")) {
                status = s.status != "Playing";
                s.status = "Playing";
            } else if (member == "Pause" || member == "PlayPause") {
                status = s.status == "Playing";
                s.status = "Paused";
            } else if (member == "Stop") {
                status = s.status != "Stopped";
                s.status = "Stopped";
                s.position_us = 0;
            } else if (member == "Next" && s.track < 2) {
                ++s.track;
                s.position_us = 0;
                track = true;
            } else if (member == "Previous" && s.track > 0) {
                --s.track;
                s.position_us = 0;
                track = true;
            } else if (member == "Seek") {
                std::int64_t offset = 0;
                sd_bus_message_read(m, "x", &offset);
                s.position_us = std::max<std::int64_t>(0, s.position_us + offset);
                call.append(" ").append(std::to_string(offset));
                seek = true;
            } else if (member == "SetPosition") {
                const char *id = nullptr;
                std::int64_t position = 0;
                sd_bus_message_read(m, "ox", &id, &position);
                call += std::string(" ") + (id ? id : "") + " " + std::to_string(position);
                // A position for another track, or outside this one, is ignored.
                if (id && id == track_path(s.track) && position >= 0 && position <= length_us) {
                    s.position_us = position;
                    seek = true;
                }
            }
        }
        me->note(call);
        if (status)
            me->changed("PlaybackStatus");
        if (track)
            me->changed("Metadata");
        if (seek)
            me->seeked();
        return sd_bus_reply_method_return(m, "");
    }
};

namespace {

const sd_bus_vtable root_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Raise", "", "", mpris_player::impl::method, 0),
    SD_BUS_METHOD("Quit", "", "", mpris_player::impl::method, 0),
    SD_BUS_PROPERTY("CanQuit", "b", mpris_player::impl::get_flag, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanRaise", "b", mpris_player::impl::get_flag, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("HasTrackList", "b", mpris_player::impl::get_flag, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Identity", "s", mpris_player::impl::get_text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("DesktopEntry", "s", mpris_player::impl::get_text, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedUriSchemes", "as", mpris_player::impl::get_empty_list, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("SupportedMimeTypes", "as", mpris_player::impl::get_empty_list, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

const sd_bus_vtable player_vtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Next", "", "", mpris_player::impl::method, 0),
    SD_BUS_METHOD("Previous", "", "", mpris_player::impl::method, 0),
    SD_BUS_METHOD("Pause", "", "", mpris_player::impl::method, 0),
    SD_BUS_METHOD("PlayPause", "", "", mpris_player::impl::method, 0),
    SD_BUS_METHOD("Stop", "", "", mpris_player::impl::method, 0),
    SD_BUS_METHOD("Play", "", "", mpris_player::impl::method, 0),
    SD_BUS_METHOD("Seek", "x", "", mpris_player::impl::method, 0),
    SD_BUS_METHOD("SetPosition", "ox", "", mpris_player::impl::method, 0),
    SD_BUS_METHOD("OpenUri", "s", "", mpris_player::impl::method, 0),
    SD_BUS_SIGNAL("Seeked", "x", 0),
    SD_BUS_PROPERTY("PlaybackStatus", "s", mpris_player::impl::get_text, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_WRITABLE_PROPERTY("LoopStatus", "s", mpris_player::impl::get_text, mpris_player::impl::set_value, 0,
                             SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_WRITABLE_PROPERTY("Rate", "d", mpris_player::impl::get_number, mpris_player::impl::set_value, 0,
                             SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_WRITABLE_PROPERTY("Shuffle", "b", mpris_player::impl::get_flag, mpris_player::impl::set_value, 0,
                             SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Metadata", "a{sv}", mpris_player::impl::get_metadata, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_WRITABLE_PROPERTY("Volume", "d", mpris_player::impl::get_number, mpris_player::impl::set_value, 0,
                             SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Position", "x", mpris_player::impl::get_number, 0, SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
    SD_BUS_PROPERTY("MinimumRate", "d", mpris_player::impl::get_number, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("MaximumRate", "d", mpris_player::impl::get_number, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("CanGoNext", "b", mpris_player::impl::get_flag, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanGoPrevious", "b", mpris_player::impl::get_flag, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanPlay", "b", mpris_player::impl::get_flag, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanPause", "b", mpris_player::impl::get_flag, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanSeek", "b", mpris_player::impl::get_flag, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("CanControl", "b", mpris_player::impl::get_flag, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};

} // namespace

mpris_player::mpris_player(std::string id, std::string identity) : m(std::make_unique<impl>())
{
    m->id = std::move(id);
    m->identity = std::move(identity);
    if (sd_bus_open_user(&m->bus) < 0)
        return;
    // The objects first and the name last, as players do: whoever sees the name finds the objects.
    if (sd_bus_add_object_vtable(m->bus, &m->root_slot, path, "org.mpris.MediaPlayer2", root_vtable, m.get()) < 0 ||
        sd_bus_add_object_vtable(m->bus, &m->player_slot, path, player_iface, player_vtable, m.get()) < 0 ||
        sd_bus_request_name(m->bus, ("org.mpris.MediaPlayer2." + m->id).c_str(), 0) < 0)
        return;
    m->ready = true;
    m->thread = std::thread([this] { m->loop(); });
}

mpris_player::~mpris_player()
{
    if (m->thread.joinable()) {
        {
            std::lock_guard lock(m->mutex);
            m->stop = true;
            m->hung = false;
        }
        m->hung_changed.notify_all();
        const uint64_t one = 1;
        [[maybe_unused]] auto w = write(m->wake, &one, sizeof one);
        m->thread.join();
    }
    sd_bus_slot_unref(m->player_slot);
    sd_bus_slot_unref(m->root_slot);
    if (m->bus)
        sd_bus_flush_close_unref(m->bus);
    close(m->wake);
}

bool mpris_player::ready() const
{
    return m->ready;
}

std::string mpris_player::track_path(int track)
{
    return "/org/kelvane/rig/track/" + std::to_string(track + 1);
}

mpris_player::state mpris_player::current() const
{
    std::lock_guard lock(m->mutex);
    return m->now;
}

std::vector<std::string> mpris_player::received() const
{
    std::lock_guard lock(m->mutex);
    return m->calls;
}

void mpris_player::set_status(const std::string &status, bool announce)
{
    m->run([&] {
        {
            std::lock_guard lock(m->mutex);
            m->now.status = status;
        }
        if (announce)
            m->changed("PlaybackStatus");
    });
}

void mpris_player::set_track(int track)
{
    m->run([&] {
        {
            std::lock_guard lock(m->mutex);
            m->now.track = track;
            m->now.position_us = 0;
        }
        m->changed("Metadata");
    });
}

void mpris_player::jump_to(std::int64_t position_us)
{
    m->run([&] {
        {
            std::lock_guard lock(m->mutex);
            m->now.position_us = position_us;
        }
        m->seeked();
    });
}

void mpris_player::on_first_read(std::function<void()> hook)
{
    std::lock_guard lock(m->mutex);
    m->read_hook = std::move(hook);
}

void mpris_player::hang()
{
    m->run([&] {
        std::lock_guard lock(m->mutex);
        m->hung = true;
    });
}

void mpris_player::answer()
{
    {
        std::lock_guard lock(m->mutex);
        m->hung = false;
    }
    m->hung_changed.notify_all();
}

void mpris_player::leave()
{
    m->run([&] { sd_bus_release_name(m->bus, ("org.mpris.MediaPlayer2." + m->id).c_str()); });
}

}
