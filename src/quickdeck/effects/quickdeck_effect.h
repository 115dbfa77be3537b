#pragma once
// One worker thread that lights every key whose function uses one effect type: fully lit, blink
// or breathe. The thread sleeps until the next step of one of its keys is due, and without keys
// until it is woken; a colour held back behind an undelivered one is offered again shortly. It
// reads only what `add_function` and `update_function` took from the function on the GUI
// thread, and it posts the colours of each pass as one event to this object, which hands them to
// their functions on the GUI thread; it never calls a function.
#include "shared/quickdeck_interfaces.h"

#include <QColor>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <map>
#include <memory>

class quickdeck_effect_c final : public QThread {
public:
    /// The light of one key as the thread steps it.
    struct entry {
        /// Set on the GUI thread, which alone deletes the function.
        QPointer<QObject> target;
        int event_type = 0;
        int period = 0;     ///< ms between two steps
        qint64 due = 0;     ///< when the next step is due, on the thread's clock
        int brightness = 0; ///< 0..255
        int level = 0;      ///< the current alpha of blink and breathe
        int phase = 0;      ///< blink: 0 on next, 1 off next; breathe: 0 rising, 1 falling
        QColor color;       ///< the function's colour, whose alpha the steps change
        bool changed = false;
        /// Set while a posted colour has not been delivered: a busy GUI thread gets at most one.
        std::shared_ptr<std::atomic<bool>> in_flight = std::make_shared<std::atomic<bool>>(false);
    };

    explicit quickdeck_effect_c(int effect_type);
    ~quickdeck_effect_c() override;

    int effect_type() const { return m_type; }

    void run_thread();
    void request_stop();
    bool thread_running() const { return isRunning(); }

    /// Enters the function with its current light, or updates it when it is held.
    void add_function(quickdeck_function_i *function);
    void remove_function(quickdeck_function_i *function);
    /// Takes the function's current light, when it is held.
    void update_function(quickdeck_function_i *function);
    bool holds_function(quickdeck_function_i *function);
    /// How many steps the thread took, over all its keys.
    int steps() const { return m_steps.load(); }

    /// The ms between two steps of an effect at a speed.
    static int period_for(int effect_type, int speed);
    /// One step of the effect: the entry's level, phase and colour's alpha.
    static void step(int effect_type, entry &e);
    /// What a key shows: the colour scaled by its alpha, opaque.
    static QColor shown_color(const QColor &color);

protected:
    void run() override;
    /// Hands a pass's colours to their functions.
    void customEvent(QEvent *event) override;

private:
    const int m_type;
    QMutex m_lock;
    QWaitCondition m_wake;
    bool m_stop = false;
    QElapsedTimer m_clock;
    std::map<quickdeck_function_i *, entry> m_entries;
    std::atomic<int> m_steps{0};
};
