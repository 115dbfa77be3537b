#pragma once
// The updater's work once the main program has let go: the prepared "Install/" folder of the data
// folder replaces the installation file by file, the new version is recorded, the system steps of
// the device service, the virtual HID driver and the device metadata run, and retired items go.
#include <QString>
#include <QStringList>
#include <functional>

class install_sequence_c {
public:
    /// How a run ended.
    enum class outcome {
        not_stopped, ///< the main program could not be ended: nothing was touched
        installed,   ///< every file was installed and the version recorded
        incomplete,  ///< files were skipped (or there were none): the version stays the old one
    };

    using progress_fn = std::function<void(qint16 percent)>;

    /// Both folders end in "/"; `progress` is called on the running thread.
    install_sequence_c(QString install_path, QString data_path, progress_fn progress);

    /// The whole sequence; blocks the calling thread.
    outcome run();

    /// The main program's file in the installation.
    QString main_program() const;
    /// Copies the prepared folder over the installation; true when every file went in.
    bool copy_install_files();
    /// The version that the prepared folder carries; empty when it has none.
    QString new_version() const;
    /// Records the version in the install record's entry of the suite, when that entry exists.
    static void update_uninstall_version(const QString &entry, const QString &version);
    /// Removes the files and folders that earlier versions left and this one no longer has.
    void remove_obsolete_items();

private:
    bool copy_one(const QString &source, const QString &target);
    void post_progress(qint16 percent);

    const QString m_install_path;
    const QString m_data_path;
    const progress_fn m_progress;
    double m_file_count = 10.0;
    int m_copied = 0;
    QStringList m_installed;
};
