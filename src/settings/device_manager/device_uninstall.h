#pragma once
// Removing what a device type brought with it: its firmware data, and, while its module library is
// not loaded, the library's folder and its metadata folder.
#include "shared/framework.h"

#include <QString>
#include <QStringList>
#include <functional>

/// The folders inside which an uninstall may remove anything, and those that it never removes.
struct uninstall_bounds {
    QStringList roots;
    QStringList kept;
};

/// The application and data folders as roots; the suite's own folders kept.
uninstall_bounds default_uninstall_bounds();

/// Removes `folder` with its content when it lies strictly inside one of the roots, is none of the
/// kept folders nor inside one, and no link leads to it; links inside it are removed, not
/// followed. A refused or failed removal is logged. False for those.
bool remove_device_folder(const QString &folder, const uninstall_bounds &bounds);

/// Removes `folder` when it is empty and lies where `remove_device_folder` may remove.
bool remove_empty_device_folder(const QString &folder, const uninstall_bounds &bounds);

/// The folders of one related type, as the product database gives them; empty counts as absent.
struct device_type_folders {
    QString firmware;
    QString library;
    QString metadata;
};

/// Uninstalls the related types of `type` as the device card's menu does: each type's firmware
/// data (and its parent when that is left empty), and the library and metadata folders of those
/// whose library `is_loaded` does not report. Logs each step under `name`.
void uninstall_device_types(const QString &name, const QList<u16> &related,
                            const std::function<device_type_folders(u16)> &folders_of,
                            const std::function<bool(u16)> &is_loaded, const uninstall_bounds &bounds);
