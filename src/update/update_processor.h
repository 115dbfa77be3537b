#pragma once
// Installs what the update client has downloaded. The suite's own road prepares the data folder's
// "Install/" from the verified packages, writes the hand-over file and starts the updater program
// from there, which replaces the installation once the main program has quit. The device-data
// road copies its package straight into the application folder while the program runs. The long
// steps run on Qt's global thread pool; the object lives in the GUI thread.
#include "update/update_books.h"

#include <QFuture>
#include <QObject>

class auto_updater_c;

class update_processor_c : public QObject {
    Q_OBJECT
public:
    /// Told when the device data are in place, and when a preparation failed.
    class owner_i {
    public:
        virtual void on_device_data_updated() = 0;
        virtual void on_preparation_failed() = 0;
        virtual ~owner_i() = default;
    };

    update_processor_c(owner_i *owner, update_books_c &books);
    /// Waits for a running worker.
    ~update_processor_c() override;

    /// Checks the free space and starts preparing "Install/"; false (with a warning box) when
    /// the packages do not fit or nothing is recorded, or while a preparation runs or the updater
    /// program runs from "Install/".
    bool prepare_update();
    /// Starts installing the device-data package; false while a preparation runs or the updater
    /// program runs from "Install/".
    bool prepare_device_data();
    /// From the start of a worker until its end has been handled on the GUI thread.
    bool busy() const { return m_busy; }

    /// The packages fit on the data folder's volume, in whole megabytes of 1000000 bytes.
    bool check_storage() const;

    static QString install_dir();
    static QString device_data_staging_dir();
    static QString hand_over_path();
    /// The updater program, as the install folder holds it.
    static QString updater_name();
    /// What the updater program needs beside it to run from the install folder.
    static QStringList updater_runtime();

    static constexpr int event_device_data_updated = 1005;
    static constexpr int event_preparation_failed = 1008;
    static constexpr int event_handed_over = 1009;

protected:
    void customEvent(QEvent *event) override;

private:
    /// No worker runs and no updater program runs from "Install/"; logs why not.
    bool may_start() const;
    void run_preparation();
    void run_device_data_update();
    bool write_hand_over() const;
    /// Extracts each package into `target`, refusing members that would leave it.
    bool extract_package(const QString &package, const QString &target, int attempts) const;
    bool copy_updater_runtime() const;
    bool start_updater() const;
    void finish(int event_type);

    owner_i *m_owner;
    update_books_c &m_books;
    QFuture<void> m_task;
    bool m_busy = false;
};
