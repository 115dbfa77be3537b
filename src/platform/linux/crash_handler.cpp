#include "platform/crash_dump.h"

#include "minidump.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int fatal_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr std::size_t max_arguments = 16;
constexpr std::size_t text_size = PATH_MAX;

// Everything the handler reads, prepared at installation (zero until then).
struct prepared {
    char folder[text_size];
    char dump_path[text_size]; ///< `dump_id` naming
    bool local_time;
    bool describe;
    char open_failed_line[256];
    char write_failed_line[256];
    long utc_offset; ///< seconds east of UTC, for `local_time` naming
    char program_text[max_arguments][text_size];
    char *program[max_arguments + 2];
    int program_limit_ms;
};

prepared settings;
std::atomic<bool> handling{false};
std::uint8_t alternate_stack[64 * 1024];

bool make_folders(const std::string &folder)
{
    std::string path;
    for (std::size_t at = 0; at <= folder.size(); ++at) {
        if (at == folder.size() || (folder[at] == '/' && at > 0)) {
            path = folder.substr(0, at);
            if (!path.empty() && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string random_dump_id()
{
    std::random_device source;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20)
            id += '-';
        id += "0123456789abcdef"[digit(source)];
    }
    return id;
}

// Text output without allocation.
void append(char *to, std::size_t size, const char *text)
{
    std::size_t at = std::strlen(to);
    while (*text && at + 1 < size)
        to[at++] = *text++;
    to[at] = 0;
}

void append_number(char *to, std::size_t size, unsigned long value, unsigned base, int width = 0)
{
    char digits[24];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value && count < 24);
    while (count < width && count < 24)
        digits[count++] = '0';
    char text[25];
    for (int i = 0; i < count; ++i)
        text[i] = digits[count - 1 - i];
    text[count] = 0;
    append(to, size, text);
}

void say(const char *text)
{
    [[maybe_unused]] auto written = write(STDERR_FILENO, text, std::strlen(text));
}

void say_line(const char *text)
{
    if (!*text)
        return;
    say(text);
    say("\n");
}

/// "yyyy_MM_dd_hh_mm_ss" of a time, by the civil calendar, without the C library's time zone lock.
void time_name(char *to, std::size_t size, long seconds)
{
    long days = seconds / 86400, rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Days since 1970-01-01 to a date (proleptic Gregorian).
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long day_of_era = days - era * 146097;
    const long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const long month_index = (5 * day_of_year + 2) / 153;
    const long day = day_of_year - (153 * month_index + 2) / 5 + 1;
    const long month = month_index < 10 ? month_index + 3 : month_index - 9;
    const long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    const long parts[] = {year, month, day, rest / 3600, rest / 60 % 60, rest % 60};
    for (int i = 0; i < 6; ++i) {
        if (i)
            append(to, size, "_");
        append_number(to, size, static_cast<unsigned long>(parts[i]), 10, i ? 2 : 4);
    }
}

void describe(int signal_number, const siginfo_t *info)
{
    char line[64] = "errCode: ";
    append_number(line, sizeof line, static_cast<unsigned>(signal_number), 16);
    append(line, sizeof line, "\nerrAddr: ");
    append_number(line, sizeof line, info ? reinterpret_cast<std::uintptr_t>(info->si_addr) & 0xFFFFFFFFu : 0, 16);
    say(line);
    line[0] = 0;
    append(line, sizeof line, "\nerrFlag: ");
    append_number(line, sizeof line, info ? static_cast<unsigned>(info->si_code) : 0, 16);
    append(line, sizeof line, "\nerrPara: 0\n");
    say(line);
}

/// Starts the prepared program with the dump's path and waits for it up to the limit; a
/// program that takes longer is killed. Only raw system calls: no fork handlers run.
void run_program(const char *dump_path)
{
    if (!settings.program[0])
        return;
    std::size_t count = 0;
    while (settings.program[count])
        ++count;
    settings.program[count] = const_cast<char *>(dump_path);
    settings.program[count + 1] = nullptr;
    const pid_t child = static_cast<pid_t>(syscall(SYS_fork));
    if (child == 0) {
        execve(settings.program[0], settings.program, environ);
        _exit(127);
    }
    settings.program[count] = nullptr;
    if (child < 0)
        return;
    const timespec pause{0, 20 * 1000 * 1000};
    for (int waited = 0; waited < settings.program_limit_ms; waited += 20) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) != 0)
            return;
        nanosleep(&pause, nullptr);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

/// Makes the dump folder and its missing parents again, each its user's alone, with calls that a
/// signal handler may make: the folder may have been removed since it was made at the start.
void make_folders_at_crash(const char *folder)
{
    char path[text_size] = {};
    for (std::size_t at = 0; folder[at] && at + 1 < sizeof path; ++at) {
        if (folder[at] == '/' && at > 0)
            mkdir(path, 0700);
        path[at] = folder[at];
    }
}

void handle_crash(int signal_number, siginfo_t *info, void *context)
{
    if (handling.exchange(true)) {
        // Another thread is writing the dump; the process ends with it.
        for (;;)
            pause();
    }
    if (settings.describe)
        describe(signal_number, info);
    char path[text_size] = {};
    if (settings.local_time) {
        append(path, sizeof path, settings.folder);
        time_name(path, sizeof path, time(nullptr) + settings.utc_offset);
        append(path, sizeof path, ".dmp");
    } else {
        append(path, sizeof path, settings.dump_path);
    }
    make_folders_at_crash(settings.folder);
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        say_line(settings.open_failed_line);
    } else {
        const bool written = linux_impl::write_minidump(fd, signal_number, info, static_cast<ucontext_t *>(context));
        close(fd);
        if (written)
            run_program(path);
        else
            say_line(settings.write_failed_line);
    }
    // The process ends with its signal, as without a handler.
    signal(signal_number, SIG_DFL);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal_number);
    sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);
}

} // namespace

bool install_crash_handler(const crash_handler_settings &wanted)
{
    std::string folder = wanted.folder;
    if (folder.empty() || folder.size() + 64 >= text_size || wanted.program.size() > max_arguments ||
        wanted.open_failed_line.size() >= sizeof settings.open_failed_line ||
        wanted.write_failed_line.size() >= sizeof settings.write_failed_line)
        return false;
    for (const auto &argument : wanted.program)
        if (argument.size() >= text_size)
            return false;
    if (folder.back() != '/')
        folder += '/';
    if (!make_folders(folder))
        return false;

    // The handler may run at any moment: it is blocked while the settings change.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    std::memset(&settings, 0, sizeof settings);
    std::memcpy(settings.folder, folder.c_str(), folder.size() + 1);
    settings.local_time = wanted.name == crash_handler_settings::naming::local_time;
    settings.describe = wanted.describe_signal;
    std::memcpy(settings.open_failed_line, wanted.open_failed_line.c_str(), wanted.open_failed_line.size() + 1);
    std::memcpy(settings.write_failed_line, wanted.write_failed_line.c_str(), wanted.write_failed_line.size() + 1);
    settings.program_limit_ms = wanted.program_limit_ms;
    const std::string dump = folder + random_dump_id() + ".dmp";
    std::memcpy(settings.dump_path, dump.c_str(), dump.size() + 1);
    const time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local))
        settings.utc_offset = local.tm_gmtoff;
    for (std::size_t i = 0; i < wanted.program.size() && wanted.program[i].size() < text_size; ++i) {
        std::memcpy(settings.program_text[i], wanted.program[i].c_str(), wanted.program[i].size() + 1);
        settings.program[i] = settings.program_text[i];
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = handle_crash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigfillset(&action.sa_mask);
    for (int signal_number : fatal_signals)
        sigaction(signal_number, &action, nullptr);
    return true;
}

std::string crash_dump_path()
{
    return settings.local_time ? std::string() : std::string(settings.dump_path);
}

}
