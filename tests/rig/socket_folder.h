#pragma once
#include <QTemporaryDir>

namespace rig {

/// A private folder for the sockets of one bus or server, and for nothing else. A socket's path
/// may not pass some hundred bytes, which a folder under a long TMPDIR soon does: this one lies
/// directly in /tmp, whatever TMPDIR is, is its user's alone, and goes with the object.
class socket_folder {
public:
    socket_folder() : m_folder(QStringLiteral("/tmp/orvex-XXXXXX")) {}

    bool valid() const { return m_folder.isValid(); }
    /// Why it could not be made.
    QString error() const { return m_folder.errorString(); }
    QString path() const { return m_folder.path(); }
    QString file(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
};

}
