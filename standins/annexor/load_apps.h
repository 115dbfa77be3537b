#pragma once
// The apps that give the Quickdeck plug-in the graphics processor's load and temperature (4102),
// the processor's load (4103) and the memory's load (4104), read from the system's counters. The plug-in manager
// registers them with the plug-in before its `init` and releases the plug-in before them.
#include "platform/gpu_sensors.h"
#include "platform/system_load.h"
#include "shared/quickdeck_interfaces.h"

#include <mutex>
#include <vector>

/// What the two apps share: an app that is always there and serves one key function.
class load_app_c : public third_party_app_function_i {
public:
    void release() override { delete this; }

    void init(quickdeck_mgr_i *) override {}
    bool is_installed() override { return true; }
    int state() override { return 1; }
    void connect() override {}
    QList<int> function_ids() override { return {m_function_id}; }
    bool start() override { return true; }
    void stop() override {}
    void open_setup(int) override {}

protected:
    explicit load_app_c(int function_id) : m_function_id(function_id) {}

private:
    const int m_function_id;
};

class processor_load_app_c final : public load_app_c, public cpu_usage_source_i {
public:
    /// `root` as for `platform::processor_load`.
    explicit processor_load_app_c(std::string root = {});

    void *query_interface(const iid &asked) override
    {
        return answer_query<third_party_app_function_i, cpu_usage_source_i>(this, asked);
    }
    void release() override { delete this; }
    QString name() override { return QStringLiteral("Processor"); }
    int app_id() override { return quickdeck_app_id::processor_load; }

    /// The load since the last reading; the last load when the counters did not move or can't
    /// be read.
    double current_usage() override;
    /// The reading that the next load is measured from.
    void prepare() override;

private:
    std::mutex m_mutex;
    platform::processor_load m_load;
    double m_last = 0;
};

class memory_load_app_c final : public load_app_c, public ram_usage_source_i {
public:
    explicit memory_load_app_c(std::string root = {});

    void *query_interface(const iid &asked) override
    {
        return answer_query<third_party_app_function_i, ram_usage_source_i>(this, asked);
    }
    void release() override { delete this; }
    QString name() override { return QStringLiteral("Memory"); }
    int app_id() override { return quickdeck_app_id::memory_load; }

    /// 0 when the memory's counters can't be read.
    double current_usage() override;

private:
    const std::string m_root;
};

class gpu_app_c final : public load_app_c, public gpu_usage_source_i {
public:
    /// `root` as for `platform::gpu_sensors`.
    explicit gpu_app_c(std::string root = {});

    void *query_interface(const iid &asked) override
    {
        return answer_query<third_party_app_function_i, gpu_usage_source_i>(this, asked);
    }
    void release() override { delete this; }
    QString name() override { return QStringLiteral("Graphics"); }
    int app_id() override { return quickdeck_app_id::gpu; }

    void select_monitor_type(int type) override;
    /// The last value of the type selected that could be read; 0 before the first.
    int current_value() override;
    /// Finds the cards again.
    void prepare() override;
    void finish() override;

private:
    std::mutex m_mutex;
    const std::string m_root;
    std::optional<platform::gpu_sensors> m_sensors;
    int m_type = 0;
    int m_last[2] = {0, 0};
};

/// An app of another maker's that key functions bind to, which this system doesn't have: it answers
/// that it is not installed, and never starts.
class absent_app_c final : public third_party_app_function_i {
public:
    absent_app_c(int app_id, QString name, QList<int> function_ids)
        : m_app_id(app_id), m_name(std::move(name)), m_function_ids(std::move(function_ids))
    {}

    void *query_interface(const iid &asked) override { return answer_query<third_party_app_function_i>(this, asked); }
    void release() override { delete this; }
    void init(quickdeck_mgr_i *) override {}
    QString name() override { return m_name; }
    bool is_installed() override { return false; }
    int app_id() override { return m_app_id; }
    int state() override { return 0; }
    void connect() override {}
    QList<int> function_ids() override { return m_function_ids; }
    bool start() override { return false; }
    void stop() override {}
    void open_setup(int) override {}

private:
    const int m_app_id;
    const QString m_name;
    const QList<int> m_function_ids;
};

/// The apps that the plug-in manager registers with the Quickdeck plug-in, and owns.
std::vector<released_ptr<third_party_app_function_i>> make_load_apps();
