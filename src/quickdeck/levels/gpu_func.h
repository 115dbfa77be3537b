#pragma once
// The graphics processor key (25): its load in three levels Low, Mid, High, or its temperature in
// four, whichever the user picks, from the app 4102, read once a second while the key runs.
#include "quickdeck/levels/load_func.h"

class gpu_func_c final : public load_func_c {
public:
    /// The measures, which are also the rows of the levels.
    enum monitor_type { usage = 0, temperature = 1 };

    gpu_func_c();

    static QList<level_table> default_rows();

    QString name() override;
    QString description() override;
    void reset() override;
    void set_monitor_type(int type) override;

    int monitor_type() const { return row(); }

protected:
    void do_stop() override;
    QString level_name(int level) override;
    const level_keys &row_keys(int row) const override;
    void load_more(const settings_file &file, const QString &group) override;
    void save_more(settings_file &file, const QString &group) const override;
    std::optional<double> read_load() override;
    std::function<void()> preparation() override;

private:
    /// After the measure changed: the source measures it, and the key shows it.
    void follow_monitor_type();

    gpu_usage_source_i *m_source = nullptr;
};
