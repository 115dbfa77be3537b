#pragma once
// Crash dumps of the suite's helper programs, named by their local time.
#include <QString>

/// Writes a dump of a crash into data_dir() + "dmp/" + `program_name`, and describes the signal
/// on standard error.
void install_program_crash_dumps(const QString &program_name);
