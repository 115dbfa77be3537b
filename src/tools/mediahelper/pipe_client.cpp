#include "pipe_client.h"
#include "request_handler.h"

#include "platform/processes.h"
#include "platform/readiness.h"

#include <iostream>

namespace {

void out_line(const char *text)
{
    std::cout << text << '\n';
}

void error_line(const std::string &text)
{
    std::cerr << text << std::endl;
}

} // namespace

int pipe_client_c::run(const std::string &pipe_name)
{
    if (!connect(pipe_name))
        return 0;
    serve();
    m_pipe.reset();
    m_manager.shutdown();
    std::cout.flush();
    return 0;
}

bool pipe_client_c::connect(const std::string &pipe_name)
{
    for (;;) {
        if (!platform::follow_parent())
            return false;
        m_pipe = platform::local_stream_i::connect(pipe_name);
        if (m_pipe) {
            std::cout << "[Pipe] Connected: " << platform::local_socket_path(pipe_name) << '\n';
            return true;
        }
        error_line("[Pipe] Connect failed, retrying...");
        platform::wait_readable({}, std::chrono::seconds(1));
    }
}

void pipe_client_c::queue_line(std::string line)
{
    m_queue.push_back(std::move(line));
}

bool pipe_client_c::flush_queued_lines()
{
    while (!m_queue.empty()) {
        const std::string line = std::move(m_queue.front());
        m_queue.pop_front();
        if (!WriteUtf8Line(line)) {
            error_line("[Pipe] Failed to write queued message.");
            return false;
        }
    }
    return true;
}

bool pipe_client_c::WriteUtf8Line(const std::string &line)
{
    out_line("WriteUtf8Line Start ");
    if (!m_pipe)
        return false;
    out_line("WriteUtf8Line 1 ");
    std::string bytes = line;
    bytes += '\n';
    out_line("WriteUtf8Line 2 ");
    if (!m_pipe->write_all(bytes)) {
        out_line("WriteUtf8Line Fail ");
        return false;
    }
    out_line("WriteUtf8Line End ");
    return true;
}

void pipe_client_c::serve()
{
    if (!WriteUtf8Line(std::string(connect_line)))
        return;
    m_manager.on_sessions_changed = [this] { queue_line(make_sessions_changed_event(m_manager.get_all_snapshots())); };
    m_manager.on_current_session_changed = [this](const std::string &, const std::string &) {
        queue_line(make_current_session_changed_event(m_manager.get_current_snapshot()));
    };
    m_manager.on_session_event = [this](const std::string &event, const GsmtcSnapshot &snapshot) {
        queue_line(make_session_event(event, snapshot));
    };
    // Without a session bus there are no players; the requests are answered all the same.
    if (!m_manager.init_GSMTC())
        queue_line(make_sessions_changed_event({}));
    queue_line(make_sessions_changed_event(m_manager.get_all_snapshots()));

    std::string input;
    for (;;) {
        if (!flush_queued_lines()) {
            error_line("[Pipe] Disconnected. Exiting.");
            return;
        }
        // Requests that arrived whole are answered one at a time, each before the events it made.
        if (const size_t end = input.find('\n'); end != std::string::npos) {
            const std::string line = input.substr(0, end);
            input.erase(0, end + 1);
            const std::string response = answer_request(m_manager, line, m_close_requested);
            if (!WriteUtf8Line(response)) {
                error_line("[Pipe] Failed to write response.");
                if (!m_close_requested)
                    error_line("[Pipe] Disconnected. Exiting.");
                return;
            }
            if (m_close_requested) {
                out_line("[App] Close command received. Exiting.");
                return;
            }
            continue;
        }
        const std::vector<std::size_t> ready =
            platform::wait_readable({m_pipe->descriptor(), m_manager.descriptor()}, m_manager.timeout());
        bool pipe_ready = false;
        for (const std::size_t index : ready)
            pipe_ready = pipe_ready || index == 0;
        // The bus is looked at after every wake: its library may hold messages that it has read already.
        m_manager.process();
        if (pipe_ready && m_pipe->read(input) == platform::local_stream_i::read_result::closed) {
            error_line("[Pipe] Server disconnected. Exiting.");
            error_line("[Pipe] Disconnected. Exiting.");
            return;
        }
    }
}
