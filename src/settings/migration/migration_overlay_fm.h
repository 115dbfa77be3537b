#pragma once
// Moves devices that the previous suite still drives over to this suite, with their profiles
// when the user asks: a tile for each connected device whose module offers it, then the request
// and its answer on the shared pages.
#include "settings/migration/migration_overlay_base_fm.h"

#include <QList>

class QGridLayout;
class QLabel;
class QScrollArea;
class wg_device_tile_c;
class zorvik_button_c;
class zorvik_check_box_c;
class zorvik_scaled_button_c;

class migration_overlay_fm_c : public migration_overlay_base_fm_c {
    Q_OBJECT

public:
    /// The module state of a device that the previous suite can hand over.
    static constexpr u16 previous_suite_state = 8;

    explicit migration_overlay_fm_c(migration_overlay_owner_i *owner, QWidget *parent = nullptr);
    ~migration_overlay_fm_c() override;

    /// A tile for each device on offer, then the overlay fades in on its start page.
    void show_overlay();
    /// Transfer is enabled exactly while a tile is selected.
    void update_transfer_button();

    const QList<wg_device_tile_c *> &tiles() const { return m_tiles; }

    void retranslate(u16 language) override;
    void relayout() override;

protected:
    void send_request() override;
    void take_reply(const migration_reply &reply) override;
    void close_after_success() override;
    void place_widgets() override;

private Q_SLOTS:
    void on_btn_close_clicked();

private:
    QWidget *build_start_page();
    void build_tiles();

    QWidget *m_font_carrier = nullptr;
    QWidget *m_bottom = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
    zorvik_scaled_button_c *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_scroll_contents = nullptr;
    zorvik_check_box_c *m_profiles = nullptr;
    zorvik_button_c *m_transfer = nullptr;
    zorvik_button_c *m_cancel = nullptr;
    QList<wg_device_tile_c *> m_tiles;
};
