// A plug-in that keeps every value it is given, for the tests of the plug-in manager and of what
// the kernel hands to plug-ins.
#include "shared/services.h"

#include <QHash>

namespace {

class recording_plugin_c final : public plugin_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<plugin_i>(this, asked); }
    void release() override { delete this; }
    void init() override { ++m_inits; }
    u16 plugin_id() override { return 5; }
    void show_page() override {}
    void close_page() override {}
    bool get(QString key, QByteArray &out) override
    {
        if (key == u"Inits") {
            out = QByteArray::number(m_inits);
            return true;
        }
        if (!m_values.contains(key))
            return false;
        out = m_values.value(key);
        return true;
    }
    bool set(QString key, QByteArray data) override
    {
        m_values.insert(key, data);
        return true;
    }
    bool trigger(QString, QByteArray) override { return false; }

private:
    QHash<QString, QByteArray> m_values;
    int m_inits = 0;
};

} // namespace

ORVEX_EXPORT plugin_i *create_plugin(comp_creator_i *factory)
{
    set_comp_creator(factory);
    return new recording_plugin_c;
}
