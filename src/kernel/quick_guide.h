#pragma once
// The suite's quick guide at the first start: built and queued until it has been closed once.
#include "widgets/overlays/tutorial_overlay_fm.h"

#include <QPointer>

class queue_overlay_mgr_i;

class quick_guide_c : public tutorial_overlay_owner_i {
public:
    /// The settings file that counts how often the guide was closed.
    explicit quick_guide_c(QString settings_path);
    ~quick_guide_c();

    /// Builds the guide and queues it, unless it was closed before; false when it is not queued.
    bool queue_if_new(queue_overlay_mgr_i *queue);
    tutorial_overlay_fm_c *form() const { return m_form; }

    void on_tutorial_overlay_close() override;

private:
    void build();

    QString m_settings_path;
    QPointer<tutorial_overlay_fm_c> m_form;
};
