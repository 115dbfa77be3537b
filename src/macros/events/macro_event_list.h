#pragma once
// A macro's events while it is recorded or edited: presses and releases of keys and mouse
// buttons in playback order, each with the wait after it, and the groups that chords form. A group
// is a run of neighbouring events; an event belongs to at most one. The recorder, the editor and
// the record that Save builds all work on this list; it knows nothing of how it is drawn.
#include "shared/macro_interfaces.h"

#include <QList>
#include <QString>
#include <functional>

struct macro_event {
    /// HID keyboard usage, or MACRO_CODE_LEFT_BUTTON and its neighbours; 0 for a key without one.
    u8 code = 0;
    /// MACRO_ENTRY_PRESS or MACRO_ENTRY_RELEASE.
    u8 kind = MACRO_ENTRY_PRESS;
    /// Milliseconds waited after this event.
    u32 delay = 0;
    QString name;
    /// 0 for none; neighbouring events with the same number form one group.
    u32 group = 0;
};

/// One group: `count` events from `first`.
struct macro_event_group {
    int first = 0;
    int count = 0;
    int last() const { return first + count - 1; }
    bool contains(int i) const { return i >= first && i < first + count; }
};

/// The display name of a HID usage (or mouse-button code), as the editor shows it.
QString macro_key_name(u8 code);

class macro_event_list_c {
public:
    static constexpr int max_events = macro_record::max_entries;

    int size() const { return int(m_events.size()); }
    bool empty() const { return m_events.isEmpty(); }
    const macro_event &at(int i) const { return m_events[i]; }
    const QList<macro_event> &events() const { return m_events; }

    /// The groups in list order.
    const QList<macro_event_group> &groups() const;
    /// The group index of event i, -1 for none.
    int group_of(int i) const;

    /// Appends an event, joining the last event's group or starting a new group. False, and
    /// nothing changes, when the list is full.
    bool append(const macro_event &event, bool join_last_group);
    /// Removes events [first, first + count).
    void remove(int first, int count);
    void clear();

    /// The other half of event i's pair: for a press the first later release of its code, for a
    /// release the nearest earlier press; -1 when there is none. `within` limits the search to
    /// events [within.first, within.last()].
    int partner(int i) const;
    int partner_within(int i, const macro_event_group &within) const;

    /// Removes event i and its partner; groups left empty go with them.
    void remove_pair(int i);
    void remove_group(int g);
    /// A copy of group g right after it. False when the list would be too long.
    bool duplicate_group(int g);
    /// A press and a release of `code` with `delay` after event `index`, in its group; at the end
    /// and in no group when `index` is outside the list. False when the list would be too long.
    bool insert_pair(int index, u8 code, u32 delay);
    /// Event i and its partner become `code`.
    void remap_pair(int i, u8 code);
    /// Sets the delay of one event.
    void set_delay(int i, u32 delay);
    /// Every delay but the last's from `value`.
    void set_delays(const std::function<u32()> &value);

    /// The record of these events (the last one's delay as it is).
    macro_record to_record(const QString &name, u16 trigger_mode, u16 repeat_count) const;
    /// Replaces the events by those of a record, grouped by the nesting of presses and releases.
    void load(const macro_record &record);

private:
    u32 new_group() { return ++m_last_group; }

    /// Any change but an append makes the groups be found again.
    void changed() { m_groups_valid = false; }

    QList<macro_event> m_events;
    u32 m_last_group = 0;
    mutable QList<macro_event_group> m_groups;
    mutable bool m_groups_valid = true;
};
