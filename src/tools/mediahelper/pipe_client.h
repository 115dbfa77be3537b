#pragma once
#include "gsmtc_mgr.h"
#include "platform/local_sockets.h"

#include <deque>
#include <memory>
#include <string>

/// The helper's side of the media pipe: it connects once, answers the requests and forwards the
/// players' changes, sleeping until one or the other has something.
class pipe_client_c {
public:
    /// Connects, retrying every second for as long as the starting program lives; then serves
    /// until "close" or the end of the pipe. The exit code.
    int run(const std::string &pipe_name);

private:
    bool connect(const std::string &pipe_name);
    void serve();
    bool WriteUtf8Line(const std::string &line);
    void queue_line(std::string line);
    bool flush_queued_lines();

    std::unique_ptr<platform::local_stream_i> m_pipe;
    gsmtc_mgr_c m_manager;
    std::deque<std::string> m_queue;
    bool m_close_requested = false;
};
