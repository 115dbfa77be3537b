#pragma once
// An effect object on a clock that the test moves, over the test's layout description.
#include "qiraeffect/qira_effect.h"

#include <QString>
#include <memory>

namespace qira_test {

constexpr int mouse = 0x1001;
constexpr int keyboard = 0x1002;
constexpr int wide_keyboard = 0x2A10;
constexpr int compact_keyboard = 0x2A11;
constexpr int solo_headset = 0x2B01;
constexpr int small_mouse = 0x2C01;
constexpr int station = 0x3001;
constexpr int desk_pad = 0x3002;
constexpr int tower = 0x4005;

inline QString layout_path()
{
    return QStringLiteral(ORVEX_SOURCE_DIR "/tests/qiraeffect/ZVKDevices.json");
}

struct manual_clock : qira_clock_c {
    qint64 now = 1000;
    qint64 now_ms() const override { return now; }
};

struct effect_fixture {
    manual_clock *clock;
    std::unique_ptr<qira_effect_c> effect;

    explicit effect_fixture(const QList<int> &pids, bool with_init = true)
    {
        auto owned = std::make_unique<manual_clock>();
        clock = owned.get();
        effect = std::make_unique<qira_effect_c>(std::move(owned));
        if (with_init)
            effect->init(layout_path(), pids);
    }
};

}
