#include "kernel/process_detecter.h"
#include "platform/desktop_windows.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

#include <QTimer>

namespace {

constexpr int detect_interval_ms = 2000;

} // namespace

process_detecter_c::process_detecter_c() : process_detecter_c(platform::foreground_program_i::open()) {}

process_detecter_c::process_detecter_c(std::unique_ptr<platform::foreground_program_i> foreground)
    : m_timer(new QTimer(this)), m_foreground(std::move(foreground))
{
    connect(m_timer, &QTimer::timeout, this, &process_detecter_c::on_process_detect_timer);
    m_timer->start(detect_interval_ms);
}

process_detecter_c::~process_detecter_c()
{
    m_timer->stop();
}

void process_detecter_c::on_process_detect_timer()
{
    if (!m_foreground)
        return;
    const QString path = QString::fromStdString(m_foreground->program_path());
    if (path.isEmpty() || path.compare(m_last_path, Qt::CaseInsensitive) == 0)
        return;
    m_last_path = path;
    post_message(MSG_FOREGROUND_PROCESS_CHANGED, make_payload(path));
}
