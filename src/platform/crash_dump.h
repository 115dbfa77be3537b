#pragma once
// Crash dumps: a handler of fatal signals that writes a minidump of the crashed thread (system,
// exception, registers, stack and the loaded modules) that a debugger can open, then lets the
// process end with its signal. Everything the handler needs is prepared when it is installed;
// at the crash it makes only async-signal-safe calls and allocates nothing.
#include <string>
#include <vector>

namespace platform {

struct crash_handler_settings {
    /// Where the dump goes; made, with its parents, when the handler is installed, and again at
    /// the crash when it has gone since.
    std::string folder;
    enum class naming {
        /// A random 36-character id, fixed when the handler is installed, and ".dmp".
        dump_id,
        /// The local time of the crash as "yyyy_MM_dd_hh_mm_ss" and ".dmp".
        local_time,
    } name = naming::dump_id;
    /// Writes "errCode: ", "errAddr: ", "errFlag: " and "errPara: " lines to standard error.
    bool describe_signal = false;
    /// The lines written to standard error when the dump file can't be made, and when it was
    /// made but the dump could not be written into it (nothing when empty).
    std::string open_failed_line = "hDumpFile == null";
    std::string write_failed_line;
    /// A program to run once the dump is written (its path first), with the dump's path as its
    /// last argument; the crashed process waits for it up to `program_limit_ms`, then ends it.
    std::vector<std::string> program;
    int program_limit_ms = 5000;
};

/// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT and SIGTRAP, with an
/// alternate stack for the calling thread so that a stack overflow is caught too; replaces an
/// earlier installation. False when the folder can't be made: nothing is installed then.
bool install_crash_handler(const crash_handler_settings &settings);

/// The path that the dump of a crash will have under `dump_id` naming; empty otherwise or before
/// installation.
std::string crash_dump_path();

}
