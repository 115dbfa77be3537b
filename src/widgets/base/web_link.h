#pragma once
// Addresses from outside that the desktop may open: web pages and mail only.
#include <QUrl>

/// http, https or mailto, with something after the scheme.
bool is_web_link(const QUrl &url);
/// Hands a web link to the desktop's opener; anything else is refused. False when nothing opened.
bool open_web_link(const QUrl &url);
