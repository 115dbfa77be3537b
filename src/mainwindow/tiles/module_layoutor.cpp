#include "mainwindow/tiles/module_layoutor.h"
#include "mainwindow/tiles/no_device.h"
#include "shared/component_interfaces.h"
#include "shared/services.h"
#include "shared/settings_accessors.h"

#include <QGridLayout>
#include <QMap>
#include <algorithm>

namespace {

constexpr int tile_spacing = 16;

} // namespace

QList<module_layoutor_c::cell> module_layoutor_c::arrangement(const QList<u8> &kinds)
{
    const auto k1 = std::count(kinds.begin(), kinds.end(), 1) +
                    std::count_if(kinds.begin(), kinds.end(), [](u8 kind) { return kind < 1 || kind > 3; });
    const auto k2 = std::count(kinds.begin(), kinds.end(), 2);
    const auto k3 = std::count(kinds.begin(), kinds.end(), 3);
    QList<cell> cells;
    const auto count = [&](long a, long b, long c) { return k1 == a && k2 == b && k3 == c; };
    if (count(1, 0, 0) || count(0, 1, 0) || count(0, 0, 1)) {
        cells.append({0, 0, -1, -1});
    } else if (count(1, 1, 0)) {
        for (u8 kind : kinds)
            cells.append({0, kind == 1 ? 1 : 0});
    } else if (count(0, 2, 0)) {
        cells = {{0, 0}, {1, 0}};
    } else if (count(2, 0, 0)) {
        cells = {{0, 0}, {0, 1}};
    } else if (count(2, 1, 0) || count(3, 1, 0) || count(4, 1, 0)) {
        int column = 0;
        for (u8 kind : kinds) {
            if (kind != 1)
                cells.append({1, 0, 1, k1 == 4 ? 2 : -1});
            else if (column < 3)
                cells.append({0, column++});
            else
                cells.append({1, 2});
        }
    } else {
        for (int i = 0; i < kinds.size(); ++i)
            cells.append({i / 2, i % 2});
    }
    return cells;
}

module_layoutor_c::module_layoutor_c(module_mgr_i *modules, QWidget *container)
    : m_modules(modules), m_container(container)
{}

module_layoutor_c::~module_layoutor_c()
{
    drop_all();
    if (m_no_device) {
        m_no_device->setParent(nullptr);
        delete m_no_device;
    }
}

QList<module_tile_i *> module_layoutor_c::tiles() const
{
    QList<module_tile_i *> list;
    for (const tile &shown : m_tiles)
        list.append(shown.tile);
    return list;
}

QWidget *module_layoutor_c::placeholder(int index) const
{
    return index >= 0 && index < m_tiles.size() ? m_tiles[index].placeholder.data() : nullptr;
}

QList<QPair<u16, bool>> module_layoutor_c::loaded_families() const
{
    QList<QPair<u16, bool>> families;
    for (u16 type : m_modules->loaded_types()) {
        const u16 master = get_master_type(type);
        families.append({master, false});
    }
    // A family that a module answers for shows that module's tile, not the generic one.
    for (auto &family : families)
        for (u16 type : m_modules->loaded_types())
            if (get_master_type(type) == family.first && m_modules->find_module(type))
                family.second = true;
    std::sort(families.begin(), families.end());
    return families;
}

QList<QPair<u16, bool>> module_layoutor_c::shown_families() const
{
    QList<QPair<u16, bool>> families;
    for (const tile &shown : m_tiles)
        families.append({get_master_type(shown.tile->product_type()), shown.answered});
    std::sort(families.begin(), families.end());
    return families;
}

QGridLayout *module_layoutor_c::grid() const
{
    return m_container ? qobject_cast<QGridLayout *>(m_container->layout()) : nullptr;
}

void module_layoutor_c::drop(tile &dropped)
{
    if (auto *layout = grid()) {
        if (dropped.widget)
            layout->removeWidget(dropped.widget);
        if (dropped.placeholder)
            layout->removeWidget(dropped.placeholder);
    }
    // Releasing may delete the widget already: only a widget that is still there is deleted.
    dropped.tile->release();
    if (dropped.widget)
        dropped.widget->deleteLater();
    if (dropped.placeholder)
        dropped.placeholder->deleteLater();
}

void module_layoutor_c::drop_all()
{
    for (tile &dropped : m_tiles)
        drop(dropped);
    m_tiles.clear();
}

void module_layoutor_c::show_no_device_page()
{
    if (m_no_device)
        return;
    m_no_device = new no_device_fm_c;
    m_no_device->attach_to(m_container);
}

void module_layoutor_c::detach_no_device_page()
{
    if (!m_no_device)
        return;
    if (m_container)
        delete m_container->layout();
    m_no_device->setParent(nullptr);
    delete m_no_device;
    m_no_device = nullptr;
}

void module_layoutor_c::relayout()
{
    if (!m_modules || !m_container)
        return;
    const auto families = loaded_families();
    if (families == shown_families() && (m_no_device || !families.isEmpty()))
        return;
    drop_all();
    const QList<u16> loaded = m_modules->loaded_types();
    if (loaded.isEmpty())
        return show_no_device_page();
    detach_no_device_page();
    delete m_container->layout();

    QMap<u16, QList<u16>> groups;
    const auto add = [&](u16 type) {
        auto &types = groups[get_master_type(type)];
        if (!types.contains(type))
            types.append(type);
    };
    for (u16 i = 0; i < m_modules->module_count(); ++i)
        if (auto *module = m_modules->module_at(i))
            add(module->type());
    for (u16 type : loaded)
        add(type);

    for (const QList<u16> &types : std::as_const(groups)) {
        tile made;
        for (u16 type : types) {
            if (auto *module = m_modules->find_module(type)) {
                made.answered = true;
                made.tile = dynamic_cast<module_tile_i *>(module->tile());
                break;
            }
        }
        if (!made.tile) {
            made.tile = create_component<module_tile_i>(comp_type::module_tile);
            if (made.tile)
                made.tile->init(types.last(), get_device_category(types.last()) == 1 ? 2 : 1);
        }
        if (!made.tile)
            continue;
        made.widget = made.tile->widget();
        m_tiles.append(made);
    }
    auto *layout = new QGridLayout(m_container);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 18, 0);
    layout->setVerticalSpacing(tile_spacing);
    layout->setHorizontalSpacing(tile_spacing);
    arrange();
}

void module_layoutor_c::remove_panel(u16 type)
{
    if (!m_modules || !grid())
        return;
    const u16 master = get_master_type(type);
    for (int i = 0; i < m_tiles.size(); ++i) {
        if (get_master_type(m_tiles[i].tile->product_type()) == master) {
            drop(m_tiles[i]);
            m_tiles.removeAt(i);
            break;
        }
    }
    if (m_modules->loaded_types().isEmpty() && m_tiles.isEmpty())
        return show_no_device_page();
    detach_no_device_page();
    arrange();
}

void module_layoutor_c::arrange()
{
    auto *layout = grid();
    if (!layout)
        return;
    QList<u8> kinds;
    for (tile &shown : m_tiles) {
        kinds.append(shown.tile->tile_kind());
        if (shown.placeholder) {
            layout->removeWidget(shown.placeholder);
            shown.placeholder->deleteLater();
        }
    }
    const QList<cell> cells = arrangement(kinds);
    const bool side_by_side = m_tiles.size() == 2 && kinds.contains(1) && kinds.contains(2);
    for (int i = 0; i < m_tiles.size(); ++i) {
        auto *place = new QWidget(m_container);
        m_tiles[i].placeholder = place;
        layout->addWidget(place, cells[i].row, cells[i].column, cells[i].rows, cells[i].columns);
        place->show();
        m_tiles[i].tile->attach_to(place);
    }
    layout->setColumnStretch(0, side_by_side ? 2 : 0);
    layout->setColumnStretch(1, side_by_side ? 1 : 0);
}
