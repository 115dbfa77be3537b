#include "update/archive_guard.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

QString clean_inside(const QString &folder, const QString &relative)
{
    return QDir::cleanPath(folder + u'/' + relative);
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

/// The target text of the link at `path`, or none when `path` is no link.
using link_reader = std::function<std::optional<QString>(const QString &path)>;

std::optional<QString> link_on_disk(const QString &path)
{
    if (!QFileInfo(path).isSymLink())
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(QFile::encodeName(path).toStdString(), error);
    if (error)
        return std::nullopt;
    return QFile::decodeName(QByteArray::fromStdString(target.string()));
}

/// Whether `relative`, below `folder`, stays below it once every link on the way is followed as
/// the system follows it: each step in turn, a link's target in place of the link, and a parent
/// step from where the link led. Links that go round do not stay.
bool resolves_inside(const QString &folder, const QString &relative, const link_reader &link_of)
{
    const QString root = QDir::cleanPath(folder);
    QStringList pending = relative.split(u'/', Qt::SkipEmptyParts);
    QStringList reached;
    // The system gives up after as many.
    int links_left = 40;
    while (!pending.isEmpty()) {
        const QString step = pending.takeFirst();
        if (step == QLatin1String("."))
            continue;
        if (step == QLatin1String("..")) {
            if (reached.isEmpty())
                return false;
            reached.removeLast();
            continue;
        }
        reached.append(step);
        std::optional<QString> target = link_of(root + u'/' + reached.join(u'/'));
        if (!target)
            continue;
        if (--links_left < 0)
            return false;
        reached.removeLast();
        if (QDir::isAbsolutePath(*target)) {
            // Only a target that names the folder itself, word for word, leads back in.
            if (*target != root && !target->startsWith(root + u'/'))
                return false;
            reached.clear();
            target = target->mid(root.size());
        }
        pending = target->split(u'/', Qt::SkipEmptyParts) + pending;
    }
    return true;
}

/// The folder of a member, below `folder`, as a relative path.
QString folder_of_member(const QString &clean)
{
    const qsizetype slash = clean.lastIndexOf(u'/');
    return slash < 0 ? QString() : clean.left(slash);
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
    // The links that the archive itself will make, with those already in the folder: a link is
    // judged by where the whole chain leads.
    QHash<QString, QString> link_targets;
    const QString root = QDir::cleanPath(target);
    for (const archive_member &member : members) {
        if (member.link)
            links.append(QDir::cleanPath(member.path));
        if (!member.link_target.isEmpty())
            link_targets.insert(root + u'/' + QDir::cleanPath(member.path), member.link_target);
    }
    const link_reader link_of = [&](const QString &path) -> std::optional<QString> {
        if (const auto found = link_targets.constFind(path); found != link_targets.cend())
            return *found;
        return link_on_disk(path);
    };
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
            !resolves_inside(target, folder_of_member(clean) + u'/' + member.link_target, link_of))
            return QStringLiteral("%1 links outside the folder").arg(name);
        if (!member.hard_link.isEmpty() && (absolute_name(member.hard_link) || has_parent_step(member.hard_link) ||
                                            !resolves_inside(target, member.hard_link, link_of)))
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
        if (entry.isSymLink() &&
            !resolves_inside(folder, QDir(folder).relativeFilePath(entry.filePath()), link_on_disk))
            return entry.filePath();
    }
    return {};
}
