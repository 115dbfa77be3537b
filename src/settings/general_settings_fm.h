#pragma once
// The general settings page: updates (automatic search and download, the last search, a search
// button and the suite's own panel), language, autostart, notifications and the licence export.
#include "shared/framework.h"
#include "widgets/forms/form_base.h"

#include <QWidget>

class QLabel;
class QTimer;
class general_settings_c;
class medium_tooltip_c;
class zorvik_button_c;
class zorvik_combobox_c;
class zorvik_fade_button_c;
class zorvik_switch_box_c;

class general_settings_fm_c : public QWidget, public form_base_c, public msg_observer_i {
    Q_OBJECT

public:
    general_settings_fm_c(general_settings_c *owner, QWidget *parent = nullptr);
    ~general_settings_fm_c() override;

    void *query_interface(const iid &asked) override;
    void release() override { delete this; }
    void on_msg_notify(u32 msg_id, QByteArray payload) override;

    /// These change the form without animation and without telling the owner.
    void select_language(int index);
    void set_auto_start_switch(bool on);
    void set_show_notify_switch(bool on);
    void set_auto_search_switch(bool on);
    void set_auto_download_switch(bool on);
    /// The top of a section within the form: 0 updates, 1 language, 2 app settings,
    /// 3 notifications; any other value the updates section.
    int section_position(int section) const;
    /// The entry goes before the form.
    void forget_owner() { m_owner = nullptr; }

    /// A new tooltip without parent on `target`'s info button; the caller owns it.
    static medium_tooltip_c *create_medium_tooltip(QWidget *target, const QString &title, const QString &text);

    /// For tests.
    zorvik_combobox_c *language_box() const { return m_language; }
    zorvik_switch_box_c *auto_start_switch() const { return m_auto_start; }
    zorvik_switch_box_c *show_notify_switch() const { return m_show_notify; }
    zorvik_switch_box_c *auto_search_switch() const { return m_auto_search; }
    zorvik_switch_box_c *auto_download_switch() const { return m_auto_download; }
    zorvik_button_c *search_button() const { return m_search; }
    QLabel *last_search_label() const { return m_last_search; }

private Q_SLOTS:
    void on_cb_language_currentIndexChanged(int index);
    void on_switch_autostart_checkedStatusChanged(bool onoff);
    void on_switch_show_notify_checkedStatusChanged(bool onoff);
    void on_switch_autosearch_checkedStatusChanged(bool onoff);
    void on_switch_autodownload_checkedStatusChanged(bool onoff);
    void on_btn_search_clicked();
    void on_btn_download_eula_clicked();

private:
    struct section {
        QWidget *widget;
        QLabel *title;
        zorvik_fade_button_c *info;
    };
    /// The object names of a section's widget, its title bar, title label, info area and info button.
    struct section_names {
        const char *widget, *bar, *title, *info_area, *info;
    };
    section make_section(QWidget *parent, const section_names &names, const char *title_text);
    QWidget *make_row(QWidget *parent, const char *name, QLabel *&label, const char *label_name, const char *label_text,
                      QWidget *control);
    zorvik_switch_box_c *make_switch(const char *name, bool styled);
    void build_widgets();
    /// The page's sections, top to bottom; each returns its widget.
    QWidget *build_updates_section();
    QWidget *build_search_row(QWidget *parent);
    QWidget *build_language_section();
    QWidget *build_app_settings_section();
    QWidget *build_notify_section();
    QWidget *build_eula_section();
    void retranslate(u16 language) override;
    void relayout() override;
    void show_last_search(const QDateTime &time);
    void poll_search();

    general_settings_c *m_owner;
    medium_tooltip_c *m_language_tip = nullptr;
    medium_tooltip_c *m_app_settings_tip = nullptr;
    medium_tooltip_c *m_updates_tip = nullptr;
    medium_tooltip_c *m_notify_tip = nullptr;
    medium_tooltip_c *m_eula_tip = nullptr;
    QTimer *m_search_poll = nullptr;

    QWidget *m_content = nullptr;
    section m_updates{}, m_language_section{}, m_app_settings{}, m_notify{}, m_eula{};
    QLabel *m_auto_download_label = nullptr, *m_auto_search_label = nullptr, *m_select_language = nullptr;
    QLabel *m_autostart_label = nullptr, *m_show_notify_label = nullptr, *m_download_eula_label = nullptr;
    QLabel *m_last_search = nullptr;
    QWidget *m_orvex_state = nullptr;
    zorvik_switch_box_c *m_auto_download = nullptr, *m_auto_search = nullptr, *m_auto_start = nullptr;
    zorvik_switch_box_c *m_show_notify = nullptr;
    zorvik_combobox_c *m_language = nullptr;
    zorvik_button_c *m_search = nullptr;
    zorvik_button_c *m_download_eula = nullptr;
};

/// The languages that the page offers, in its order: the suite's language index and its name.
struct offered_language {
    u16 index;
    const char *name;
};
extern const offered_language offered_languages[9];
