#pragma once
// Play/pause (12).
#include "quickdeck/single/media_func.h"

class media_play_func_c final : public media_func_c {
public:
    media_play_func_c();

    QString name() override;

protected:
    QString group() override { return QStringLiteral("PlayPause"); }
    QString usage_target() override { return QStringLiteral("Play/Pause"); }
};
