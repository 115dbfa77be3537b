#pragma once
// The thread that reads every registered controller about every 4 ms and posts the readings.
#include <QThread>
#include <atomic>
#include <mutex>

class controller_manager;

class InputPoller : public QThread {
public:
    explicit InputPoller(controller_manager *manager);
    ~InputPoller() override;

    void start_polling();
    void stop();
    void set_callback(void *callback, void *context);
    /// Returns once no cycle runs that may still post to a receiver removed before the call.
    void wait_for_cycle();

protected:
    void run() override;

private:
    void poll();

    controller_manager *m_manager;
    std::atomic<bool> m_stop_requested{false};
    std::mutex m_callback_lock;
    void *m_callback = nullptr;
    void *m_callback_context = nullptr;
    std::mutex m_cycle_lock;
};
