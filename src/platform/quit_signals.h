#pragma once
#include <memory>

namespace platform {

/// Turns the requests to end the program (SIGTERM, SIGINT) into a descriptor that becomes readable.
class quit_signals_i {
public:
    /// Null when the requests cannot be caught.
    static std::unique_ptr<quit_signals_i> install();

    /// Readable once a request has arrived.
    virtual int descriptor() const = 0;

    /// Takes the pending requests off the descriptor.
    virtual void acknowledge() = 0;

    virtual ~quit_signals_i() = default;
};

}
