#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Full path of the running program file.
std::string own_executable();

/// Full path of the program file of the process that started this one; empty when unknown.
std::string parent_executable();

/// Ids of the current user's processes that run the program file at `path` (a full path).
std::vector<int> processes_running(const std::string &path);

/// Ids of the current user's processes whose program file, wherever it lies, has the name `name`,
/// compared without regard to case.
std::vector<int> processes_named(const std::string &name);

/// Those of `processes_running(path)` that share this process's runtime folder, where the local
/// sockets of the running session live: the ones that can reach this program.
std::vector<int> session_processes_running(const std::string &path);

/// Asks the current user's processes of `path` to end, waits up to `grace` for them and kills the
/// rest. True when none is left.
bool end_processes(const std::string &path, std::chrono::milliseconds grace);

/// How `end_process` ended a process.
enum class process_end {
    not_there, ///< it had ended already, or is not the user's
    ended,     ///< it ended by itself after the request
    killed,    ///< it was still there after the grace time
    unknown,   ///< it could not be watched
};

/// Asks process `pid` to end, waits up to `grace` for it, and kills it when it is still there.
process_end end_process(int pid, std::chrono::milliseconds grace);

/// A program that this process started. It runs on when the object goes; it is reaped once it ends.
class child_process_i {
public:
    /// Null when the program could not be started. Its input and output are the null device.
    static std::unique_ptr<child_process_i> start(const std::string &path, const std::vector<std::string> &arguments);

    virtual int id() const = 0;
    /// Readable once the program has ended.
    virtual int descriptor() const = 0;
    /// Collects the ended program's exit status; true once it has ended.
    virtual bool reap() = 0;

    virtual ~child_process_i() = default;
};

}

namespace platform {

/// For a program that is only a part of another: it is ended when the process that started it
/// ends, and a write to a connection whose other end has gone fails instead of ending it. False
/// when the starting process has already gone.
bool follow_parent();

/// Called first by every program of the suite: a write past the process's file-size limit then
/// fails with its error, which the writer reports as it does for a full volume, instead of ending
/// the program.
void start_program();

}
