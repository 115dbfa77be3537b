#include "settings/general_settings.h"
#include "settings/general_settings_fm.h"

#include "platform/autostart.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>

namespace {

constexpr u32 text_title = 112;
constexpr u32 section_texts[] = {213, 209, 211, 215};
const QString group = QStringLiteral("GeneralSettings");

enum setting_kind : qint8 { kind_auto_search = 0, kind_auto_download = 1, kind_auto_start = 2, kind_show_notify = 3 };

} // namespace

const char general_settings_c::autostart_name[] = "Kelvane Orvex II";

QString general_settings_path()
{
    return find_file(setting_dir(), QStringLiteral("OrvexSettings.ini"));
}

std::vector<std::string> general_settings_c::autostart_command()
{
    // Any argument starts the suite in the tray.
    return {QCoreApplication::applicationFilePath().toStdString(), "0"};
}

general_settings_c::general_settings_c(general_settings_mgr_i *manager) : m_manager(manager)
{
    load_settings();
}

general_settings_c::~general_settings_c()
{
    if (auto *form = m_form) {
        m_form = nullptr;
        form->hide();
        form->forget_owner();
    }
}

void *general_settings_c::query_interface(const iid &asked)
{
    return answer_query<general_settings_i, generic_usage_i>(this, asked);
}

QString general_settings_c::get_title()
{
    return get_translated_text(text_title).toUpper();
}

QString general_settings_c::get_icon_path()
{
    return QStringLiteral(":/resource/graphic/settings/settings-mix.png");
}

QString general_settings_c::get_section_title(unsigned index)
{
    return get_translated_text(section_texts[index < std::size(section_texts) ? index : 0]).toUpper();
}

int general_settings_c::get_section_position(unsigned index)
{
    return m_form ? m_form->section_position(int(index)) : 0;
}

void general_settings_c::show_form(QWidget *container)
{
    auto *languages = kernel_part<language_mgr_i>();
    if (!languages)
        return;
    if (!m_form) {
        m_form = new general_settings_fm_c(this, container);
        auto *layout = qobject_cast<QGridLayout *>(container->layout());
        if (!layout && !container->layout()) {
            layout = new QGridLayout(container);
            layout->setSpacing(0);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        if (layout && layout->indexOf(m_form) < 0)
            layout->addWidget(m_form, 0, 0);
    }
    m_form->select_language(languages->language());
    m_form->set_auto_start_switch(m_auto_start);
    m_form->set_show_notify_switch(m_show_notify);
    m_form->set_auto_search_switch(m_auto_search);
    m_form->set_auto_download_switch(m_auto_download);
    m_form->show();
}

void general_settings_c::close_form()
{
    if (m_form)
        m_form->hide();
}

bool general_settings_c::get(QString key, QByteArray &out)
{
    bool value = false;
    if (key == QLatin1String("AutoSearch"))
        value = m_auto_search;
    else if (key == QLatin1String("AutoDownload"))
        value = m_auto_download;
    else if (key == QLatin1String("AutoStart"))
        value = m_auto_start;
    else if (key == QLatin1String("ShowNotify"))
        value = m_show_notify;
    else
        return false;
    out = make_payload(value);
    return true;
}

void general_settings_c::load_settings()
{
    // The desktop's entry is the truth about autostart, whether or not the file exists.
    const std::vector<std::string> command = platform::autostart_command(autostart_name);
    const QString program = QCoreApplication::applicationFilePath();
    m_auto_start = !command.empty() && !program.isEmpty() && QString::fromStdString(command.front()) == program;

    settings_file settings(general_settings_path());
    if (!settings.exists())
        return;
    m_show_notify = settings.value(group, QStringLiteral("Notification"), true).toBool();
    m_auto_search = settings.value(group, QStringLiteral("AutoSearch"), true).toBool();
    m_auto_download = settings.value(group, QStringLiteral("AutoDownload"), false).toBool();
}

void general_settings_c::save_settings()
{
    settings_file settings(general_settings_path());
    settings.set_value(group, QStringLiteral("AutoStart"), m_auto_start);
    settings.set_value(group, QStringLiteral("Notification"), m_show_notify);
    settings.set_value(group, QStringLiteral("AutoSearch"), m_auto_search);
    settings.set_value(group, QStringLiteral("AutoDownload"), m_auto_download);
    if (!settings.sync())
        log_line(QStringLiteral("Write general settings failed : %1").arg(settings.path()), true);
}

void general_settings_c::post_setting_changed(qint8 kind, bool value)
{
    post_message(MSG_AUTO_UPDATE_SETTING_CHANGED, make_payload(kind, value));
}

void general_settings_c::set_auto_download(bool on)
{
    m_auto_download = on;
    save_settings();
    post_setting_changed(kind_auto_download, on);
}

void general_settings_c::set_auto_search(bool on)
{
    m_auto_search = on;
    save_settings();
    post_setting_changed(kind_auto_search, on);
}

void general_settings_c::set_show_notify(bool on)
{
    m_show_notify = on;
    save_settings();
    post_setting_changed(kind_show_notify, on);
}

bool general_settings_c::set_auto_start(bool on)
{
    if (!platform::set_autostart(autostart_name, autostart_command(), on)) {
        log_line(QStringLiteral("Write autostart entry failed, autostart stays %1").arg(m_auto_start ? "on" : "off"),
                 true);
        return false;
    }
    m_auto_start = on;
    post_setting_changed(kind_auto_start, on);
    return true;
}

void general_settings_c::change_language(u16 index)
{
    auto *languages = kernel_part<language_mgr_i>();
    if (!languages)
        return;
    languages->set_language(index);
    save_settings();
}
