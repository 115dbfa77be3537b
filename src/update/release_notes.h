#pragma once
// The release notes of ChangeLog/ReleaseNotes.json as one product type's change log shows them:
// for each version, the lines of each interface language.
#include "shared/framework.h"

#include <QJsonDocument>
#include <QMap>
#include <QStringList>
#include <QVersionNumber>

using release_notes = QMap<QVersionNumber, QMap<u16, QStringList>>;

/// The interface language of a server language code; -1 for a code that has none.
int release_notes_language(const QString &code);
/// The notes of `product_type` in the document: the suite's for 1, those of every device whose
/// master type is `product_type` otherwise. English ("en") wins over the other codes that share
/// its language.
release_notes read_release_notes(const QJsonDocument &document, u16 product_type);
/// The lines for `language`, else the English ones, of each version, highest version first;
/// versions with neither are left out.
QList<QPair<QVersionNumber, QStringList>> release_notes_for(const release_notes &notes, u16 language);
