#pragma once
// Hands one device back from this suite to the previous one: a confirmation, then the request
// and its answer on the shared pages.
#include "settings/migration/migration_overlay_base_fm.h"

class QLabel;
class zorvik_button_c;

/// The transfer-back overlay reports to the same owner interface as the migration overlay.
using orvex_1_transfer_overlay_owner_i = migration_overlay_owner_i;

class orvex_1_transfer_overlay_fm_c : public migration_overlay_base_fm_c {
    Q_OBJECT

public:
    explicit orvex_1_transfer_overlay_fm_c(orvex_1_transfer_overlay_owner_i *owner, QWidget *parent = nullptr);
    ~orvex_1_transfer_overlay_fm_c() override;

    /// Shows the confirmation for the device type at once, without a fade-in.
    void show_overlay(u16 type);
    u16 type() const { return m_type; }

    void retranslate(u16 language) override;
    void relayout() override;

protected:
    void send_request() override;
    void take_reply(const migration_reply &reply) override;
    void close_after_success() override;
    /// The card spans the overlay's width, so that the failure page's three buttons fit.
    QRect card_geometry() const override;
    void place_widgets() override;

private:
    QWidget *build_start_page();
    /// Message 40 for the device, without profiles: back to the previous suite (1) or here (0).
    void announce(qint16 direction);

    QWidget *m_warning = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    zorvik_button_c *m_cancel = nullptr;
    zorvik_button_c *m_transfer = nullptr;
    u16 m_type = 0;
    /// The modules were told that the device goes back, and no failure has taken that back.
    bool m_announced_back = false;
};
