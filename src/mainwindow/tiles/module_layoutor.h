#pragma once
// The device tiles of the main page: one for each device family that is loaded, in an arrangement
// chosen by how many tiles of each kind there are, or the no-device page when there is none.
#include "shared/device_interfaces.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QGridLayout;
class no_device_fm_c;

class module_layoutor_c {
public:
    /// Where a tile goes in the grid; a span of -1 reaches the last row or column.
    struct cell {
        int row = 0, column = 0, rows = 1, columns = 1;
        bool operator==(const cell &) const = default;
    };
    /// The cells of tiles of these kinds, in their order.
    static QList<cell> arrangement(const QList<u8> &kinds);

    module_layoutor_c(module_mgr_i *modules, QWidget *container);
    virtual ~module_layoutor_c();

    /// Rebuilds when the loaded families, or where their tiles come from, changed.
    void relayout();
    /// Drops the tile of the type's family and arranges the rest.
    void remove_panel(u16 type);

    /// The tiles in their order and the placeholder that each sits in.
    QList<module_tile_i *> tiles() const;
    QWidget *placeholder(int index) const;
    no_device_fm_c *no_device_page() const { return m_no_device; }

private:
    struct tile {
        module_tile_i *tile = nullptr;
        QPointer<QWidget> widget;
        QPointer<QWidget> placeholder;
        /// A module answered for the family when the tile was made, whether it drew the tile or not.
        bool answered = false;
    };

    /// The master type of each loaded type and whether a module object answers for its family.
    QList<QPair<u16, bool>> loaded_families() const;
    QList<QPair<u16, bool>> shown_families() const;
    void drop(tile &dropped);
    void drop_all();
    void show_no_device_page();
    void detach_no_device_page();
    QGridLayout *grid() const;
    void arrange();

    module_mgr_i *m_modules = nullptr;
    QPointer<QWidget> m_container;
    no_device_fm_c *m_no_device = nullptr;
    QList<tile> m_tiles;
};
