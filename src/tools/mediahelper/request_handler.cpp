#include "request_handler.h"

#include <new>

namespace {

const std::string done_member = R"("message":"done")";

using plain_command = bool (gsmtc_c::*)();

struct plain_row {
    std::string_view command;
    plain_command run;
};

constexpr plain_row plain_commands[] = {
    {"play_pause", &gsmtc_c::play_pause},           {"stop", &gsmtc_c::stop},
    {"go_to_next_song", &gsmtc_c::go_to_next_song}, {"go_to_prev_song", &gsmtc_c::go_to_prev_song},
    {"trigger_rewind", &gsmtc_c::trigger_rewind},   {"trigger_forward", &gsmtc_c::trigger_forward},
};

/// Runs the command on the session of that key, if there is one; a key without a session is
/// answered as done.
template <class F>
std::string run_on(gsmtc_mgr_c &manager, const std::string &aumid, std::string_view command, F run)
{
    if (const std::shared_ptr<gsmtc_c> session = manager.find(aumid); session && !run(*session))
        throw command_failed();
    return make_ok_response(command, done_member);
}

} // namespace

std::string handle_request(gsmtc_mgr_c &manager, std::string_view line, bool &close_requested)
{
    std::string type;
    if (!json_read_string(line, "type", type) || type != "request")
        return make_error_response("unknown", "invalid_request_type");
    std::string command;
    if (!json_read_string(line, "command", command))
        return make_error_response("unknown", "missing_command");
    if (command == "close") {
        close_requested = true;
        return make_ok_response(command, R"("message":"closing")");
    }
    if (command == "get_all_sessions")
        return make_ok_response(command, "\"sessions\":" + sessions_to_json(manager.get_all_snapshots()));
    if (command == "get_current_session") {
        const auto current = manager.get_current_snapshot();
        return make_ok_response(command, "\"session\":" + (current ? session_to_json(*current) : std::string("null")));
    }
    std::string aumid;
    if (!json_read_string(line, "aumid", aumid))
        return make_error_response(command, "missing_aumid");
    for (const plain_row &row : plain_commands)
        if (command == row.command)
            return run_on(manager, aumid, command, [&](gsmtc_c &s) { return (s.*row.run)(); });
    if (command == "change_shuffle") {
        bool shuffle = false;
        if (!json_read_bool(line, "shuffle", shuffle))
            return make_error_response(command, "missing_shuffle");
        return run_on(manager, aumid, command, [&](gsmtc_c &s) { return s.change_shuffle(shuffle); });
    }
    if (command == "change_repeat_mode") {
        std::int32_t mode = 0;
        if (!json_read_int(line, "mode", mode))
            return make_error_response(command, "missing_mode");
        return run_on(manager, aumid, command, [&](gsmtc_c &s) { return s.change_repeat_mode(mode); });
    }
    if (command == "change_playback_position") {
        std::int64_t value_ms = 0;
        if (!json_read_int64(line, "value_ms", value_ms))
            return make_error_response(command, "missing_value_ms");
        return run_on(manager, aumid, command, [&](gsmtc_c &s) { return s.change_playback_position(value_ms); });
    }
    if (command == "change_playback_rate") {
        double rate = 0;
        if (!json_read_double(line, "rate", rate))
            return make_error_response(command, "missing_rate");
        return run_on(manager, aumid, command, [&](gsmtc_c &s) { return s.change_playback_rate(rate); });
    }
    return make_error_response(command, "invalid_command");
}

std::string answer_request(gsmtc_mgr_c &manager, std::string_view line, bool &close_requested)
{
    try {
        return handle_request(manager, line, close_requested);
    } catch (const request_error &e) {
        return make_error_response("unknown", std::string("exception:") + e.what());
    } catch (const std::bad_alloc &) {
        return make_error_response("unknown", "exception:bad allocation");
    } catch (...) {
        return make_error_response("unknown", "unknown_exception");
    }
}
