#pragma once
// The user's macro library on disk, "macro_list.dat" in the macro folder: provided from the
// default library at the first start, read once, and replaced as a whole whenever the library
// differs from what the file was last known to hold.
#include "shared/macro_interfaces.h"

#include <QString>

enum class macro_file_status { loaded, missing, unreadable, wrong_magic, damaged };

struct macro_file_contents {
    macro_file_status status = macro_file_status::missing;
    /// Empty unless the status is `loaded`.
    macro_group_list groups;
    /// The first eight bytes as a big-endian number, when there were eight.
    quint64 magic = 0;
};

/// Reads a library or an exported macro file. Nothing in the file sizes the memory taken.
macro_file_contents read_macro_file(const QString &path);

/// Replaces the file at `path` with the groups, or leaves it as it was; `error` says why not.
bool write_macro_file_atomically(const QString &path, const macro_group_list &groups, QString *error = nullptr);

class macro_library_file_c {
public:
    /// The library in `folder` (created when missing).
    explicit macro_library_file_c(const QString &folder);

    QString path() const { return m_path; }
    /// The digest of the library as last read or written; empty before either.
    QString digest() const { return m_digest; }

    /// Provides the default library when there is no file yet, then reads the file. A file that
    /// can't be read is copied aside first, since the next save replaces it.
    macro_group_list load();
    /// Writes the groups unless the file already holds them. False when the write failed; the
    /// file then keeps its old bytes and the next save tries again.
    bool save(const macro_group_list &groups);

private:
    bool provide_default();
    /// True when a copy with the file's bytes is already kept beside it.
    bool copy_already_kept() const;
    void keep_copy_aside(const QString &why);

    QString m_folder;
    QString m_path;
    QString m_digest;
};

/// The resource that holds the default library.
inline constexpr char DEFAULT_MACRO_LIBRARY[] = ":/resource/config/macro_list.dat";
