#include "qira_effect.h"

#include "click_event.h"
#include "dpi_event.h"
#include "dravel_event.h"
#include "light_container.h"
#include "product_config.h"
#include "qira_engine.h"

#include "shared/log.h"
#include "shared/paths.h"

#include <QDebug>
#include <QThreadPool>
#include <chrono>
#include <cstring>

namespace {

// Pool threads that the frame loop may occupy for its whole life.
constexpr int pool_threads_added = 2;

std::mutex instance_mutex;
qira_effect_c *instance = nullptr;

}

qira_effect_c::qira_effect_c(std::unique_ptr<qira_clock_c> clock)
    : m_clock(clock ? std::move(clock) : std::make_unique<qira_clock_c>()),
      m_json_path(data_root_dir() + QStringLiteral("Kelvane/Orvex II/ZVKDevices.json"))
{
    m_engine = std::make_unique<qira_engine_c>();
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(pool->maxThreadCount() + pool_threads_added);
}

qira_effect_c::~qira_effect_c()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(pool->maxThreadCount() - pool_threads_added);
    stop();
    m_click.reset();
    m_dpi.reset();
    m_dravel.reset();
    m_lights.reset();
    m_engine.reset();
    std::lock_guard<std::mutex> guard(instance_mutex);
    if (instance == this)
        instance = nullptr;
}

qira_effect_c *qira_effect_c::shared_instance()
{
    std::lock_guard<std::mutex> guard(instance_mutex);
    if (!instance) {
        program_log().open(data_dir(), QStringLiteral("qira_lumafx"));
        instance = new qira_effect_c;
    }
    return instance;
}

void qira_effect_c::release_shared_instance()
{
    qira_effect_c *existing;
    {
        std::lock_guard<std::mutex> guard(instance_mutex);
        existing = instance;
    }
    if (existing)
        existing->release();
}

void *qira_effect_c::query_interface(const iid &asked)
{
    return answer_query<qira_effect_i>(this, asked);
}

void qira_effect_c::release()
{
    // The destructor forgets the library's pointer when it names this object.
    delete this;
}

void qira_effect_c::init(QString json_path, QList<int> pids)
{
    if (!m_engine)
        return;
    log_line(QStringLiteral("Qira effect init."));
    QMutexLocker locker(&m_lock);
    m_json_path = json_path;
    m_pids = pids;
    m_engine->load_devices_json(json_path);
    m_engine->set_canvas_size(m_canvas_size);
    m_engine->init_devices(pids);
    m_area_size = m_engine->area_size(pids);
    m_lit_rect = m_engine->lit_rect(pids);
    m_lights = std::make_unique<LightContainer>(this, &m_lock);
    m_lights->UpdatePIDs(pids);
    m_canvas = qira_canvas(m_canvas_size.width(), QList<QiraColor>(m_canvas_size.height(), QiraColor()));
    m_click = std::make_unique<click_event_c>(m_engine.get(), pids, m_clock.get());
    m_dravel = std::make_unique<dravel_event_c>(m_engine.get(), pids, m_clock.get());
    m_dpi = std::make_unique<dpi_event_c>(m_engine.get(), pids);
    m_click->set_intensity(m_event_intensity);
    m_dravel->set_intensity(m_event_intensity);
    m_dpi->set_intensity(m_event_intensity);
    log_line(QStringLiteral("Qira effect init finished."));
}

void qira_effect_c::UpdatePIDs(QList<int> pids)
{
    QString text;
    for (int pid : pids)
        text += QLatin1Char(' ') + QString::number(pid, 16);
    log_line(QStringLiteral("Qira effect UpdatePIDs. PIDs :%1").arg(text), true);
    if (!m_engine)
        return;
    if (!m_engine->is_initialised()) {
        init(m_json_path, pids);
        return;
    }
    QMutexLocker locker(&m_lock);
    m_pids = pids;
    m_engine->UpdateDevices(pids);
    m_lights->UpdatePIDs(pids);
    m_area_size = m_engine->area_size(pids);
    m_lit_rect = m_engine->lit_rect(pids);
    m_lights->CalculateBoundaries();
    m_click->UpdatePIDs(pids);
    m_dravel->UpdatePIDs(pids);
    m_dpi->UpdatePIDs(pids);
    log_line(QStringLiteral("Qira effect UpdatePIDs finished."));
}

void qira_effect_c::set_layer(int kind, bool on)
{
    if (kind >= 0 && kind < layer_count)
        m_layer_flags[kind] = on;
}

bool qira_effect_c::loop_running()
{
    std::lock_guard<std::mutex> guard(m_loop_mutex);
    return m_loop_running;
}

void qira_effect_c::start()
{
    log_line(QStringLiteral("Start Qira effect."));
    set_layer(QIRA_INPUT_LIGHTS, true);
    {
        std::lock_guard<std::mutex> guard(m_loop_mutex);
        if (m_loop_running)
            return;
        // Running from here on, so that a `stop` right after this waits for the task.
        m_loop_running = true;
        m_stop_request = false;
    }
    QThreadPool::globalInstance()->start([this] { run_loop(); });
}

void qira_effect_c::stop()
{
    log_line(QStringLiteral("Stop Qira effect."));
    set_layer(QIRA_INPUT_LIGHTS, false);
    std::unique_lock<std::mutex> lock(m_loop_mutex);
    if (m_loop_running) {
        log_line(QStringLiteral("Stopping effect thread."));
        m_stop_request = true;
        m_loop_changed.notify_all();
        m_loop_changed.wait(lock, [this] { return !m_loop_running; });
        log_line(QStringLiteral("Stop effect thread finished."));
    }
    lock.unlock();
    log_line(QStringLiteral("Stop Qira effect finished."));
}

void qira_effect_c::run_loop()
{
    using clock = std::chrono::steady_clock;
    log_line(QStringLiteral("EffectThread Start"));
    {
        QMutexLocker locker(&m_lock);
        m_frame_counter = 0;
    }
    const auto period = std::chrono::milliseconds(frame_period_ms);
    auto next = clock::now();
    std::unique_lock<std::mutex> lock(m_loop_mutex);
    while (!m_stop_request) {
        lock.unlock();
        render_frame();
        lock.lock();
        // Frames keep to the clock; a late frame does not make the next ones come sooner.
        next += period;
        const auto now = clock::now();
        if (next < now)
            next = now;
        m_loop_changed.wait_until(lock, next, [this] { return m_stop_request; });
    }
    m_stop_request = false;
    m_loop_running = false;
    log_line(QStringLiteral("EffectThread Stop"));
    m_loop_changed.notify_all();
}

void qira_effect_c::render_frame()
{
    QMutexLocker locker(&m_lock);
    if (!m_lights || !m_click || !m_dpi || !m_dravel)
        return;
    if (m_frame_counter >= 5) {
        m_lights->advance_hues();
        m_frame_counter = 0;
    }
    if (!m_layer_flags[QIRA_INPUT_WHEEL])
        m_lights->step(m_light_speed * m_speed_multiplier);
    if (m_layer_flags[QIRA_INPUT_DPI])
        m_layer_flags[QIRA_INPUT_DPI] = !m_dpi->advance();
    if (m_layer_flags[QIRA_INPUT_CLICK])
        m_layer_flags[QIRA_INPUT_CLICK] = !m_click->advance();
    if (m_layer_flags[QIRA_INPUT_DRAVEL])
        m_layer_flags[QIRA_INPUT_DRAVEL] = !m_dravel->advance();
    compose();
    m_frame_counter += 1;
    m_engine->project_frame(m_canvas);
}

void qira_effect_c::compose()
{
    const bool lights = m_layer_flags[QIRA_INPUT_LIGHTS];
    const bool dravel = m_layer_flags[QIRA_INPUT_DRAVEL];
    const bool click = m_layer_flags[QIRA_INPUT_CLICK];
    const bool dpi = m_layer_flags[QIRA_INPUT_DPI];
    m_layer_flags[QIRA_INPUT_WHEEL] = false;
    if (!lights && !dravel && !click && !dpi)
        return;
    const QiraColor base = click ? m_lights->first_light_colour() : QiraColor();
    // Every cell takes the lights' colour (or black), then the layers' in turn; each cell is
    // independent of the others, so the lights paint the whole canvas first.
    if (lights)
        m_lights->paint(m_canvas);
    if (!dravel && !click && !dpi)
        return;
    // The layers' own locks are held for the whole composition rather than for every cell.
    QMutexLocker dravel_lock(&m_dravel->lock()), click_lock(&m_click->lock()), dpi_lock(&m_dpi->lock());
    for (int x = 0; x < m_canvas_size.width(); ++x) {
        QList<QiraColor> &column = m_canvas[x];
        for (int y = 0; y < m_canvas_size.height(); ++y) {
            const QPointF point(x, y);
            QiraColor colour = lights ? column[y] : QiraColor(0, 0, 0, 1);
            if (dravel)
                colour = m_dravel->apply(point, colour);
            if (click)
                colour = m_click->apply(point, colour, base);
            if (dpi)
                colour = m_dpi->apply(point, colour);
            column[y] = colour;
        }
    }
}

void qira_effect_c::input_event(std::uint8_t kind, int value, std::uint8_t flag, int pid, std::uint8_t red,
                                std::uint8_t green, std::uint8_t blue)
{
    QMutexLocker locker(&m_lock);
    if (!m_lights || !m_click || !m_dpi || !m_dravel)
        return;
    switch (kind) {
    case QIRA_INPUT_WHEEL:
        m_layer_flags[QIRA_INPUT_WHEEL] = true;
        m_lights->nudge(value);
        break;
    case QIRA_INPUT_CLICK:
        if (qira_products::one_based_click_pids.contains(pid))
            value -= 1;
        m_click->trigger(value, pid);
        m_layer_flags[QIRA_INPUT_CLICK] = true;
        break;
    case QIRA_INPUT_DPI:
        m_dpi->trigger(QiraColor::from_rgba(red, green, blue, 255), value != 0);
        m_layer_flags[QIRA_INPUT_DPI] = true;
        break;
    case QIRA_INPUT_DRAVEL:
        m_dravel->trigger(value, pid, flag != 0);
        m_layer_flags[QIRA_INPUT_DRAVEL] = true;
        break;
    default:
        break;
    }
}

void qira_effect_c::set_light_speed(std::uint8_t speed)
{
    m_light_speed = float(speed);
}

void qira_effect_c::set_event_intensity(std::uint8_t intensity)
{
    QMutexLocker locker(&m_lock);
    m_event_intensity = intensity / 512.0f;
    if (m_click)
        m_click->set_intensity(m_event_intensity);
    if (m_dpi)
        m_dpi->set_intensity(m_event_intensity);
    if (m_dravel)
        m_dravel->set_intensity(m_event_intensity);
}

int qira_effect_c::GetLedData(int pid, char *buffer, int size)
{
    if (!m_engine)
        return 0;
    QByteArray data;
    {
        QMutexLocker locker(&m_lock);
        data = m_engine->GetLedData(pid);
    }
    if (size < 0)
        return size;
    const int n = std::min(int(data.size()), size);
    if (n > 0)
        std::memcpy(buffer, data.constData(), size_t(n));
    return n;
}

QStringList qira_effect_c::get_led_layout_text()
{
    QMutexLocker locker(&m_lock);
    return m_engine ? m_engine->layout_text() : QStringList();
}

QMap<int, QList<QList<bool>>> qira_effect_c::get_led_grids(QList<int> pids)
{
    QMutexLocker locker(&m_lock);
    return m_engine ? m_engine->led_grids(pids) : QMap<int, QList<QList<bool>>>();
}

QList<int> qira_effect_c::get_led_enumeration(int pid)
{
    QMutexLocker locker(&m_lock);
    return m_engine ? m_engine->get_led_enumeration(pid) : QList<int>();
}

qira_canvas qira_effect_c::canvas() const
{
    QMutexLocker locker(&m_lock);
    return m_canvas;
}
