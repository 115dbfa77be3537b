#pragma once
// What an update package may hold: members that stay inside the folder they are extracted to.
// Names are checked from the archive program's listing before anything is written, and the links
// that an extraction made are checked afterwards.
#include <QList>
#include <QString>

struct archive_member {
    QString path;
    bool link = false;
    /// The target as the listing names it (tar); empty where the archive keeps it as content.
    QString link_target;
    QString hard_link;
};

/// The members of a technical listing ("l -slt") of the archive program.
QList<archive_member> parse_archive_listing(const QString &listing);
/// The first member that would be written outside `target` (a folder ending in "/"), or through a
/// link, with the reason; empty when every member stays inside.
QString unsafe_member(const QList<archive_member> &members, const QString &target);
/// Lists the archive with the archive program; false when it cannot be listed whole.
bool list_archive(const QString &program, const QString &archive, QList<archive_member> &members);
/// The first link under `folder` whose target lies outside it; empty when there is none.
QString link_leaving(const QString &folder);
