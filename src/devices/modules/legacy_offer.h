#pragma once
// The offer to install the previous suite for connected devices that only it serves. The module
// manager holds and queues it; the settings make it, through the factory the kernel hands over.
#include "widgets/overlays/overlay_owner.h"
#include "widgets/overlays/queued_overlay_form.h"

#include <functional>

/// Told once the offer has closed, and once more when it goes; a repeated call does nothing.
class download_orvex_1_overlay_owner_i : public overlay_owner_c {
public:
    virtual void on_overlay_closed() = 0;

protected:
    ~download_orvex_1_overlay_owner_i() = default;
};

/// Makes the offer with its list filled; the caller holds it.
using legacy_offer_factory = std::function<queued_overlay_form_c *(download_orvex_1_overlay_owner_i *owner)>;
