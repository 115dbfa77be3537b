#pragma once
// Verification of a downloaded package: its MD5 against the search reply's hash, then a test of
// the whole archive by the archive program.
#include <QString>

/// The lower-case hex MD5 of the file; empty when it cannot be read to its end.
QString file_md5(const QString &path);
/// The archive program; empty when it is not installed.
QString archive_program();
/// The digest must equal `hash` exactly (lower case), and the archive program must find every
/// member whole: exit code 0 and "Everything is Ok". Blocks; run it off the GUI thread.
bool verify_package(const QString &path, const QString &hash);
