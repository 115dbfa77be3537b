#pragma once
// What the plug-in's own apps share: the app's name, id and the functions it serves, a generic
// usage that answers nothing, and listeners told when the app goes.
#include "shared/listener_mgr_imp.h"
#include "shared/quickdeck_interfaces.h"

#include <QObject>

class third_party_app_base_c : public QObject,
                               public generic_usage_i,
                               public listener_mgr_imp_c,
                               public third_party_app_function_i {
public:
    void *query_interface(const iid &asked) override
    {
        if (asked == interface_i::id)
            return static_cast<interface_i *>(static_cast<third_party_app_function_i *>(this));
        return answer_query<generic_usage_i, listener_mgr_i, third_party_app_function_i>(this, asked);
    }
    void release() override { delete this; }

    bool get(QString, QByteArray &) override { return false; }
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    void init(quickdeck_mgr_i *mgr) override { m_mgr = mgr; }
    QString name() override { return m_name; }
    int app_id() override { return m_app_id; }
    QList<int> function_ids() override { return m_function_ids; }
    void open_setup(int) override {}

protected:
    third_party_app_base_c(QString name, int app_id, QList<int> function_ids)
        : m_name(std::move(name)), m_app_id(app_id), m_function_ids(std::move(function_ids))
    {}

    quickdeck_mgr_i *mgr() const { return m_mgr; }

private:
    quickdeck_mgr_i *m_mgr = nullptr;
    const QString m_name;
    const int m_app_id;
    const QList<int> m_function_ids;
};
