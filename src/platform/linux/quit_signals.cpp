#include "platform/quit_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

int g_write_end = -1;

void on_signal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] auto written = write(g_write_end, &byte, 1);
    errno = saved;
}

class self_pipe final : public quit_signals_i {
public:
    self_pipe(int read_end, int write_end) : m_read(read_end), m_write(write_end)
    {
        g_write_end = write_end;
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &m_old_term);
        sigaction(SIGINT, &action, &m_old_int);
    }
    ~self_pipe() override
    {
        sigaction(SIGTERM, &m_old_term, nullptr);
        sigaction(SIGINT, &m_old_int, nullptr);
        g_write_end = -1;
        close(m_read);
        close(m_write);
    }
    int descriptor() const override { return m_read; }
    void acknowledge() override
    {
        char buffer[64];
        while (read(m_read, buffer, sizeof buffer) > 0) {
        }
    }

private:
    int m_read;
    int m_write;
    struct sigaction m_old_term {};
    struct sigaction m_old_int {};
};

} // namespace

std::unique_ptr<quit_signals_i> quit_signals_i::install()
{
    if (g_write_end >= 0)
        return nullptr;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    return std::make_unique<self_pipe>(ends[0], ends[1]);
}

}
