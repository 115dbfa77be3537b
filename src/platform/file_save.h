#pragma once
#include <string>
#include <string_view>

namespace platform {

/// Replaces the file at `path` with `bytes`. They go to a new file in the same folder, which is
/// flushed to the disk and renamed over the old one, so that a reader, or a program killed at any
/// moment, finds the old file or the new one, whole. The new file has the permissions `mode` or,
/// when it is -1, the old one's (`0666` less the umask for a new file). False, with the reason in
/// `error`, when it could not be replaced (also when the old file is read-only for this user); the
/// old file is then as it was and nothing is left beside it. `opened`, when given, tells whether the
/// new file could be made at all (not in a folder that this user can't write, nor over a read-only
/// file). A saved file's neighbours that a save killed between naming its new file and the rename
/// left behind are removed.
bool save_file(const std::string &path, std::string_view bytes, std::string &error, int mode = -1,
               bool *opened = nullptr);

/// Removes the leftovers of killed saves in `folder` and the folders below it: what a save killed
/// between naming its new file and the rename left, where no save of a running program is under way.
void remove_save_leftovers(const std::string &folder);

}
