#pragma once
// A macro of the library: its record, the name of its group and an id for this run.
#include "shared/macro_interfaces.h"

#include <functional>

class macro_c : public macro_i {
public:
    macro_c(const QString &group_name, const macro_record &record);

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    void get_record(macro_record &out) override { out = m_record; }
    void set_record(const macro_record &in) override { m_record = in; }
    QString group_name() override { return m_group_name; }
    QString name() override;
    u16 trigger_mode() override;
    u16 repeat_count() override;
    u16 entry_count() override;
    int entry_kind(int i) override;
    QString entry_text(int i) override;
    u32 entry_delay(int i) override;
    quint64 entry(int i) override;
    u32 macro_id() override { return m_id; }
    void set_group_name(const QString &name) override { m_group_name = name; }
    void set_name(const QString &name) override;
    void set_trigger_mode(u16 mode) override;
    void set_repeat_count(u16 count) override;
    void set_entries(const QList<quint64> &entries) override;

    const macro_record &record() const { return m_record; }

private:
    bool used(int i);

    QString m_group_name;
    u32 m_id;
    macro_record m_record;
};

/// An id for a macro of this run, never 0, from the 32-bit numbers that `next` draws.
u32 draw_macro_id(const std::function<quint32()> &next);
/// The record's name, up to its first NUL and never beyond the field.
QString macro_record_name(const macro_record &record);
/// Clears the name field and stores at most 79 bytes of the name's UTF-8, cut between characters.
void set_macro_record_name(macro_record &record, const QString &name);
/// The display text of an entry code: "Delay", F13 to F24, else the key's name in the desktop's
/// layout (empty where the desktop names none).
QString macro_entry_text(u8 code);
