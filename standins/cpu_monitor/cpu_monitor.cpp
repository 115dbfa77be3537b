// Plug-in 5: keeps the processor temperature that the device service reports through the main
// program, for whoever shows it.
#include "shared/kernel_access.h"
#include "shared/services.h"

#include <QDataStream>

namespace {

constexpr u16 cpu_monitor_plugin = 5;
constexpr u32 plugin_name_text = 1304;
const QString temperature_key = QStringLiteral("FROM_IPC_CPU_Temperature");

class cpu_monitor_c final : public plugin_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<plugin_i>(this, asked); }
    void release() override { delete this; }
    void init() override {}
    u16 plugin_id() override { return cpu_monitor_plugin; }
    void show_page() override {}
    void close_page() override {}

    /// "FROM_IPC_CPU_Temperature": the last temperature in degrees Celsius (qint32, -1 when the
    /// service had no reading); false before the first.
    bool get(QString key, QByteArray &out) override
    {
        if (key == u"Name") {
            out = make_payload(get_translated_text(plugin_name_text));
            return true;
        }
        if (key != temperature_key || !m_received)
            return false;
        out = make_payload(m_degrees);
        return true;
    }

    bool set(QString key, QByteArray data) override
    {
        if (key != temperature_key)
            return false;
        QDataStream in(data);
        qint32 degrees = 0;
        in >> degrees;
        if (in.status() != QDataStream::Ok)
            return false;
        m_degrees = degrees;
        m_received = true;
        return true;
    }

    bool trigger(QString, QByteArray) override { return false; }

private:
    qint32 m_degrees = -1;
    bool m_received = false;
};

} // namespace

ORVEX_EXPORT plugin_i *create_plugin(comp_creator_i *factory)
{
    set_comp_creator(factory);
    return new cpu_monitor_c;
}
