#pragma once
// The suite's folders, and small file and timing helpers. Every folder ends in "/".
#include <QByteArray>
#include <QString>
#include <memory>

class QBuffer;
class QSharedMemory;

/// The user's data location, under which the suite keeps its data folder.
QString data_root_dir();
/// data_root_dir() + "Kelvane/Orvex II/", created when missing; the same in every program.
QString data_dir();
QString setting_dir();
QString update_dir();
QString faq_dir();
QString macro_dir();
QString change_log_dir();

/// The folder of the running program file.
QString application_dir();
/// Names another application folder for a host that embeds the kernel (a test program); every
/// library of the process sees it.
void override_application_dir(const QString &folder);
/// The environment variable that carries that folder; programs that the suite starts from a folder
/// of their own don't inherit it.
inline constexpr char application_dir_variable[] = "ORVEX_APPLICATION_DIR";

/// The folder of the previous suite as its installer recorded it; empty when it is not installed.
QString previous_suite_dir();

/// The archive program: the application folder's own "7-Zip/7za" when there is one, else 7zz.
QString archiver_path();
/// The server language code of a language index: "de", "fr" or "en".
QString language_code(unsigned language_index);

/// `name` in `folder`, matched without regard to case; `folder + name` when there is no such file.
QString find_file(const QString &folder, const QString &name);
/// The same for a whole path: its last name is matched in its folder, which is taken as it stands.
QString find_file(const QString &path);

/// Whether a copy may replace what stands at `path`: nothing, or a file that its user has not made
/// read-only (its owner may write it, for root as for anyone) in a folder this user may write. A
/// folder standing there is not replaced.
bool is_replaceable(const QString &path);

/// Copies one file to a temporary name beside its destination, with the source's mode and its
/// owner's write permission, and renames it over the destination, which a reader thus never sees
/// half written and a failed copy leaves as it was. False, and nothing changed, when the
/// destination is not `is_replaceable`.
bool copy_file_replacing(const QString &from, const QString &to);

/// `copy_file_replacing`, tried up to 20 times 100 ms apart while a reader holds the destination;
/// each failed try is logged. False when none succeeded.
bool copy_file_retrying(const QString &from, const QString &to);

/// Copies a folder tree. Each file goes to a temporary name beside its destination and is then
/// renamed over it, keeping its mode (and its owner's write permission); other files of the destination stay, and so
/// does one that is not `is_replaceable` (logged, and its copies fail). True when every file was copied.
bool copy_dir(const QString &source, const QString &destination);

/// Blocks the calling thread; a negative time returns at once.
void sleep_ms(int ms);
/// Serves the events of the calling thread for that long; a negative time returns at once.
void wait_ms(int ms);

/// A copy of a shared-memory segment's bytes; empty when it cannot be attached.
std::shared_ptr<QByteArray> read_shared_memory(QSharedMemory *segment);
/// Creates the segment with the buffer's bytes; it stays attached.
bool write_shared_memory(QSharedMemory *segment, QBuffer *buffer);

/// The path of the local socket of that name, in the user's runtime folder.
QString local_socket_path(const QString &name);
