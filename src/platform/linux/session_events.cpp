#include "platform/session_events.h"
#include "watchers.h"

namespace platform {
namespace {

class both final : public session_watch_i {
public:
    both(std::unique_ptr<session_watch_i> a, std::unique_ptr<session_watch_i> b) : m_a(std::move(a)), m_b(std::move(b))
    {}

private:
    std::unique_ptr<session_watch_i> m_a;
    std::unique_ptr<session_watch_i> m_b;
};

} // namespace

std::unique_ptr<session_watch_i> session_watch_i::install(const handler &on_event)
{
    auto session = linux_impl::watch_logind(on_event);
    auto display = linux_impl::watch_screen_saver(on_event);
    if (!session && !display)
        return nullptr;
    return std::make_unique<both>(std::move(session), std::move(display));
}

std::unique_ptr<session_watch_i> session_watch_i::install_session_manager(handler on_event,
                                                                          std::function<void()> on_lost)
{
    return linux_impl::watch_logind(std::move(on_event), std::move(on_lost));
}

}
