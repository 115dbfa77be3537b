#pragma once
// The general settings page's entry: the suite's four switches (autostart, update notifications,
// automatic search, automatic download), kept in OrvexSettings.ini and the desktop's autostart
// entry, told to the update client with message 78 and handed out through `generic_usage_i`.
#include "shared/framework.h"
#include "shared/settings_interfaces.h"

#include <QPointer>
#include <QString>

class general_settings_fm_c;
class general_settings_mgr_i;

class general_settings_c : public general_settings_i, public generic_usage_i {
public:
    explicit general_settings_c(general_settings_mgr_i *manager);
    ~general_settings_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }

    // general_settings_i
    unsigned get_page_id() override { return 0; }
    QString get_title() override;
    QString get_icon_path() override;
    int get_section_count() override { return 4; }
    QString get_section_title(unsigned index) override;
    int get_section_position(unsigned index) override;
    void show_form(QWidget *container) override;
    void close_form() override;

    // generic_usage_i: "AutoSearch", "AutoDownload", "AutoStart" and "ShowNotify" as one bool.
    bool get(QString key, QByteArray &out) override;
    bool set(QString, QByteArray) override { return false; }
    bool trigger(QString, QByteArray) override { return false; }

    /// Each stores the value, writes the file and posts message 78.
    void set_auto_download(bool on);
    void set_auto_search(bool on);
    void set_show_notify(bool on);
    /// Writes the autostart entry and posts message 78; false, with the value kept, when the
    /// entry could not be written.
    bool set_auto_start(bool on);
    void change_language(u16 index);
    void forget_form() { m_form = nullptr; }

    bool auto_start() const { return m_auto_start; }
    bool show_notify() const { return m_show_notify; }
    bool auto_search() const { return m_auto_search; }
    bool auto_download() const { return m_auto_download; }
    general_settings_fm_c *form() const { return m_form; }

    /// The autostart entry's name, as the desktop lists it.
    static const char autostart_name[];
    /// The command that the autostart entry runs: this program, starting in the tray.
    static std::vector<std::string> autostart_command();

private:
    void load_settings();
    void save_settings();
    void post_setting_changed(qint8 kind, bool value);

    general_settings_mgr_i *m_manager;
    general_settings_fm_c *m_form = nullptr;
    bool m_auto_start = true;
    bool m_show_notify = true;
    bool m_auto_search = true;
    bool m_auto_download = false;
};

/// OrvexSettings.ini in the data folder's Setting folder.
QString general_settings_path();
