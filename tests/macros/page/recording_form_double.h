#pragma once
// What the page asked of the editor, for the page's tests, which run without the editor.
#include "shared/macro_interfaces.h"

#include <QList>
#include <QString>

struct editor_log {
    QList<QString> calls;
    macro_record record = macro_record::blank();
    bool recording = false;
    QString shown_name;

    static editor_log &get();
    void clear() { *this = editor_log{}; }
    int count(const QString &call) const { return int(calls.count(call)); }
};
