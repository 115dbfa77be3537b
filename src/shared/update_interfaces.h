#pragma once
// The software update client as the rest of the program sees it, reached through the kernel's
// `auto_updater_owner_i`.
#include "shared/interface.h"

#include <QDateTime>

class auto_updater_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xE1B079B1, 0x41EF, 0x4F39, 0x9FAF3394FFBCEC83);

    virtual void search_update(bool force) = 0;
    virtual void start_download() = 0;
    /// Prepares the downloaded updates and hands them to the updater program.
    virtual bool start_update() = 0;
    virtual bool has_update() = 0;
    virtual bool is_downloading() = 0;
    virtual bool is_searching() = 0;
    virtual bool check_packages() = 0;
    virtual void cancel_download() = 0;
    virtual QDateTime last_search_time() = 0;
    virtual ~auto_updater_i() = default;
};

/// Told by the update client how a search and a download run go; device cards and the
/// application card implement it and register with the client's `listener_mgr_i`.
class auto_updater_listener_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x0987257D, 0x3D42, 0x4D98, 0xAA44242910D9DD9D);

    virtual void on_search_finished() = 0;
    virtual void on_download_started() = 0;
    virtual void on_download_finished(bool ok) = 0;
    virtual void on_download_progress(int percent) = 0;
    /// The device data have been installed.
    virtual void on_update_finished() = 0;
    virtual ~auto_updater_listener_i() = default;
};

/// The kernel's notice that an update is there (true: found, to be downloaded; false: downloaded,
/// ready to install). Answered by whoever shows it; the client carries on without it.
class update_notice_i : public interface_i {
public:
    static constexpr iid id = make_iid(0x3F1C5A92, 0x7B4E, 0x4D21, 0x9E6A0C8D2B417F53);

    virtual void show_update_notice(bool found) = 0;
    virtual ~update_notice_i() = default;
};
