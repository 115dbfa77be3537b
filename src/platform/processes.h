#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace platform {

/// Full path of the running program file.
std::string own_executable();

/// Full path of the program file of the process that started this one; empty when unknown.
std::string parent_executable();

/// Ids of the current user's processes that run the program file at `path` (a full path).
std::vector<int> processes_running(const std::string &path);

/// Asks the current user's processes of `path` to end, waits up to `grace` for them and kills the
/// rest. True when none is left.
bool end_processes(const std::string &path, std::chrono::milliseconds grace);

}
