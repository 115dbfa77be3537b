#pragma once
// The hand-over file that the main program's update client leaves in the Setting folder: where
// the installation and the data folder are.
#include <QString>

struct handover {
    QString install_path;
    QString data_path;

    /// Reads "UpdateInstall.ini" of `setting_folder` and deletes it; empty paths without one.
    static handover take(const QString &setting_folder);

    /// Why these folders must not be used; empty when they may. Both must be absolute existing
    /// folders, the installation holding the main program and lying outside the prepared copy.
    QString problem(const QString &main_program_name) const;
};
