#pragma once
// The processor load (24) and memory load (26) keys: the load from an app that another
// component registers, read once a second while the key runs, in three levels Low, Mid, High.
#include "quickdeck/levels/level_func.h"

#include <QFutureWatcher>
#include <QTimer>
#include <optional>

class load_func_c : public level_func_c {
public:
    /// The levels' defaults.
    static level_table default_levels();

    /// Whether the key reads its load once a second.
    bool polling() const { return m_poll_timer->isActive(); }
    /// Whether a start's preparation has yet to end.
    bool preparing() const { return !m_preparations.isEmpty(); }

protected:
    /// `prefix`: the first part of the levels' names in usage records.
    load_func_c(QString group, QString prefix);
    /// With rows of levels of the function's own.
    load_func_c(QString group, QString prefix, const QList<level_table> &rows);
    ~load_func_c() override;

    bool do_start() override;
    void do_stop() override;
    QString group() override { return m_group; }
    QString level_name(int level) override;

    /// The load now, from the app; none without one.
    virtual std::optional<double> read_load() = 0;
    /// What must run on a thread of its own before the first reading of a start; none when
    /// nothing must. Called on the function's thread.
    virtual std::function<void()> preparation() { return {}; }

    /// A load in percent, cut towards zero.
    void take_load(double load);
    /// Reads the load now, while the key polls.
    void read_now();
    QString prefix() const { return m_prefix; }

    /// The source that the app registered under `app_id` answers; null without one.
    template <class I>
    I *app_source(int app_id)
    {
        return mgr() ? query<I>(mgr()->app(app_id)) : nullptr;
    }

private:
    void begin_polling();
    void timer_triggered();

    const QString m_group;
    const QString m_prefix;
    QTimer *m_poll_timer = nullptr;
    /// The preparations that may still run; each ends before the function does.
    QList<QFutureWatcher<void> *> m_preparations;
    /// Counts the starts, so that a preparation that ends after a stop starts nothing.
    int m_start_count = 0;
};

class cpu_func_c final : public load_func_c {
public:
    cpu_func_c();
    QString name() override;
    /// Without a current level, level 0's.
    int brightness() override;

protected:
    std::optional<double> read_load() override;
    std::function<void()> preparation() override;
    /// Also takes a load that another thread posts as event 1005: a double in a data stream.
    void customEvent(QEvent *event) override;
};

class ram_func_c final : public load_func_c {
public:
    ram_func_c();
    QString name() override;

protected:
    std::optional<double> read_load() override;
};
