#pragma once
// One package that an update search found, and the order of versions that every part of the
// update client uses.
#include "shared/framework.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVersionNumber>
#include <memory>

struct update_info {
    u16 product = 0;
    /// "Dll" for the suite and the shared packages, else the device reply's member name.
    QString kind = QStringLiteral("Firmware");
    /// The reply's "File": the CDN page that names the package.
    QString page_link;
    QString package_link;
    QString file_name;
    /// Hexadecimal MD5 of the package.
    QString hash;
    QVersionNumber current_version;
    QVersionNumber latest_version;
    /// The device record's version; for the suite and shared packages the latest version.
    QVersionNumber record_version;
    QString json_version;
    qint64 size = 0;
    u32 retry_count = 0;
    u32 check_failures = 0;
    qint64 received = 0;
    /// Further product types that this package serves.
    QList<u16> shared_products;
};

/// Records are shared, so that a run keeps its packages while a newer result is applied.
using update_ptr = std::shared_ptr<update_info>;
/// By product type, ascending; each list in reply order.
using update_map = QMap<u16, QList<update_ptr>>;

/// Leading dot-separated integers of the text; text that does not start with one gives the empty
/// version. Never shortened: 1.2 and 1.2.0 stay apart.
QVersionNumber read_version(const QString &text);
/// Segment by segment from the first; a version that another one starts with is the lower one,
/// and the empty version is below every other.
inline bool version_less(const QVersionNumber &a, const QVersionNumber &b)
{
    return QVersionNumber::compare(a, b) < 0;
}
inline bool version_equal(const QVersionNumber &a, const QVersionNumber &b)
{
    return QVersionNumber::compare(a, b) == 0;
}
