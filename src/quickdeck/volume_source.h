#pragma once
// The volume monitor of the host, and the hand-over of its notices to a key function's thread.
#include "shared/component_interfaces.h"

#include <QByteArray>

class QObject;

/// The host's volume monitor, or null when a link is missing.
system_volume_monitor_i *volume_monitor();
/// Adds or removes a listener on the monitor's list; nothing when either is missing.
void watch_volume_monitor(listener_i *listener, bool watch);

/// One notice of the monitor, as it travels to the function's thread.
struct volume_notice {
    enum kind_of { mute_changed, volume_changed, mute_state } what = mute_changed;
    int kind = 0;
    int value = 0;

    QByteArray encode() const;
    static volume_notice decode(const QByteArray &bytes);
};

/// Posts the notice to the receiver as its `value_changed` event.
void post_volume_notice(QObject *receiver, const volume_notice &notice);
