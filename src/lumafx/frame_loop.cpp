#include "lumafx/frame_loop.h"

#include <algorithm>

frame_loop_c::~frame_loop_c()
{
    {
        std::lock_guard lock(m_lock);
        m_quit = true;
        m_due.clear();
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

frame_loop_c &frame_loop_c::instance()
{
    static frame_loop_c loop;
    return loop;
}

void frame_loop_c::add(frame_client_i *client, int first_delay_ms)
{
    std::unique_lock lock(m_lock);
    m_due[client] = clock::now() + std::chrono::milliseconds(std::max(first_delay_ms, 0));
    if (!m_thread_running) {
        // A thread that ended for want of clients is collected before the next one starts.
        if (m_thread.joinable()) {
            lock.unlock();
            m_thread.join();
            lock.lock();
        }
        if (!m_thread_running && !m_thread.joinable()) {
            m_thread_running = true;
            m_thread = std::thread([this] { run(); });
        }
    }
    m_changed.notify_all();
}

void frame_loop_c::remove(frame_client_i *client)
{
    std::unique_lock lock(m_lock);
    m_due.erase(client);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_current != client; });
}

void frame_loop_c::hurry(frame_client_i *client, int delay_ms)
{
    std::lock_guard lock(m_lock);
    const auto found = m_due.find(client);
    if (found == m_due.end())
        return;
    found->second = std::min(found->second, clock::now() + std::chrono::milliseconds(delay_ms));
    m_changed.notify_all();
}

bool frame_loop_c::contains(frame_client_i *client)
{
    std::lock_guard lock(m_lock);
    return m_due.count(client) != 0;
}

bool frame_loop_c::running()
{
    std::lock_guard lock(m_lock);
    return m_thread_running;
}

void frame_loop_c::run()
{
    std::unique_lock lock(m_lock);
    while (!m_quit && !m_due.empty()) {
        const auto next = std::min_element(m_due.begin(), m_due.end(),
                                           [](const auto &a, const auto &b) { return a.second < b.second; });
        const auto due = next->second;
        if (clock::now() < due) {
            m_changed.wait_until(lock, due);
            continue;
        }
        frame_client_i *client = next->first;
        m_current = client;
        lock.unlock();
        const int delay = client->run_frame();
        lock.lock();
        m_current = nullptr;
        const auto found = m_due.find(client);
        if (found != m_due.end()) {
            if (delay < 0) {
                m_due.erase(found);
            } else {
                // The next frame is due one period after this one was: lateness does not add up,
                // but a frame far behind starts a new count from now.
                auto following = due + std::chrono::milliseconds(delay);
                const auto now = clock::now();
                if (following < now - std::chrono::milliseconds(delay))
                    following = now;
                found->second = std::min(found->second == due ? following : found->second, following);
            }
        }
        m_changed.notify_all();
    }
    m_thread_running = false;
    m_changed.notify_all();
}
