// Media players through their MPRIS objects on the session bus. A player is known by its bus name
// after the common prefix; its signals come from its unique name, which is mapped back to it.
#include "platform/media_players.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <map>
#include <string_view>
#include <systemd/sd-bus.h>

namespace platform {
namespace {

constexpr std::string_view name_prefix = "org.mpris.MediaPlayer2.";
constexpr const char *object_path = "/org/mpris/MediaPlayer2";
constexpr const char *root_iface = "org.mpris.MediaPlayer2";
constexpr const char *player_iface = "org.mpris.MediaPlayer2.Player";
constexpr const char *properties_iface = "org.freedesktop.DBus.Properties";
constexpr uint64_t call_limit_us = std::chrono::microseconds(media_players_i::call_limit).count();

struct message_ptr {
    sd_bus_message *m = nullptr;
    ~message_ptr() { sd_bus_message_unref(m); }
};

/// Reads a whole number of any of the integer types that players use.
bool read_integer(sd_bus_message *m, char type, int64_t &out)
{
    switch (type) {
    case 'x': {
        int64_t v;
        if (sd_bus_message_read_basic(m, type, &v) < 0)
            return false;
        out = v;
        return true;
    }
    case 't': {
        uint64_t v;
        if (sd_bus_message_read_basic(m, type, &v) < 0)
            return false;
        out = v > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(v);
        return true;
    }
    case 'i': {
        int32_t v;
        if (sd_bus_message_read_basic(m, type, &v) < 0)
            return false;
        out = v;
        return true;
    }
    case 'u': {
        uint32_t v;
        if (sd_bus_message_read_basic(m, type, &v) < 0)
            return false;
        out = v;
        return true;
    }
    default:
        return false;
    }
}

/// Walks a dictionary of variants; `on_entry` reads the value of the variant it is given, or
/// leaves it, with the variant entered and its contents' signature.
template <class F>
bool walk_dictionary(sd_bus_message *m, F on_entry)
{
    if (sd_bus_message_enter_container(m, 'a', "{sv}") <= 0)
        return false;
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
        const char *key = nullptr;
        const char *contents = nullptr;
        char type = 0;
        if (sd_bus_message_read_basic(m, 's', &key) < 0 || sd_bus_message_peek_type(m, &type, &contents) <= 0 ||
            sd_bus_message_enter_container(m, 'v', contents) <= 0)
            return false;
        on_entry(std::string_view(key), contents);
        // What the entry did not read is skipped.
        while (sd_bus_message_at_end(m, false) == 0)
            if (sd_bus_message_skip(m, nullptr) < 0)
                return false;
        if (sd_bus_message_exit_container(m) < 0 || sd_bus_message_exit_container(m) < 0)
            return false;
    }
    return sd_bus_message_exit_container(m) >= 0;
}

std::string read_text(sd_bus_message *m, const char *contents)
{
    const char *text = nullptr;
    if ((contents[0] == 's' || contents[0] == 'o') && contents[1] == 0 &&
        sd_bus_message_read_basic(m, contents[0], &text) >= 0 && text)
        return text;
    return {};
}

bool read_flag(sd_bus_message *m, const char *contents)
{
    int v = 0;
    return contents[0] == 'b' && sd_bus_message_read_basic(m, 'b', &v) >= 0 && v;
}

std::string read_joined(sd_bus_message *m, const char *contents)
{
    if (std::string_view(contents) != "as")
        return read_text(m, contents);
    std::string joined;
    if (sd_bus_message_enter_container(m, 'a', "s") <= 0)
        return joined;
    const char *item = nullptr;
    while (sd_bus_message_read_basic(m, 's', &item) > 0) {
        if (!joined.empty())
            joined += ", ";
        joined += item;
    }
    sd_bus_message_exit_container(m);
    return joined;
}

void read_metadata(sd_bus_message *m, media_player &p)
{
    walk_dictionary(m, [&](std::string_view key, const char *contents) {
        if (key == "mpris:trackid")
            p.track_id = read_text(m, contents);
        else if (key == "xesam:title")
            p.title = read_text(m, contents);
        else if (key == "xesam:artist")
            p.artist = read_joined(m, contents);
        else if (key == "xesam:album")
            p.album = read_text(m, contents);
        else if (key == "mpris:length")
            read_integer(m, contents[0], p.length_us);
    });
}

void read_player_properties(sd_bus_message *m, media_player &p)
{
    double minimum_rate = 1.0, maximum_rate = 1.0;
    walk_dictionary(m, [&](std::string_view key, const char *contents) {
        if (key == "PlaybackStatus") {
            const std::string s = read_text(m, contents);
            p.state = s == "Playing" ? play_state::playing : s == "Paused" ? play_state::paused : play_state::stopped;
        } else if (key == "LoopStatus") {
            const std::string s = read_text(m, contents);
            p.has_loop = true;
            p.loop = s == "Track" ? loop_mode::track : s == "Playlist" ? loop_mode::list : loop_mode::none;
        } else if (key == "Shuffle") {
            p.has_shuffle = contents[0] == 'b';
            p.shuffle = read_flag(m, contents);
        } else if (key == "Rate" && contents[0] == 'd') {
            sd_bus_message_read_basic(m, 'd', &p.rate);
        } else if (key == "MinimumRate" && contents[0] == 'd') {
            sd_bus_message_read_basic(m, 'd', &minimum_rate);
        } else if (key == "MaximumRate" && contents[0] == 'd') {
            sd_bus_message_read_basic(m, 'd', &maximum_rate);
        } else if (key == "Metadata" && std::string_view(contents) == "a{sv}") {
            read_metadata(m, p);
        } else if (key == "Position") {
            read_integer(m, contents[0], p.position_us);
        } else if (key == "CanControl") {
            p.can_control = read_flag(m, contents);
        } else if (key == "CanPlay") {
            p.can_play = read_flag(m, contents);
        } else if (key == "CanPause") {
            p.can_pause = read_flag(m, contents);
        } else if (key == "CanGoNext") {
            p.can_go_next = read_flag(m, contents);
        } else if (key == "CanGoPrevious") {
            p.can_go_previous = read_flag(m, contents);
        } else if (key == "CanSeek") {
            p.can_seek = read_flag(m, contents);
        }
    });
    p.rate_adjustable = minimum_rate < maximum_rate;
}

uint64_t monotonic_us()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

/// A connection to the session bus whose answer is not waited for; null when there is no bus.
sd_bus *connect_to_bus()
{
    sd_bus *bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return nullptr;
    // The calls that take no limit of their own, such as the subscriptions, wait no longer either.
    sd_bus_set_method_call_timeout(bus, call_limit_us);
    return bus;
}

class mpris_players final : public media_players_i {
public:
    mpris_players(sd_bus *bus, handlers on_event, std::chrono::milliseconds connect_limit)
        : m_bus(bus), m_handlers(std::move(on_event)),
          m_connect_limit_us(uint64_t(std::chrono::microseconds(connect_limit).count())),
          m_connect_deadline(monotonic_us() + m_connect_limit_us)
    {}

    /// Waits at most `limit` for the bus to answer, as a bus that answers at all does at once;
    /// true when it did and the players are watched.
    bool wait_until_ready(uint64_t limit_us)
    {
        const uint64_t until = monotonic_us() + limit_us;
        for (;;) {
            int result;
            while ((result = sd_bus_process(m_bus, nullptr)) > 0) {
            }
            if (result < 0)
                return false;
            if (sd_bus_is_ready(m_bus) > 0)
                return take_up();
            const uint64_t now = monotonic_us();
            if (now >= until)
                return false;
            if (sd_bus_wait(m_bus, until - now) < 0)
                return false;
        }
    }

    bool subscribe()
    {
        // Before the first list, so that no player that comes meanwhile goes unseen.
        return match<&mpris_players::on_owner_changed>(
                   "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                   "member='NameOwnerChanged',arg0namespace='org.mpris.MediaPlayer2'") &&
               match<&mpris_players::on_properties_changed>(
                   "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',"
                   "path='/org/mpris/MediaPlayer2'") &&
               match<&mpris_players::on_seeked>(
                   "type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked',"
                   "path='/org/mpris/MediaPlayer2'");
    }

    ~mpris_players() override { disconnect(); }

    std::vector<media_player> list() override
    {
        std::vector<media_player> players;
        if (!m_ready)
            return players;
        message_ptr reply;
        if (!call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "ListNames", &reply.m,
                  [](sd_bus_message *) { return true; }) ||
            sd_bus_message_enter_container(reply.m, 'a', "s") <= 0)
            return players;
        std::vector<std::string> ids;
        const char *name = nullptr;
        while (sd_bus_message_read_basic(reply.m, 's', &name) > 0)
            if (std::string_view(name).starts_with(name_prefix) && std::string_view(name).size() > name_prefix.size())
                ids.emplace_back(name + name_prefix.size());
        std::sort(ids.begin(), ids.end());
        for (const std::string &id : ids) {
            if (!m_owners.count(id))
                if (std::string owner = owner_of(id); !owner.empty())
                    m_owners[id] = owner;
            if (auto player = read(id))
                players.push_back(std::move(*player));
        }
        return players;
    }

    std::optional<media_player> read(const std::string &id) override
    {
        media_player p;
        p.id = id;
        const std::string destination = bus_name(id);
        message_ptr player;
        if (!get_all(destination, player_iface, &player.m))
            return std::nullopt;
        read_player_properties(player.m, p);
        message_ptr root;
        if (get_all(destination, root_iface, &root.m))
            walk_dictionary(root.m, [&](std::string_view key, const char *contents) {
                if (key == "Identity")
                    p.identity = read_text(root.m, contents);
                else if (key == "DesktopEntry")
                    p.desktop_entry = read_text(root.m, contents);
            });
        return p;
    }

    bool command(const std::string &id, media_command command) override
    {
        static constexpr const char *methods[] = {"Play", "Pause", "Stop", "Next", "Previous"};
        return call(bus_name(id).c_str(), object_path, player_iface, methods[int(command)], nullptr,
                    [](sd_bus_message *) { return true; });
    }

    bool seek_by(const std::string &id, int64_t offset_us) override
    {
        return call(bus_name(id).c_str(), object_path, player_iface, "Seek", nullptr,
                    [&](sd_bus_message *m) { return sd_bus_message_append(m, "x", offset_us) >= 0; });
    }

    bool set_position(const std::string &id, const std::string &track_id, int64_t position_us) override
    {
        if (!sd_bus_object_path_is_valid(track_id.c_str()))
            return false;
        return call(bus_name(id).c_str(), object_path, player_iface, "SetPosition", nullptr, [&](sd_bus_message *m) {
            return sd_bus_message_append(m, "ox", track_id.c_str(), position_us) >= 0;
        });
    }

    bool set_shuffle(const std::string &id, bool on) override
    {
        return set_property(id, "Shuffle",
                            [&](sd_bus_message *m) { return sd_bus_message_append(m, "v", "b", int(on)) >= 0; });
    }

    bool set_loop(const std::string &id, loop_mode mode) override
    {
        static constexpr const char *names[] = {"None", "Track", "Playlist"};
        return set_property(id, "LoopStatus", [&](sd_bus_message *m) {
            return sd_bus_message_append(m, "v", "s", names[int(mode)]) >= 0;
        });
    }

    bool set_rate(const std::string &id, double rate) override
    {
        return set_property(id, "Rate",
                            [&](sd_bus_message *m) { return sd_bus_message_append(m, "v", "d", rate) >= 0; });
    }

    int descriptor() const override { return m_bus ? sd_bus_get_fd(m_bus) : -1; }

    std::chrono::milliseconds timeout() const override
    {
        if (!m_bus)
            return std::chrono::milliseconds(-1);
        uint64_t until = 0;
        if (sd_bus_get_timeout(m_bus, &until) < 0)
            until = UINT64_MAX;
        if (!m_ready)
            until = std::min(until, m_connect_deadline);
        if (until == UINT64_MAX)
            return std::chrono::milliseconds(-1);
        const uint64_t now_us = monotonic_us();
        return std::chrono::milliseconds(until <= now_us ? 0
                                                         : std::min<uint64_t>((until - now_us + 999) / 1000, INT_MAX));
    }

    bool process() override
    {
        if (!m_bus)
            return false;
        int result;
        while ((result = sd_bus_process(m_bus, nullptr)) > 0) {
        }
        if (result >= 0 && !m_ready) {
            if (sd_bus_is_ready(m_bus) > 0) {
                if (!take_up())
                    result = -1;
                else if (m_handlers.connected)
                    m_handlers.connected();
            } else if (monotonic_us() >= m_connect_deadline) {
                result = -1;
            }
        }
        // A flush waits for a bus that has not answered yet; there is nothing to flush before.
        if (result >= 0 && m_ready)
            result = sd_bus_flush(m_bus);
        return result >= 0 || reconnect();
    }

private:
    using member = int (mpris_players::*)(sd_bus_message *);

    template <member M>
    static int trampoline(sd_bus_message *m, void *self, sd_bus_error *)
    {
        return (static_cast<mpris_players *>(self)->*M)(m);
    }

    template <member M>
    bool match(const char *rule)
    {
        sd_bus_slot *slot = nullptr;
        if (sd_bus_add_match(m_bus, &slot, rule, &trampoline<M>, this) < 0)
            return false;
        m_slots.push_back(slot);
        return true;
    }

    static std::string bus_name(const std::string &id) { return std::string(name_prefix) + id; }

    /// The bus has answered: the players are watched from now on.
    bool take_up()
    {
        m_ready = subscribe();
        return m_ready;
    }

    void disconnect()
    {
        for (sd_bus_slot *slot : m_slots)
            sd_bus_slot_unref(slot);
        m_slots.clear();
        m_owners.clear();
        if (!m_bus)
            return;
        // A flush would wait for a bus that never answered.
        if (m_ready)
            sd_bus_flush_close_unref(m_bus);
        else
            sd_bus_close_unref(m_bus);
        m_bus = nullptr;
    }

    /// A bus that stood still past the limit, or failed, is asked again on a new connection, so
    /// that a bus that answers late is taken up; false when there is no bus any more.
    bool reconnect()
    {
        const bool was_ready = m_ready;
        disconnect();
        m_ready = false;
        m_bus = connect_to_bus();
        m_connect_deadline = monotonic_us() + m_connect_limit_us;
        if (was_ready && m_bus && m_handlers.lost)
            m_handlers.lost();
        return m_bus != nullptr;
    }

    template <class Append>
    bool call(const char *destination, const char *path, const char *iface, const char *method, sd_bus_message **reply,
              Append append)
    {
        // Until the bus has answered, a call would wait for it.
        if (!m_ready)
            return false;
        message_ptr request;
        if (sd_bus_message_new_method_call(m_bus, &request.m, destination, path, iface, method) < 0 ||
            !append(request.m))
            return false;
        sd_bus_error error = SD_BUS_ERROR_NULL;
        const int result = sd_bus_call(m_bus, request.m, call_limit_us, &error, reply);
        sd_bus_error_free(&error);
        return result >= 0;
    }

    bool get_all(const std::string &destination, const char *iface, sd_bus_message **reply)
    {
        return call(destination.c_str(), object_path, properties_iface, "GetAll", reply,
                    [&](sd_bus_message *m) { return sd_bus_message_append(m, "s", iface) >= 0; });
    }

    template <class Append>
    bool set_property(const std::string &id, const char *property, Append append_value)
    {
        return call(bus_name(id).c_str(), object_path, properties_iface, "Set", nullptr, [&](sd_bus_message *m) {
            return sd_bus_message_append(m, "ss", player_iface, property) >= 0 && append_value(m);
        });
    }

    std::string owner_of(const std::string &id)
    {
        message_ptr reply;
        const char *owner = nullptr;
        const std::string name = bus_name(id);
        if (call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner", &reply.m,
                 [&](sd_bus_message *m) { return sd_bus_message_append(m, "s", name.c_str()) >= 0; }) &&
            sd_bus_message_read(reply.m, "s", &owner) >= 0 && owner)
            return owner;
        return {};
    }

    /// The player that sent a message; empty for a sender that is no player.
    std::string sender_id(sd_bus_message *m) const
    {
        const char *sender = sd_bus_message_get_sender(m);
        if (!sender)
            return {};
        for (const auto &[id, owner] : m_owners)
            if (owner == sender)
                return id;
        return {};
    }

    void report(const std::string &id, const std::optional<media_player> &player, media_change change)
    {
        if (m_handlers.changed)
            m_handlers.changed(id, player, change);
    }

    int on_owner_changed(sd_bus_message *m)
    {
        const char *name = nullptr, *old_owner = nullptr, *new_owner = nullptr;
        if (sd_bus_message_read(m, "sss", &name, &old_owner, &new_owner) < 0 ||
            !std::string_view(name).starts_with(name_prefix))
            return 0;
        const std::string id = name + name_prefix.size();
        if (id.empty())
            return 0;
        if (old_owner && *old_owner) {
            m_owners.erase(id);
            report(id, std::nullopt, {});
        }
        if (new_owner && *new_owner) {
            m_owners[id] = new_owner;
            if (auto player = read(id))
                report(id, player, {true, true, true});
        }
        return 0;
    }

    int on_properties_changed(sd_bus_message *m)
    {
        const std::string id = sender_id(m);
        const char *iface = nullptr;
        if (id.empty() || sd_bus_message_read_basic(m, 's', &iface) < 0)
            return 0;
        const std::string_view interface(iface);
        if (interface != player_iface && interface != root_iface)
            return 0;
        media_change change;
        auto note = [&](std::string_view key) {
            if (key == "Metadata" || key == "Identity" || key == "DesktopEntry") {
                change.metadata = true;
                change.timeline = change.timeline || key == "Metadata";
            } else if (key == "Position") {
                change.timeline = true;
            } else {
                change.playback = true;
                change.timeline = change.timeline || key == "PlaybackStatus";
            }
        };
        walk_dictionary(m, [&](std::string_view key, const char *) { note(key); });
        if (sd_bus_message_enter_container(m, 'a', "s") > 0) {
            const char *key = nullptr;
            while (sd_bus_message_read_basic(m, 's', &key) > 0)
                note(key);
        }
        if (auto player = read(id))
            report(id, player, change);
        return 0;
    }

    int on_seeked(sd_bus_message *m)
    {
        const std::string id = sender_id(m);
        int64_t position = 0;
        if (id.empty() || sd_bus_message_read_basic(m, 'x', &position) < 0)
            return 0;
        if (auto player = read(id)) {
            player->position_us = position;
            report(id, player, {false, false, true});
        }
        return 0;
    }

    sd_bus *m_bus;
    handlers m_handlers;
    uint64_t m_connect_limit_us;
    uint64_t m_connect_deadline;
    bool m_ready = false;
    std::map<std::string, std::string> m_owners; // player id to unique bus name
    std::vector<sd_bus_slot *> m_slots;
};

} // namespace

std::unique_ptr<media_players_i> media_players_i::open(handlers on_event, std::chrono::milliseconds connect_limit)
{
    sd_bus *bus = connect_to_bus();
    if (!bus)
        return nullptr;
    auto players = std::make_unique<mpris_players>(bus, std::move(on_event), connect_limit);
    // A bus that answers does so at once; one that stands still is taken up by `process` once it answers.
    players->wait_until_ready(std::min(call_limit_us, uint64_t(std::chrono::microseconds(connect_limit).count())));
    return players;
}

}
