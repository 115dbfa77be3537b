#pragma once
// The support request that the help page sends through the kernel's support owner.
#include "shared/framework.h"

#include <QList>
#include <QString>

class support_i : public interface_i {
public:
    static constexpr iid id = make_iid(0xA0D8DD59, 0x6CCE, 0x4719, 0x893FA29DABA6044B);

    /// From `send` until the attempt has ended, successfully or not.
    virtual bool is_busy() = 0;
    /// Sends the form; with `include_logs` the diagnostics are collected and packed first. Posts
    /// MSG_SUPPORT_SENDING at once and MSG_SUPPORT_FINISHED only when the server took it.
    virtual void send(u16 product_type, QString name, QString email, QString message, QList<QString> attachments,
                      bool include_logs) = 0;
    virtual ~support_i() = default;
};
