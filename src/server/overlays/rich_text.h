#pragma once
// The rich text of server notices and campaigns, made to take the overlays' own fonts.
#include <QString>

/// Gives links the notices' colour; a tag in capitals keeps its own.
QString colour_links(const QString &text);
/// Drops font families, font sizes and empty spans without attributes.
QString clean_rich_text(const QString &text);
