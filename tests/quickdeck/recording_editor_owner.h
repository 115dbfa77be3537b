#pragma once
// An owner of the level editors that keeps every call an editor makes on it, as text.
#include "quickdeck/panels/editor_seam.h"

#include <QStringList>

class recording_editor_owner : public qdf_level_editor_owner_i {
public:
    void monitor_type_changed(int type) override { calls << QStringLiteral("type %1").arg(type); }
    void show_level(int level) override { calls << QStringLiteral("show %1").arg(level); }
    void threshold_changed(int level, int value) override
    {
        calls << QStringLiteral("threshold %1 %2").arg(level).arg(value);
    }
    void level_enabled_changed(int level, bool on) override
    {
        calls << QStringLiteral("enabled %1 %2").arg(level).arg(on);
    }
    void app_changed(unsigned app_id) override { calls << QStringLiteral("app %1").arg(app_id); }

    QStringList calls;
};
