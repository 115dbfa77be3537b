#pragma once
// A module manager of the test's own, with modules that write down what they are asked.
#include "shared/device_interfaces.h"

#include <QDataStream>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>

class fake_tile : public QWidget, public module_tile_i {
public:
    fake_tile(u16 type, u8 kind) : m_type(type), m_kind(kind) {}
    void *query_interface(const iid &asked) override { return answer_query<module_tile_i>(this, asked); }
    // The module keeps its tile: releasing it only lets it go.
    void release() override { ++released; }
    void init(u16, u32) override {}
    void attach_to(QWidget *placeholder) override { setParent(placeholder), show(); }
    QWidget *widget() override { return this; }
    u16 product_type() override { return m_type; }
    u8 tile_kind() override { return m_kind; }

    int released = 0;
    u16 m_type;
    u8 m_kind;
};

/// A device module that draws no page but writes down what it is asked; it answers its bookmarks'
/// tooltips and whether it may be left.
class fake_module : public device_module_i, public generic_usage_i {
public:
    fake_module(u16 type, u8 kind) : m_type(type), m_tile(new fake_tile(type, kind)) {}
    void *query_interface(const iid &asked) override
    {
        if (asked == generic_usage_i::id)
            return static_cast<generic_usage_i *>(this);
        return answer_query<device_module_i>(this, asked);
    }
    void release() override {}
    void name(QString &out) override { out = QString::number(m_type); }
    u16 type() override { return m_type; }
    u16 module_state() override { return state; }
    profile_mgr_owner_i *profile_owner() override { return nullptr; }
    void init(orvex_kernel_i *) override {}
    void show(QWidget *, u16 page) override { calls.append(QStringLiteral("show %1").arg(page)); }
    void select_bookmark(u16 id) override { calls.append(QStringLiteral("bookmark %1").arg(id)); }
    void hide() override { calls.append(QStringLiteral("hide")); }
    QWidget *tile() override { return m_tile; }
    void bookmarks(QList<module_bookmark> &out) override { out = marks; }
    void start_update() override {}

    bool get(QString key, QByteArray &out) override
    {
        QDataStream stream(&out, QIODevice::WriteOnly);
        if (key == QStringLiteral("BookmarkTooltips"))
            stream << tooltips;
        else if (key == QStringLiteral("QueryBackToMainPagePermission"))
            stream << may_leave;
        else
            return false;
        return true;
    }
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    u16 m_type;
    QPointer<fake_tile> m_tile;
    QList<module_bookmark> marks;
    QMap<quint16, QString> tooltips;
    bool may_leave = true;
    u16 state = 0;
    QStringList calls;
};

class fake_modules : public module_mgr_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<module_mgr_i>(this, asked); }
    void release() override {}
    void init() override {}
    void load_module(u16) override {}
    void unload_module(u16) override {}
    void set_define_value(u16, u16) override {}
    void remove_define_value(u16) override {}
    u16 module_count() override { return u16(modules.size()); }
    device_module_i *module_at(u16 index) override { return std::next(modules.begin(), index)->second.get(); }
    device_module_i *find_module(u16 type) override
    {
        auto found = modules.find(type);
        return found == modules.end() ? nullptr : found->second.get();
    }
    device_module_i *active_module() override { return nullptr; }
    dravel_coordinator_i *dravel_coordinator() override { return nullptr; }
    QList<u16> available_types() override { return {}; }
    QList<u16> loaded_types() override
    {
        QList<u16> types;
        for (const auto &[type, module] : modules)
            types.append(type);
        for (u16 type : without_module)
            if (!types.contains(type))
                types.append(type);
        return types;
    }
    QList<u16> missing_module_types() override { return {}; }
    void set_active_module(device_module_i *) override {}
    void set_active_type(u16) override {}

    void plug(u16 type, u8 kind) { modules[type] = std::make_unique<fake_module>(type, kind); }
    std::map<u16, std::unique_ptr<fake_module>> modules;
    /// Connected types whose module has not loaded (yet).
    QList<u16> without_module;
};
