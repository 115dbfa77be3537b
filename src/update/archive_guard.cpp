#include "update/archive_guard.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

namespace {

QString clean_inside(const QString &folder, const QString &relative)
{
    return QDir::cleanPath(folder + u'/' + relative);
}

bool inside(const QString &folder, const QString &path)
{
    const QString root = QDir::cleanPath(folder);
    return path == root || path.startsWith(root + u'/');
}

bool absolute_name(const QString &name)
{
    return name.startsWith(u'/') || name.startsWith(u'\\') || (name.size() >= 2 && name.at(1) == u':');
}

bool has_parent_step(const QString &name)
{
    QString separated = name;
    separated.replace(u'\\', u'/');
    return separated.split(u'/').contains(QStringLiteral(".."));
}

/// Where a link at `link_path` (inside `folder`) points, cleaned; relative targets count from the
/// link's own folder.
QString link_destination(const QString &link_path, const QString &target)
{
    if (QDir::isAbsolutePath(target))
        return QDir::cleanPath(target);
    return QDir::cleanPath(QFileInfo(link_path).path() + u'/' + target);
}

} // namespace

QList<archive_member> parse_archive_listing(const QString &listing)
{
    QList<archive_member> members;
    const qsizetype start = listing.indexOf(QLatin1String("\n----------"));
    if (start < 0)
        return members;
    archive_member current;
    bool open = false;
    const auto close = [&] {
        if (open)
            members.append(current);
        current = {};
        open = false;
    };
    const QStringList lines = listing.mid(start + 1).split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed().isEmpty() ? QString() : QString(raw).remove(u'\r');
        if (line.isEmpty()) {
            close();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1String(" = "));
        const QString key = equals < 0 ? line.trimmed() : line.left(equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 3);
        if (key == QLatin1String("Path")) {
            close();
            current.path = value;
            open = true;
        } else if (key == QLatin1String("Attributes")) {
            const QString mode = value.section(u' ', -1);
            if (mode.size() == 10 && mode.startsWith(u'l'))
                current.link = true;
        } else if (key == QLatin1String("Symbolic Link") && !value.isEmpty()) {
            current.link = true;
            current.link_target = value;
        } else if (key == QLatin1String("Hard Link") && !value.isEmpty()) {
            current.hard_link = value;
        }
    }
    close();
    return members;
}

QString unsafe_member(const QList<archive_member> &members, const QString &target)
{
    QStringList links;
    for (const archive_member &member : members)
        if (member.link)
            links.append(QDir::cleanPath(member.path));
    for (const archive_member &member : members) {
        const QString &name = member.path;
        if (absolute_name(name))
            return QStringLiteral("%1 has an absolute path").arg(name);
        if (has_parent_step(name))
            return QStringLiteral("%1 names a parent folder").arg(name);
        const QString clean = QDir::cleanPath(name);
        for (const QString &link : std::as_const(links))
            if (clean.startsWith(link + u'/'))
                return QStringLiteral("%1 lies under the link %2").arg(name, link);
        // A link that an earlier package left in the folder leads the same way.
        for (qsizetype at = clean.indexOf(u'/'); at > 0; at = clean.indexOf(u'/', at + 1))
            if (QFileInfo(clean_inside(target, clean.left(at))).isSymLink())
                return QStringLiteral("%1 lies under a link").arg(name);
        if (!member.link_target.isEmpty() &&
            !inside(target, link_destination(clean_inside(target, clean), member.link_target)))
            return QStringLiteral("%1 links outside the folder").arg(name);
        if (!member.hard_link.isEmpty() && (absolute_name(member.hard_link) || has_parent_step(member.hard_link)))
            return QStringLiteral("%1 links outside the folder").arg(name);
    }
    return {};
}

bool list_archive(const QString &program, const QString &archive, QList<archive_member> &members)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {QStringLiteral("l"), QStringLiteral("-slt"), QStringLiteral("--"), archive});
    const bool ran = process.waitForFinished(-1);
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    if (!ran || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    members = parse_archive_listing(output);
    return true;
}

QString link_leaving(const QString &folder)
{
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        if (!entry.isSymLink())
            continue;
        if (!inside(folder, link_destination(entry.filePath(), entry.symLinkTarget())))
            return entry.filePath();
    }
    return {};
}
