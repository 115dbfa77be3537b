#pragma once
// Links that the content server hands out: only web pages and mail addresses reach the
// desktop's opener.
#include <QUrl>

/// Whether the link is a valid http, https or mailto address.
bool is_openable_link(const QUrl &link);
/// Opens the link with the desktop's opener when it is openable; false when refused or failed.
bool open_link(const QUrl &link);
