#pragma once
// What save_loop writes, for it and for the test that checks what it left.
#include "shared/settings_file.h"

#include <QByteArray>
#include <QString>

namespace save_loop {

/// Version 0 or 1 of the plain file: several megabytes, each version with bytes of its own and
/// a different length, so that a mix or a cut of the two is neither.
inline QByteArray contents(int version)
{
    return QByteArray(version ? 6 << 20 : 5 << 20, version ? 'b' : 'a') + (version ? "end b\n" : "end a\n");
}

/// Writes version 0 or 1 of the settings file: one long value and a mark after it.
inline bool write_settings(const QString &path, int version)
{
    settings_file file(path);
    file.set_value(QStringLiteral("Data"), QStringLiteral("Body"),
                   QString(version ? 3 << 20 : 2 << 20, version ? u'b' : u'a'));
    file.set_value(QStringLiteral("Data"), QStringLiteral("Version"), version);
    return file.sync();
}

}
