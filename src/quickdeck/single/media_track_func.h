#pragma once
// Next track (10) and previous track (11): any id but 10 is the previous track.
#include "quickdeck/single/media_func.h"

class media_track_func_c final : public media_func_c {
public:
    media_track_func_c();

    QString name() override;

protected:
    QString group() override;
    QString usage_target() override;

private:
    bool next() { return function_id() == quickdeck_function_id::next_track; }
};
