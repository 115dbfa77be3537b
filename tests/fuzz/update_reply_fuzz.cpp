// Feeds arbitrary bytes to the update client's readers: the search reply, as the server could
// send it, and Update.ini, as it could be found on the disk.
#include "update/search_reply_parser.h"
#include "update/update_books.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    update_books_c books(folder.path() + u'/');
    QFile::remove(books.update_ini_path());
    const std::atomic<bool> stop = false;
    search_reply_parser_c(books, stop).parse(QJsonDocument::fromJson(bytes).toVariant().toMap());

    QFile file(books.update_ini_path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    for (const update_books_c::stored_package &package : books.stored_packages())
        books.downloaded_version(package.master_type, package.prefix);
    books.latest_version(1, QStringLiteral("Software"));
    books.autoupdate_version(1);
    books.all_packages_downloaded();
    return 0;
}
