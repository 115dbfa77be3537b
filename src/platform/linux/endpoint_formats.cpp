// Endpoint formats through the sound server. A sink or source runs in the format that its module
// was loaded with: a new format reloads the module, which must own that endpoint alone.
#include "platform/endpoint_formats.h"
#include "platform/linux/module_arguments.h"
#include "platform/linux/pulse_context.h"

#include <algorithm>
#include <chrono>
#include <list>
#include <map>
#include <optional>
#include <utility>

namespace platform {
namespace {

using linux_impl::pulse_context;
using linux_impl::unref;

std::uint16_t bits_of(pa_sample_format_t format)
{
    switch (format) {
    case PA_SAMPLE_U8:
    case PA_SAMPLE_ALAW:
    case PA_SAMPLE_ULAW:
        return 8;
    case PA_SAMPLE_S16LE:
    case PA_SAMPLE_S16BE:
        return 16;
    case PA_SAMPLE_S24LE:
    case PA_SAMPLE_S24BE:
    case PA_SAMPLE_S24_32LE:
    case PA_SAMPLE_S24_32BE:
        return 24;
    case PA_SAMPLE_S32LE:
    case PA_SAMPLE_S32BE:
    case PA_SAMPLE_FLOAT32LE:
    case PA_SAMPLE_FLOAT32BE:
        return 32;
    default:
        return 0;
    }
}

/// The module argument of a width; empty for a width the suite doesn't offer.
const char *format_name(std::uint16_t bits)
{
    switch (bits) {
    case 16:
        return "s16le";
    case 24:
        return "s24le";
    case 32:
        return "s32le";
    default:
        return "";
    }
}

/// An endpoint as the server lists it, with the module that owns it.
struct listed_endpoint {
    sound_endpoint endpoint;
    std::uint32_t module = PA_INVALID_INDEX;
};

listed_endpoint from_sink(const pa_sink_info &info)
{
    return {{info.name, info.description ? info.description : info.name, endpoint_flow::render, info.sample_spec.rate,
             bits_of(info.sample_spec.format), info.sample_spec.channels},
            info.owner_module};
}

std::optional<listed_endpoint> from_source(const pa_source_info &info)
{
    // A monitor is the output seen as an input: not an endpoint of its own.
    if (info.monitor_of_sink != PA_INVALID_INDEX)
        return std::nullopt;
    return listed_endpoint{{info.name, info.description ? info.description : info.name, endpoint_flow::capture,
                            info.sample_spec.rate, bits_of(info.sample_spec.format), info.sample_spec.channels},
                           info.owner_module};
}

/// How a request that changes the server was answered.
enum class answer { done, refused, none };

class pulse_endpoint_formats final : public endpoint_formats_i {
public:
    /// A format is set by reloading the endpoint's module, which a real device may take a while
    /// to do: the owner names the limit.
    pulse_endpoint_formats(const char *client_name, handler on_change, late_handler on_late,
                           std::chrono::milliseconds limit)
        : m_on_change(std::move(on_change)), m_on_late(std::move(on_late)), m_pulse(client_name, limit)
    {}

    /// Waits for nothing: the server's first answer, however late, starts the listening.
    void start(std::function<void()> on_unavailable)
    {
        pulse_context::lock held(m_pulse);
        m_pulse.on_answer([this] { answered(); },
                          [this, unavailable = std::move(on_unavailable)] {
                              // A connection lost after an answer fails each ask instead.
                              if (!m_listening && unavailable)
                                  unavailable();
                          });
    }

    std::optional<std::vector<sound_endpoint>> endpoints(endpoint_flow flow) override
    {
        const std::optional<std::vector<listed_endpoint>> listed = list(flow);
        if (!listed)
            return std::nullopt;
        std::vector<sound_endpoint> found;
        for (const listed_endpoint &one : *listed)
            found.push_back(one.endpoint);
        return found;
    }

    format_change set_format(const sound_endpoint &endpoint, std::uint32_t rate, std::uint16_t bits,
                             std::uint8_t channels) override
    {
        const std::string format = format_name(bits);
        if (format.empty() || rate == 0)
            return format_change::unsupported;
        std::optional<std::vector<listed_endpoint>> all = list(endpoint_flow::render);
        std::optional<std::vector<listed_endpoint>> sources = list(endpoint_flow::capture);
        if (!all || !sources)
            return format_change::gone;
        all->insert(all->end(), sources->begin(), sources->end());
        std::optional<std::uint32_t> module;
        for (const listed_endpoint &listed : *all)
            if (listed.endpoint.flow == endpoint.flow && listed.endpoint.id == endpoint.id)
                module = listed.module;
        if (!module)
            return format_change::gone;
        if (*module == PA_INVALID_INDEX)
            return format_change::shared;
        const auto owned = std::count_if(all->begin(), all->end(),
                                         [&](const listed_endpoint &listed) { return listed.module == *module; });
        if (owned != 1)
            return format_change::shared;

        pulse_context::lock held(m_pulse);
        std::optional<std::pair<std::string, std::string>> loaded = module_of(*module);
        if (!loaded)
            return format_change::gone;
        const auto &[name, arguments] = *loaded;
        const sound_endpoint before = listed_format(*all, endpoint);
        // A request whose wait gave up may still be carried out (also one asked while the owner
        // ends): nothing more is asked on a guess, and what the server did is looked at once it
        // answers.
        const answer unloaded = unload(*module);
        if (unloaded != answer::done)
            return unloaded == answer::none ? unsettled(before, name, arguments, rate, bits) : format_change::gone;
        const unsigned wanted_channels = linux_impl::takes_channels(name) ? channels : 0;
        const answer reloaded = load(name, linux_impl::with_sample_format(arguments, rate, format, wanted_channels));
        if (reloaded == answer::done)
            return format_change::changed;
        if (reloaded == answer::none)
            return unsettled(before, name, arguments, rate, bits);
        // The server refused the format: the endpoint comes back as it was.
        if (load(name, arguments) == answer::none)
            return unsettled(before, name, arguments, rate, bits);
        return format_change::refused;
    }

    void stop_waiting() override { m_pulse.stop_waiting(); }

private:
    using endpoint_key = std::pair<endpoint_flow, std::string>;

    /// An endpoint whose change was not answered in time; looked at until the server answers.
    struct unsettled_change {
        pulse_endpoint_formats *owner;
        sound_endpoint before;
        std::string module, arguments; ///< what brings it back as it was
        std::uint32_t rate;            ///< the format asked for
        std::uint16_t bits;
        std::vector<listed_endpoint> seen; ///< the look under way
    };

    static sound_endpoint listed_format(const std::vector<listed_endpoint> &all, const sound_endpoint &endpoint)
    {
        for (const listed_endpoint &listed : all)
            if (listed.endpoint.flow == endpoint.flow && listed.endpoint.id == endpoint.id)
                return listed.endpoint;
        return endpoint;
    }

    /// Lock held: notes the change whose answer did not come, and looks at the endpoint. The look
    /// is asked after the change, so its answer tells what the server did with it.
    format_change unsettled(const sound_endpoint &before, const std::string &module, const std::string &arguments,
                            std::uint32_t rate, std::uint16_t bits)
    {
        for (unsettled_change &known : m_unsettled) {
            if (known.before.flow == before.flow && known.before.id == before.id) {
                // Its look, already asked, answers after this change too.
                known.rate = rate;
                known.bits = bits;
                return format_change::unanswered;
            }
        }
        m_unsettled.push_back({this, before, module, arguments, rate, bits, {}});
        look(m_unsettled.back());
        return format_change::unanswered;
    }

    /// Lock held, any thread: lists the endpoints of the change's direction.
    void look(unsettled_change &change)
    {
        change.seen.clear();
        pa_operation *op = nullptr;
        if (change.before.flow == endpoint_flow::render) {
            op = pa_context_get_sink_info_list(
                m_pulse.context(),
                [](pa_context *, const pa_sink_info *info, int last, void *data) {
                    auto *change = static_cast<unsettled_change *>(data);
                    if (!last)
                        change->seen.push_back(from_sink(*info));
                    else
                        change->owner->looked(*change, last > 0);
                },
                &change);
        } else {
            op = pa_context_get_source_info_list(
                m_pulse.context(),
                [](pa_context *, const pa_source_info *info, int last, void *data) {
                    auto *change = static_cast<unsettled_change *>(data);
                    if (!last) {
                        if (auto endpoint = from_source(*info))
                            change->seen.push_back(*endpoint);
                    } else {
                        change->owner->looked(*change, last > 0);
                    }
                },
                &change);
        }
        if (!op)
            forget(change);
        unref(op);
    }

    /// Loop thread, lock held: the server answered the look, or gave no answer in libpulse's own
    /// time (it is asked again) or the connection is lost (nothing more can be done).
    void looked(unsettled_change &change, bool answered)
    {
        if (!answered) {
            if (pa_context_get_state(m_pulse.context()) == PA_CONTEXT_READY)
                look(change);
            else
                forget(change);
            return;
        }
        for (const listed_endpoint &listed : change.seen) {
            if (listed.endpoint.flow != change.before.flow || listed.endpoint.id != change.before.id)
                continue;
            const bool changed =
                listed.endpoint.rate == change.rate && listed.endpoint.bits == change.bits &&
                (listed.endpoint.rate != change.before.rate || listed.endpoint.bits != change.before.bits);
            tell_late(changed ? listed.endpoint : change.before,
                      changed ? late_change::changed : late_change::unchanged);
            forget(change);
            return;
        }
        // Unloaded, and not loaded in the new format: it comes back as it was.
        pa_operation *op = pa_context_load_module(
            m_pulse.context(), change.module.c_str(), change.arguments.c_str(),
            [](pa_context *c, uint32_t index, void *data) {
                auto *change = static_cast<unsettled_change *>(data);
                pulse_endpoint_formats *owner = change->owner;
                if (index == PA_INVALID_INDEX && pa_context_errno(c) == PA_ERR_TIMEOUT &&
                    pa_context_get_state(c) == PA_CONTEXT_READY) {
                    owner->look(*change);
                    return;
                }
                owner->tell_late(change->before, index == PA_INVALID_INDEX ? late_change::lost : late_change::restored);
                owner->forget(*change);
            },
            &change);
        if (!op) {
            tell_late(change.before, late_change::lost);
            forget(change);
        }
        unref(op);
    }

    void tell_late(const sound_endpoint &endpoint, late_change what)
    {
        if (m_on_late)
            m_on_late(endpoint, what);
    }

    /// Lock held.
    void forget(const unsettled_change &change)
    {
        m_unsettled.remove_if([&](const unsettled_change &known) { return &known == &change; });
    }

    static endpoint_key key_of(const sound_endpoint &endpoint) { return {endpoint.flow, endpoint.id}; }

    /// On the loop thread, lock held: tells of an endpoint that is new or runs in another format.
    void told(const sound_endpoint &endpoint)
    {
        const std::pair<std::uint32_t, std::uint16_t> format{endpoint.rate, endpoint.bits};
        auto [known, added] = m_formats.try_emplace(key_of(endpoint), format);
        if (!added && known->second == format)
            return;
        known->second = format;
        m_on_change(endpoint);
    }

    /// Lock held: the server answers, first or again after a wait ran out. The first time, the
    /// formats that the endpoints run in now are noted (only another one is a change), after the
    /// subscription, so that no change between the two is missed.
    void answered()
    {
        if (m_listening)
            return;
        m_listening = true;
        m_pulse.subscribe_unwaited(
            pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SOURCE),
            [this](pa_subscription_event_type_t type, uint32_t index) { on_event(type, index); });
        unref(pa_context_get_sink_info_list(
            m_pulse.context(),
            [](pa_context *, const pa_sink_info *info, int last, void *self) {
                if (!last)
                    static_cast<pulse_endpoint_formats *>(self)->known(from_sink(*info).endpoint);
            },
            this));
        unref(pa_context_get_source_info_list(
            m_pulse.context(),
            [](pa_context *, const pa_source_info *info, int last, void *self) {
                if (last)
                    return;
                if (auto endpoint = from_source(*info))
                    static_cast<pulse_endpoint_formats *>(self)->known(endpoint->endpoint);
            },
            this));
    }

    /// Loop thread, lock held: an endpoint's format at the start, unless a change told it already.
    void known(const sound_endpoint &endpoint)
    {
        m_formats.try_emplace(key_of(endpoint), endpoint.rate, endpoint.bits);
    }

    /// None when the server can't be asked. A connection still being made is waited for, as
    /// long as any answer.
    std::optional<std::vector<listed_endpoint>> list(endpoint_flow flow)
    {
        if (!m_pulse.ready())
            m_pulse.wait_ready();
        struct collected {
            pulse_context *pulse;
            std::vector<listed_endpoint> endpoints;
        } result{&m_pulse, {}};
        pulse_context::lock held(m_pulse);
        pa_operation *op = nullptr;
        if (flow == endpoint_flow::render) {
            op = pa_context_get_sink_info_list(
                m_pulse.context(),
                [](pa_context *, const pa_sink_info *info, int last, void *data) {
                    auto *into = static_cast<collected *>(data);
                    if (last)
                        into->pulse->signal();
                    else
                        into->endpoints.push_back(from_sink(*info));
                },
                &result);
        } else {
            op = pa_context_get_source_info_list(
                m_pulse.context(),
                [](pa_context *, const pa_source_info *info, int last, void *data) {
                    auto *into = static_cast<collected *>(data);
                    if (last)
                        into->pulse->signal();
                    else if (auto endpoint = from_source(*info))
                        into->endpoints.push_back(*endpoint);
                },
                &result);
        }
        if (!m_pulse.wait(op))
            return std::nullopt;
        return result.endpoints;
    }

    /// The module's name and arguments; lock held.
    std::optional<std::pair<std::string, std::string>> module_of(std::uint32_t index)
    {
        struct found {
            pulse_context *pulse;
            std::optional<std::pair<std::string, std::string>> module;
        } result{&m_pulse, {}};
        pa_operation *op = pa_context_get_module_info(
            m_pulse.context(), index,
            [](pa_context *, const pa_module_info *info, int last, void *data) {
                auto *into = static_cast<found *>(data);
                if (last) {
                    into->pulse->signal();
                    return;
                }
                into->module.emplace(info->name, info->argument ? info->argument : "");
            },
            &result);
        if (!m_pulse.wait(op))
            return std::nullopt;
        return result.module;
    }

    /// Lock held.
    answer unload(std::uint32_t index)
    {
        struct done {
            pulse_context *pulse;
            bool success = false;
        } result{&m_pulse};
        pa_operation *op = pa_context_unload_module(
            m_pulse.context(), index,
            [](pa_context *, int success, void *data) {
                auto *into = static_cast<done *>(data);
                into->success = success;
                into->pulse->signal();
            },
            &result);
        if (!m_pulse.wait(op))
            return answer::none;
        return result.success ? answer::done : answer::refused;
    }

    /// Lock held.
    answer load(const std::string &name, const std::string &arguments)
    {
        struct done {
            pulse_context *pulse;
            std::uint32_t index = PA_INVALID_INDEX;
        } result{&m_pulse};
        pa_operation *op = pa_context_load_module(
            m_pulse.context(), name.c_str(), arguments.c_str(),
            [](pa_context *, uint32_t index, void *data) {
                auto *into = static_cast<done *>(data);
                into->index = index;
                into->pulse->signal();
            },
            &result);
        if (!m_pulse.wait(op))
            return answer::none;
        return result.index != PA_INVALID_INDEX ? answer::done : answer::refused;
    }

    /// On the loop thread, lock held: an endpoint appeared or changed; its format is asked for
    /// without waiting, and reported from the answer.
    void on_event(pa_subscription_event_type_t type, uint32_t index)
    {
        const auto kind = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
        if (kind != PA_SUBSCRIPTION_EVENT_NEW && kind != PA_SUBSCRIPTION_EVENT_CHANGE)
            return;
        pa_operation *op = nullptr;
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK) {
            op = pa_context_get_sink_info_by_index(
                m_pulse.context(), index,
                [](pa_context *, const pa_sink_info *info, int last, void *self) {
                    if (!last)
                        static_cast<pulse_endpoint_formats *>(self)->told(from_sink(*info).endpoint);
                },
                this);
        } else if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SOURCE) {
            op = pa_context_get_source_info_by_index(
                m_pulse.context(), index,
                [](pa_context *, const pa_source_info *info, int last, void *self) {
                    if (last)
                        return;
                    if (auto endpoint = from_source(*info))
                        static_cast<pulse_endpoint_formats *>(self)->told(endpoint->endpoint);
                },
                this);
        }
        unref(op);
    }

    // The loop thread calls the handlers until the connection has gone.
    handler m_on_change;
    late_handler m_on_late;
    /// Changes not answered in time, each with its look under way; lock held.
    std::list<unsettled_change> m_unsettled;
    /// The last format of each endpoint; lock held.
    std::map<endpoint_key, std::pair<std::uint32_t, std::uint16_t>> m_formats;
    bool m_listening = false; ///< lock held
    pulse_context m_pulse;
};

} // namespace

std::unique_ptr<endpoint_formats_i> endpoint_formats_i::connect(const char *client_name, handler on_change,
                                                                std::function<void()> on_unavailable,
                                                                late_handler on_late, std::chrono::milliseconds limit)
{
    auto formats =
        std::make_unique<pulse_endpoint_formats>(client_name, std::move(on_change), std::move(on_late), limit);
    formats->start(std::move(on_unavailable));
    return formats;
}

}
