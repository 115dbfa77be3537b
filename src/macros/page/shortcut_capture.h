#pragma once
// What the stop-shortcut editor makes of the keys it captures: one key pressed and released
// alone, or a second key pressed while the first is held.
#include "shared/framework.h"

#include <QList>
#include <QPair>

class shortcut_capture_c {
public:
    /// One key of the capture, by its evdev code; true when it completed a shortcut, which
    /// `shortcut` then holds and the capture starts afresh. Keys without a usage are passed over,
    /// and so is a release whose press the capture never saw (the key that moved the focus here).
    bool key(u16 evdev_code, bool pressed);
    /// The keys of a capture that was left unfinished are forgotten.
    void reset();

    const QList<u8> &captured() const { return m_captured; }
    const QList<u8> &shortcut() const { return m_shortcut; }

private:
    /// Held keys by scan code and extended flag.
    QList<QPair<u8, u8>> m_held;
    QList<u8> m_captured;
    QList<u8> m_shortcut;
};
