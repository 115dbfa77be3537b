#pragma once
// The states of a call: incoming, answered and declined, under the communication app's card.
#include "quickdeck/level_editors/level_editor_fm.h"

class instant_call_editor_fm_c : public level_editor_fm_c {
    Q_OBJECT

public:
    explicit instant_call_editor_fm_c(instant_call_eitor_owner_i *owner, QWidget *parent = nullptr);

    void set_state_enabled(int state, bool on) { set_level_enabled(0, state, on); }
    void set_state_color(int state, QColor color) { set_level_color(0, state, color); }
    QColor state_color(int state) { return level_color(0, state); }
};
