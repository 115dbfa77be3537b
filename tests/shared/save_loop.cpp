// Saves one file over and over until it is killed, alternating two large contents:
//   save_loop file|settings PATH
// It prints "saving" as each save begins and "saved" as it ends. `file` saves with save_file, `settings` writes one
// long value of a settings file. `save_loop once PATH BYTES` saves BYTES bytes once: 0 when saved.
// `save_loop copy FROM TO` copies the folder FROM into the folder TO: 0 when every file was copied.
#include "platform/processes.h"
#include "shared/file_save.h"
#include "shared/paths.h"
#include "shared/save_loop_contents.h"
#include "shared/settings_file.h"
#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    platform::start_program();
    if (argc == 4 && std::strcmp(argv[1], "once") == 0)
        return save_file(QString::fromLocal8Bit(argv[2]), QByteArray(std::atoi(argv[3]), 'x')) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "copy") == 0)
        return copy_dir(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
    if (argc != 3)
        return 2;
    const bool settings = std::strcmp(argv[1], "settings") == 0;
    const QString path = QString::fromLocal8Bit(argv[2]);
    for (int round = 0;; ++round) {
        const int version = round % 2;
        std::puts("saving");
        std::fflush(stdout);
        const bool saved =
            settings ? save_loop::write_settings(path, version) : save_file(path, save_loop::contents(version));
        if (!saved)
            return 1;
        std::puts("saved");
        std::fflush(stdout);
    }
}
