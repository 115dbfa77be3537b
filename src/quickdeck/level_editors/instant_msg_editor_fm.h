#pragma once
// The ages of unread messages: new, recent and old, in seconds, under the communication app's card.
#include "quickdeck/level_editors/level_editor_fm.h"

class instant_msg_editor_fm_c : public level_editor_fm_c {
    Q_OBJECT

public:
    explicit instant_msg_editor_fm_c(instant_msg_eitor_owner_i *owner, QWidget *parent = nullptr);

    void set_state_threshold(int state, int seconds) { set_level_threshold(0, state, seconds); }
    void set_state_enabled(int state, bool on) { set_level_enabled(0, state, on); }
    void set_state_color(int state, QColor color) { set_level_color(0, state, color); }
    QColor state_color(int state) { return level_color(0, state); }
};
