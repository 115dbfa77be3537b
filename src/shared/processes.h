#pragma once
// The suite's own helper programs, found by their program file and the current user.
#include <QString>

/// Whether a process of the current user runs the program file at `path` (a full path).
bool is_process_running(const QString &path);

/// Whether a process of the current user runs a program file named `name`, wherever it lies, the
/// name compared without regard to case.
bool is_process_named_running(const QString &name);

/// Whether such a process runs with this program's runtime folder, so that it reaches this
/// program's local sockets.
bool is_session_process_running(const QString &path);

/// Asks the current user's processes of `path` to end, waits up to `grace_ms`, then kills what is
/// left. True when none is left.
bool kill_process(const QString &path, int grace_ms = 2000);
