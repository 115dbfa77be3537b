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
