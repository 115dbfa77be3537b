#include "platform/file_save.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string folder_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

const std::string saving_mark = ".saving-";

/// `<path>.saving-<process>-<random>`: the process tells a save under way from a leftover.
std::string random_name(const std::string &path)
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    return path + saving_mark + std::to_string(::getpid()) + '-' + std::to_string(random() % 1000000000000ULL);
}

/// Whether a file named by `random_name` (its ending after the mark) may belong to a save under
/// way. Older saves named it without the process: those are all leftovers.
bool may_be_under_way(const std::string &ending)
{
    const std::size_t dash = ending.find('-');
    if (dash == std::string::npos || dash == 0 || dash > 9)
        return false;
    const std::string process = ending.substr(0, dash);
    if (process.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const auto pid = pid_t(std::stol(process));
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

/// Whether `name` is a leftover of a save: of the file `saved` when it is given, else of any file.
bool is_leftover(std::string_view name, std::string_view saved)
{
    std::size_t mark = saved.size();
    if (saved.empty()) {
        mark = name.rfind(saving_mark);
        if (mark == std::string_view::npos || mark == 0)
            return false;
    } else if (name.substr(0, mark) != saved) {
        return false;
    }
    if (name.size() <= mark + saving_mark.size() || name.substr(mark, saving_mark.size()) != saving_mark)
        return false;
    const std::string ending(name.substr(mark + saving_mark.size()));
    return ending.find_first_not_of("0123456789-") == std::string::npos && !may_be_under_way(ending);
}

/// Removes the leftovers in the folder `entries` reads: those of `saved`, or with `saved` empty
/// all of them, also in the folders below.
void remove_leftovers_in(DIR *entries, std::string_view saved)
{
    const int folder = ::dirfd(entries);
    while (const dirent *entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat found {};
        if (::fstatat(folder, entry->d_name, &found, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(found.st_mode) && saved.empty()) {
            const int below = ::openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (below < 0)
                continue;
            if (DIR *inner = ::fdopendir(below)) {
                remove_leftovers_in(inner, saved);
                ::closedir(inner);
            } else {
                ::close(below);
            }
        } else if (S_ISREG(found.st_mode) && is_leftover(name, saved)) {
            ::unlinkat(folder, entry->d_name, 0);
        }
    }
}

/// Removes the new files of saves of `path` that a killed program left beside it.
void remove_leftovers(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (DIR *entries = ::opendir(folder_of(path).c_str())) {
        remove_leftovers_in(entries, name);
        ::closedir(entries);
    }
}

/// A new file beside `path`: a nameless one where the volume has them, so that nothing is left
/// behind when the program ends during the write; else one named after `path` with a random
/// ending. `named` is empty for the nameless file.
int create_beside(const std::string &path, std::string &named)
{
    named.clear();
    const int nameless = ::open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (nameless >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return nameless;
    for (int attempt = 0; attempt < 100; ++attempt) {
        named = random_name(path);
        const int fd = ::open(named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

/// Gives the nameless file a name beside `path`, in `named`.
bool link_beside(int fd, const std::string &path, std::string &named)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        named = random_name(path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, named.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    named.clear();
    return false;
}

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = ENOSPC;
        if (written <= 0)
            return false;
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

}

void remove_save_leftovers(const std::string &folder)
{
    if (DIR *entries = ::opendir(folder.c_str())) {
        remove_leftovers_in(entries, {});
        ::closedir(entries);
    }
}

bool save_file(const std::string &path, std::string_view bytes, std::string &error, int mode, bool *opened)
{
    if (opened)
        *opened = false;
    // A file that its user made read-only stays as it is.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    std::string partial;
    const int fd = create_beside(path, partial);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (opened)
        *opened = true;
    struct stat old {};
    if (mode < 0 && ::stat(path.c_str(), &old) == 0)
        mode = int(old.st_mode & 07777);
    bool done = (mode < 0 || ::fchmod(fd, mode_t(mode)) == 0) && write_all(fd, bytes) && ::fsync(fd) == 0 &&
                (!partial.empty() || link_beside(fd, path, partial));
    if (!done)
        error = std::strerror(errno ? errno : EIO);
    if (::close(fd) != 0 && done) {
        error = std::strerror(errno);
        done = false;
    }
    if (done && ::rename(partial.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        done = false;
    }
    if (!done) {
        if (!partial.empty())
            ::unlink(partial.c_str());
        return false;
    }
    remove_leftovers(path);
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}
