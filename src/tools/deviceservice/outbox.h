#pragma once
// The frames that wait while the socket is still busy with earlier ones.
#include <QByteArray>
#include <deque>
#include <optional>

class outbox_c {
public:
    enum class kind {
        /// A newer temperature replaces one that still waits.
        temperature,
        /// Format reports wait in order.
        format,
        /// Mouse buttons wait in order, ahead of every other kind, so that no release is lost.
        button,
        /// A wheel notch is dropped while another mouse record still waits.
        wheel,
    };

    /// Frames beyond this are dropped: the main program has stopped reading.
    static constexpr std::size_t limit = 4096;

    /// False when the frame was dropped.
    bool push(kind what, QByteArray frame);
    /// The next frame to write: mouse records first, then the rest in the order they came.
    std::optional<QByteArray> take();
    bool empty() const { return m_records.empty() && m_others.empty(); }

private:
    struct entry {
        kind what;
        QByteArray frame;
    };
    std::deque<entry> m_records;
    std::deque<entry> m_others;
};
