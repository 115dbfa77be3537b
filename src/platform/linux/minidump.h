#pragma once
// The minidump of a crashed thread, written from a signal handler: system information, the
// exception, the thread's registers and stack, and the loaded modules with their build ids.
// Only async-signal-safe calls; the writer's buffers are static, so one dump is written at a time.
#include <csignal>
#include <ucontext.h>

namespace platform::linux_impl {

/// Writes the dump into `fd`, which is open for writing at its start; false when a write failed.
bool write_minidump(int fd, int signal_number, const siginfo_t *info, const ucontext_t *context);

}
