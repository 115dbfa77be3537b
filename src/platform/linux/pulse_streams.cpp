// The sound streams of one output through libpulse: the sink inputs whose sink is the default
// sink at the start, followed by that sink's name across reloads of its module.
#include "platform/audio_streams.h"
#include "pulse_context.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace platform {
namespace {

using linux_impl::unref;

std::string property(const pa_proplist *list, const char *key)
{
    const char *value = list ? pa_proplist_gets(list, key) : nullptr;
    return value ? value : std::string();
}

/// The name and icon of a desktop entry "<id>.desktop" in the usual folders.
std::pair<std::string, std::string> desktop_entry(const std::string &id)
{
    if (id.empty() || id.find('/') != std::string::npos)
        return {};
    std::vector<std::string> folders;
    const char *home = std::getenv("XDG_DATA_HOME");
    const char *user = std::getenv("HOME");
    folders.push_back(home && *home ? home : std::string(user ? user : "") + "/.local/share");
    const char *dirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty())
            folders.push_back(dir);
    for (const std::string &folder : folders) {
        std::ifstream file(std::string(folder).append("/applications/").append(id).append(".desktop"));
        if (!file)
            continue;
        std::string line, name, icon;
        bool in_entry = false;
        while (std::getline(file, line)) {
            if (!line.empty() && line[0] == '[')
                in_entry = line == "[Desktop Entry]";
            else if (in_entry && line.rfind("Name=", 0) == 0 && name.empty())
                name = line.substr(5);
            else if (in_entry && line.rfind("Icon=", 0) == 0 && icon.empty())
                icon = line.substr(5);
        }
        return {name, icon};
    }
    return {};
}

audio_stream describe(const pa_sink_input_info *info)
{
    audio_stream s;
    s.id = info->index;
    s.application_id = property(info->proplist, PA_PROP_APPLICATION_ID);
    s.name = property(info->proplist, PA_PROP_APPLICATION_NAME);
    s.icon = property(info->proplist, PA_PROP_APPLICATION_ICON_NAME);
    const std::string binary = property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
    const std::string pid = property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    if (!pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos) {
        char path[4096];
        const std::string link = "/proc/" + pid + "/exe";
        if (const ssize_t n = readlink(link.c_str(), path, sizeof path - 1); n > 0)
            s.program.assign(path, size_t(n));
    }
    if (s.name.empty() || s.icon.empty()) {
        auto [entry_name, entry_icon] = desktop_entry(s.application_id.empty() ? binary : s.application_id);
        if (s.name.empty())
            s.name = entry_name;
        if (s.icon.empty())
            s.icon = entry_icon;
    }
    if (s.icon.empty())
        s.icon = binary;
    s.system_sounds = property(info->proplist, PA_PROP_MEDIA_ROLE) == "event";
    s.level = std::min(1.0, double(pa_cvolume_max(&info->volume)) / PA_VOLUME_NORM);
    s.muted = info->mute;
    return s;
}

class pulse_streams final : public audio_streams_i {
public:
    explicit pulse_streams(handlers on_event) : m_handlers(std::move(on_event)), m_context("Kelvane Orvex II") {}

    /// Waits for nothing: the server's first answer starts the watch, on the loop thread.
    void start()
    {
        linux_impl::pulse_context::lock held(m_context);
        m_context.on_answer([this] { answered(); }, [this] { unavailable(); });
    }

    std::optional<audio_stream> stream(uint32_t id) override { return query(id).found; }

    int set_level(uint32_t id, double level) override
    {
        if (!(level >= 0.0 && level <= 1.0))
            return EINVAL;
        if (const answer asked = query(id); !asked.found)
            return asked.answered ? ENOENT : m_context.ready() ? ETIMEDOUT : ENOTCONN;
        linux_impl::pulse_context::lock held(m_context);
        pa_cvolume volume;
        // Rounded up, so that every whole percentage reads back as it was set.
        const auto raw = pa_volume_t(std::ceil(level * PA_VOLUME_NORM));
        pa_cvolume_set(&volume, std::max<uint8_t>(1, m_channels[id]), raw);
        bool done = false;
        struct result {
            pulse_streams *me;
            bool *done;
        } r{this, &done};
        pa_operation *op = pa_context_set_sink_input_volume(
            m_context.context(), id, &volume,
            [](pa_context *, int success, void *data) {
                auto *r = static_cast<result *>(data);
                *r->done = success;
                r->me->m_context.signal();
            },
            &r);
        return m_context.wait(op) && done ? 0 : EIO;
    }

    bool set_muted(uint32_t id, bool muted) override
    {
        linux_impl::pulse_context::lock held(m_context);
        bool done = false;
        struct result {
            pulse_streams *me;
            bool *done;
        } r{this, &done};
        pa_operation *op = pa_context_set_sink_input_mute(
            m_context.context(), id, muted,
            [](pa_context *, int success, void *data) {
                auto *r = static_cast<result *>(data);
                *r->done = success;
                r->me->m_context.signal();
            },
            &r);
        return m_context.wait(op) && done;
    }

private:
    struct answer {
        bool answered = false;
        std::optional<audio_stream> found;
    };

    /// The stream as the server describes it now, and whether the server answered at all.
    answer query(uint32_t id)
    {
        linux_impl::pulse_context::lock held(m_context);
        struct query {
            pulse_streams *me;
            std::optional<audio_stream> found;
        } q{this, std::nullopt};
        pa_operation *op = pa_context_get_sink_input_info(
            m_context.context(), id,
            [](pa_context *, const pa_sink_input_info *info, int eol, void *data) {
                auto *q = static_cast<query *>(data);
                if (info && eol == 0 && info->sink == q->me->m_sink) {
                    q->found = describe(info);
                    q->me->m_channels[info->index] = info->volume.channels;
                }
                if (eol)
                    q->me->m_context.signal();
            },
            &q);
        // A stream that has ended is answered too, with an error.
        const bool answered = m_context.wait(op);
        return {answered, q.found};
    }

    /// Lock held, on the loop thread but for a connection that was ready when opening: the
    /// server answers, first or again.
    void answered()
    {
        if (m_started) {
            report_all();
            return;
        }
        if (m_starting)
            return;
        m_starting = true;
        unref(pa_context_get_server_info(
            m_context.context(),
            [](pa_context *, const pa_server_info *info, void *self) {
                auto *me = static_cast<pulse_streams *>(self);
                if (!info || !info->default_sink_name)
                    return me->unavailable();
                me->m_sink_name = info->default_sink_name;
                unref(pa_context_get_sink_info_by_name(me->m_context.context(), me->m_sink_name.c_str(),
                                                       &pulse_streams::on_first_sink, me));
            },
            this));
    }

    /// Loop thread: the output chosen; its streams are watched, then listed.
    static void on_first_sink(pa_context *, const pa_sink_info *info, int eol, void *self)
    {
        auto *me = static_cast<pulse_streams *>(self);
        if (info && eol == 0)
            me->m_sink = info->index;
        if (!eol)
            return;
        if (me->m_sink == PA_INVALID_INDEX)
            return me->unavailable();
        // Subscribed before the first list: a stream that begins meanwhile is reported as added.
        me->m_context.subscribe_unwaited(
            pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK_INPUT | PA_SUBSCRIPTION_MASK_SINK),
            [me](pa_subscription_event_type_t t, uint32_t index) { me->on_event(t, index); });
        unref(pa_context_get_sink_input_info_list(me->m_context.context(), &pulse_streams::on_listed, me));
    }

    /// Loop thread, lock held.
    void unavailable()
    {
        if (m_started || m_unavailable_told)
            return;
        m_unavailable_told = true;
        if (m_handlers.unavailable)
            m_handlers.unavailable();
    }

    static void on_listed(pa_context *, const pa_sink_input_info *info, int eol, void *self)
    {
        auto *me = static_cast<pulse_streams *>(self);
        if (info && eol == 0)
            me->take(info);
        if (eol)
            me->m_started = true;
    }

    /// Loop thread: a stream as the server describes it now.
    static void on_info(pa_context *, const pa_sink_input_info *info, int eol, void *self)
    {
        if (info && eol == 0)
            static_cast<pulse_streams *>(self)->take(info);
    }

    /// Loop thread: the server answers again after standing still. Every stream is described
    /// anew and reported as changed, as a change of its volume would be, so that whoever was
    /// answered with no level meanwhile asks again.
    void report_all()
    {
        unref(pa_context_get_sink_input_info_list(
            m_context.context(),
            [](pa_context *, const pa_sink_input_info *info, int eol, void *self) {
                if (info && eol == 0)
                    static_cast<pulse_streams *>(self)->take(info, true);
            },
            this));
    }

    /// `always`: a stream already known is reported as changed even when its state is the same.
    void take(const pa_sink_input_info *info, bool always = false)
    {
        const bool ours = info->sink == m_sink;
        const auto found = m_streams.find(info->index);
        if (!ours) {
            // Moved to another output: it has left this one.
            if (found != m_streams.end()) {
                m_streams.erase(found);
                if (m_handlers.removed)
                    m_handlers.removed(info->index);
            }
            return;
        }
        m_channels[info->index] = info->volume.channels;
        audio_stream s = describe(info);
        if (found == m_streams.end()) {
            m_streams[s.id] = s;
            if (m_handlers.added)
                m_handlers.added(s);
            return;
        }
        const bool changed = always || found->second.level != s.level || found->second.muted != s.muted;
        found->second = s;
        if (changed && m_handlers.changed)
            m_handlers.changed(s);
    }

    void on_event(pa_subscription_event_type_t t, uint32_t index)
    {
        const auto facility = t & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
        const auto kind = t & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (facility == PA_SUBSCRIPTION_EVENT_SINK && kind == PA_SUBSCRIPTION_EVENT_NEW) {
            // The output's module may have been loaded again, with a new index for the same name.
            unref(pa_context_get_sink_info_by_index(
                m_context.context(), index,
                [](pa_context *, const pa_sink_info *info, int eol, void *self) {
                    auto *me = static_cast<pulse_streams *>(self);
                    if (info && eol == 0 && me->m_sink_name == info->name)
                        me->m_sink = info->index;
                },
                this));
            return;
        }
        if (facility != PA_SUBSCRIPTION_EVENT_SINK_INPUT)
            return;
        if (kind == PA_SUBSCRIPTION_EVENT_REMOVE) {
            m_channels.erase(index);
            if (m_streams.erase(index) && m_handlers.removed)
                m_handlers.removed(index);
            return;
        }
        unref(pa_context_get_sink_input_info(m_context.context(), index, &pulse_streams::on_info, this));
    }

    handlers m_handlers;
    std::string m_sink_name;
    uint32_t m_sink = PA_INVALID_INDEX;
    bool m_starting = false; ///< the output is being chosen and its streams listed
    bool m_started = false;  ///< the first list is complete
    bool m_unavailable_told = false;
    std::map<uint32_t, audio_stream> m_streams;
    std::map<uint32_t, uint8_t> m_channels;
    // Last, so that it goes first: its loop thread calls into the members above until it stops.
    linux_impl::pulse_context m_context;
};

} // namespace

std::unique_ptr<audio_streams_i> audio_streams_i::open(handlers on_event)
{
    auto streams = std::make_unique<pulse_streams>(std::move(on_event));
    streams->start();
    return streams;
}

}
