// A program that installs the crash handler and then crashes as it is told:
//   crash_victim FOLDER segv|abort|overflow|segv_after_removal id|time [PROGRAM ARGUMENTS...]
// segv_after_removal removes FOLDER and the folder above it between the installation and the crash.
#include "platform/crash_dump.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// Not null, so that no check of the compiler stops the write before the fault does; read at run
// time, so that the compiler sees no address to judge.
volatile int *volatile nowhere = reinterpret_cast<volatile int *>(16);

[[gnu::noinline]] void crash_by_null_write()
{
    *nowhere = 1;
}

[[gnu::noinline]] void crash_by_abort()
{
    std::abort();
}

[[gnu::noinline]] int crash_by_overflow(int depth)
{
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == -1) // never: the stack ends first
        return 0;
    return crash_by_overflow(depth + 1) + frame[0];
}

}

int main(int argc, char **argv)
{
    if (argc < 4)
        return 2;
    platform::crash_handler_settings settings;
    settings.folder = argv[1];
    settings.name = std::strcmp(argv[3], "time") == 0 ? platform::crash_handler_settings::naming::local_time
                                                      : platform::crash_handler_settings::naming::dump_id;
    settings.describe_signal = settings.name == platform::crash_handler_settings::naming::local_time;
    settings.program_limit_ms = 1000;
    for (int i = 4; i < argc; ++i)
        settings.program.emplace_back(argv[i]);
    if (!platform::install_crash_handler(settings)) {
        std::puts("not installed");
        return 3;
    }
    std::printf("%s\n", platform::crash_dump_path().c_str());
    std::fflush(stdout);
    if (std::strcmp(argv[2], "segv") == 0)
        crash_by_null_write();
    else if (std::strcmp(argv[2], "abort") == 0)
        crash_by_abort();
    else if (std::strcmp(argv[2], "segv_after_removal") == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(argv[1]).lexically_normal().parent_path().parent_path(),
                                    ignored);
        crash_by_null_write();
    } else if (std::strcmp(argv[2], "overflow") == 0)
        return crash_by_overflow(0);
    return 0;
}
