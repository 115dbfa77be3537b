#include "sample_gamepad.h"

#include "platform/file_names.h"
#include "shared/log.h"
#include "shared/paths.h"

#include <QDir>

namespace {

constexpr std::uint32_t rumble_ms = 500;

template <class F>
void resolve(QLibrary &library, F &function, const char *name)
{
    function = reinterpret_cast<F>(library.resolve(name));
}

} // namespace

sample_gamepad_c::sample_gamepad_c(std::uint16_t vendor_id, std::uint16_t product_id)
    : m_vendor_id(vendor_id), m_product_id(product_id)
{}

sample_gamepad_c::~sample_gamepad_c()
{
    stop();
    if (m_initialised)
        m_shutdown();
}

bool sample_gamepad_c::load()
{
    if (m_initialised)
        return true;
    if (!m_library.isLoaded()) {
        m_library.setFileName(
            QDir(application_dir()).filePath(QString::fromStdString(platform::library_file("KVGameInput.dll"))));
        if (!m_library.load()) {
            log_line(QStringLiteral("The game-controller library can't be loaded: %1").arg(m_library.errorString()),
                     true);
            return false;
        }
        resolve(m_library, m_initialize, "ControllerDll_Initialize");
        resolve(m_library, m_shutdown, "ControllerDll_Shutdown");
        resolve(m_library, m_refresh, "ControllerDll_RefreshControllerList");
        resolve(m_library, m_info, "ControllerDll_GetControllerInfo");
        resolve(m_library, m_rumble, "ControllerDll_SetRumble");
        resolve(m_library, m_start, "ControllerDll_StartInput");
        resolve(m_library, m_stop, "ControllerDll_StopInput");
        resolve(m_library, m_add_receiver, "add_controller_data_event_receiver");
        resolve(m_library, m_remove_receiver, "remove_controller_data_event_receiver");
    }
    if (!m_initialize || !m_shutdown || !m_refresh || !m_info || !m_rumble || !m_start || !m_stop || !m_add_receiver ||
        !m_remove_receiver) {
        log_line(QStringLiteral("The game-controller library lacks functions."), true);
        return false;
    }
    m_initialised = m_initialize();
    if (!m_initialised)
        log_line(QStringLiteral("The game-controller library can't start."), true);
    return m_initialised;
}

std::pair<std::string, QString> sample_gamepad_c::find_gamepad()
{
    const int count = m_refresh();
    for (int index = 0; index < count; ++index) {
        ControllerInfo info{};
        if (m_info(index, &info) && info.has_gameinput && info.has_hid && info.vendor_id == m_vendor_id &&
            info.product_id == m_product_id)
            return {info.key, QString::fromUtf8(info.hid_path)};
    }
    return {};
}

bool sample_gamepad_c::start(QObject *receiver, QEvent::Type type)
{
    if (m_receiver || !receiver || !load())
        return m_receiver != nullptr;
    const auto [key, hid_path] = find_gamepad();
    if (key.empty()) {
        log_line(QStringLiteral("No gamepad of %1:%2 is listed.")
                     .arg(m_vendor_id, 4, 16, QLatin1Char('0'))
                     .arg(m_product_id, 4, 16, QLatin1Char('0')),
                 true);
        return false;
    }
    m_key = key;
    m_receiver = receiver;
    m_add_receiver(receiver, type, hid_path);
    return m_start();
}

void sample_gamepad_c::stop()
{
    if (!m_receiver)
        return;
    m_stop();
    m_remove_receiver(m_receiver);
    m_receiver = nullptr;
}

bool sample_gamepad_c::rumble()
{
    return m_initialised && !m_key.empty() && m_rumble(m_key.c_str(), 1, 1, 0, 0, rumble_ms);
}
