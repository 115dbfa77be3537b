// Wardex: closes the main program when the session is locked and starts it again at the unlock.
#include "platform/file_names.h"
#include "platform/install_record.h"
#include "platform/instance_lock.h"
#include "platform/processes.h"
#include "tools/wardex/wardex.h"

#include <csignal>

namespace {

/// The main program's file: in the recorded install location, else next to this program.
std::string main_program()
{
    std::string folder = platform::install_location("Kelvane", "Kelvane Orvex II");
    if (folder.empty()) {
        folder = platform::own_executable();
        folder.resize(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/'));
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/" + platform::program_file("Kelvane Orvex II.exe");
}

} // namespace

int main()
{
    platform::start_program();
    // The standard error output may be a pipe whose reader is gone.
    std::signal(SIGPIPE, SIG_IGN);
    auto lock = platform::instance_lock_i::take("OrvexII_Session_Monitor_Mutex");
    if (!lock) {
        wardex_debug("[session]A: ERROR_ALREADY_EXISTS");
        return 0;
    }
    if (!lock->holds()) {
        wardex_debug("[session]A:CreateMutexW failed");
        return 1;
    }
    return wardex_c(main_program()).run();
}
