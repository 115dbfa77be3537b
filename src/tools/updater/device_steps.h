#pragma once
// The install steps that reach beyond the installation folder: the record through which the device
// service is started, the virtual HID driver that a package may bring, and the device metadata
// that goes into the user's store.
#include <QString>
#include <QStringList>
#include <array>

class device_steps_c {
public:
    /// Both folders end in "/".
    device_steps_c(QString install_path, QString data_path);

    void update_device_service_task();
    void update_virtual_hid_driver();
    void copy_device_metadata();

    static bool device_service_task_exists();
    /// The recorded start command of the device service; empty without a record.
    static QString device_service_task_command();
    QString find_installed_driver_inf();
    /// The four numbers of an INF file's "DriverVer"; false when the file or its section is missing.
    static bool read_driver_version(const QString &inf, std::array<int, 4> &version);
    void run_driver_install_script();

    /// The user's store of device metadata.
    QString metadata_store() const;
    /// The INF path that a "driverfiles" listing names; empty when it names none.
    static QString inf_from_listing(const QString &listing);

private:
    QString driver_folder() const;
    QString device_console_tool() const;
    /// Whether `path` is a program that may be run for the update: a regular file of this user,
    /// executable, lying in "Install/" or the installation.
    bool may_run(const QString &path, const QString &folder) const;

    const QString m_install_path;
    const QString m_data_path;
};
