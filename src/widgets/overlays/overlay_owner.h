#pragma once
// The base of every overlay owner interface. An owner and its overlays may each die first (closing
// the window is enough), so they know of each other: a dying owner is forgotten by its overlays.
#include <vector>

class overlay_form_c;

class overlay_owner_c {
protected:
    overlay_owner_c() = default;
    // A copy watches no overlay of its own.
    overlay_owner_c(const overlay_owner_c &) {}
    overlay_owner_c &operator=(const overlay_owner_c &) { return *this; }
    /// Every overlay that still reports to this owner forgets it.
    ~overlay_owner_c();

private:
    friend class overlay_form_c;
    std::vector<overlay_form_c *> m_overlays;
};
