#include "settings/general_settings_fm.h"
#include "settings/general_settings.h"

#include "server/eula/eula_text.h"
#include "settings/device_manager/orvex_panel_fm.h"
#include "settings/help/info_tooltip.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/settings_file.h"
#include "shared/update_interfaces.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/lists/zorvik_combobox.h"
#include "widgets/toggles/zorvik_switch_box.h"
#include "widgets/tooltips/medium_tooltip.h"

#include <QAbstractItemView>
#include <QDataStream>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

const offered_language offered_languages[9] = {
    {0, "English"}, {1, "繁體中文"},  {2, "简体中文"}, {4, "Deutsch"}, {5, "Français"},
    {6, "Español"}, {10, "Italiano"}, {11, "日本語"},  {12, "한국어"},
};

namespace {

constexpr u32 text_last_search = 550;
constexpr int search_poll_ms = 200;
const QString regular = QStringLiteral("KELVANE");
const QString light = QStringLiteral("KELVANE Light");
const QString time_format = QStringLiteral("MM/dd/yyyy - h:mm ap");
const char faded_text[] = "color:rgba(255,255,255,153);";

struct tooltip_texts {
    u32 title;
    u32 text;
};
constexpr tooltip_texts language_tip{209, 210}, app_settings_tip{211, 212}, updates_tip{213, 214}, notify_tip{215, 216},
    eula_tip{1539, 1541};

auto_updater_i *updater()
{
    return service<auto_updater_i>();
}

QGridLayout *grid(QWidget *widget, int horizontal = 0, int vertical = 0)
{
    auto *layout = new QGridLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(horizontal);
    layout->setVerticalSpacing(vertical);
    return layout;
}

} // namespace

general_settings_fm_c::general_settings_fm_c(general_settings_c *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner)
{
    build_widgets();
    setStyleSheet(QStringLiteral("QWidget#general_settings_fm_c{background:transparent;}"));

    m_language_tip = create_medium_tooltip(m_language_section.info, {}, {});
    m_app_settings_tip = create_medium_tooltip(m_app_settings.info, {}, {});
    m_updates_tip = create_medium_tooltip(m_updates.info, {}, {});
    m_notify_tip = create_medium_tooltip(m_notify.info, {}, {});
    m_eula_tip = create_medium_tooltip(m_eula.info, {}, {});

    subscribe_messages(this, {MSG_UPDATE_SEARCH_FINISHED});

    m_language->clear();
    for (const offered_language &language : offered_languages)
        m_language->addItem(QString::fromUtf8(language.name), int(language.index));

    QDateTime stored;
    if (read_settings_datetime(general_settings_path(), QStringLiteral("LastSearch"), stored))
        show_last_search(stored);

    m_search_poll = new QTimer(this);
    m_search_poll->setInterval(search_poll_ms);
    connect(m_search_poll, &QTimer::timeout, this, &general_settings_fm_c::poll_search);

    for (QLabel *label :
         {m_updates.title, m_language_section.title, m_app_settings.title, m_notify.title, m_eula.title})
        add_text_item(label, regular, 18, 0.05);
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_auto_search_label, m_auto_download_label, m_select_language, m_language, m_language->view(),
             m_autostart_label, m_show_notify_label, m_download_eula_label})
        add_text_item(widget, regular, 14, 0.05);
    add_text_item(m_last_search, regular, 12, 0.05);
    add_text_item(m_search, light, 14, 0.05);
    add_text_item(m_download_eula, light, 14, 0.05);
    QMetaObject::connectSlotsByName(this);
    attach_to_kernel();
}

general_settings_fm_c::~general_settings_fm_c()
{
    unsubscribe_messages(this);
    for (medium_tooltip_c *tip : {m_language_tip, m_app_settings_tip, m_updates_tip, m_notify_tip, m_eula_tip})
        delete tip;
    if (m_owner)
        m_owner->forget_form();
}

void *general_settings_fm_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

general_settings_fm_c::section general_settings_fm_c::make_section(QWidget *parent, const section_names &names,
                                                                   const char *title_text)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(names.widget));
    grid(widget, 0, 32);
    auto *bar = new QWidget(widget);
    bar->setObjectName(QString::fromLatin1(names.bar));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(56);
    bar->setStyleSheet(QStringLiteral("QWidget#%1{border-bottom:1px solid rgb(41,45,52);}").arg(bar->objectName()));
    auto *bar_grid = grid(bar);
    auto *title = new QLabel(QString::fromUtf8(title_text), bar);
    title->setObjectName(QString::fromLatin1(names.title));
    title->setStyleSheet(QStringLiteral("color:white;"));
    bar_grid->addWidget(title, 0, 0);
    auto *info_area = new QWidget(bar);
    info_area->setObjectName(QString::fromLatin1(names.info_area));
    info_area->setFixedWidth(24);
    bar_grid->addWidget(info_area, 0, 1);
    auto *info = new zorvik_fade_button_c(info_area);
    info->setObjectName(QString::fromLatin1(names.info));
    info->setGeometry(0, 16, 24, 24);
    info->setMaximumSize(24, 24);
    info->setEnabled(false);
    info->set_normal_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/question_normal.png")));
    info->set_hover_pixmap(kit::picture(QStringLiteral(":/resource/graphic/icons/question_hover.png")));
    static_cast<QGridLayout *>(widget->layout())->addWidget(bar, 0, 0);
    return {widget, title, info};
}

QWidget *general_settings_fm_c::make_row(QWidget *parent, const char *name, QLabel *&label, const char *label_name,
                                         const char *label_text, QWidget *control)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setFixedHeight(40);
    auto *row_grid = grid(row);
    label = new QLabel(QString::fromUtf8(label_text), row);
    label->setObjectName(QString::fromLatin1(label_name));
    label->setStyleSheet(QLatin1String(faded_text));
    row_grid->addWidget(label, 0, 0);
    control->setParent(row);
    row_grid->addWidget(control, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

zorvik_switch_box_c *general_settings_fm_c::make_switch(const char *name, bool styled)
{
    auto *box = new zorvik_switch_box_c;
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(38);
    box->setMaximumHeight(22);
    box->setMinimumHeight(22);
    box->set_checked_immediately(true);
    if (styled)
        box->set_style(0);
    return box;
}

void general_settings_fm_c::build_widgets()
{
    setObjectName(QStringLiteral("general_settings_fm_c"));
    resize(763, 1150);
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setContentsMargins(143, 10, 143, 10);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("wg_content"));
    outer->addWidget(m_content, 0, 0);
    auto *stack = grid(m_content, 0, 80);
    stack->setObjectName(QStringLiteral("gridLayout_15"));

    stack->addWidget(build_updates_section(), 0, 0);
    stack->addWidget(build_language_section(), 1, 0);
    stack->addWidget(build_app_settings_section(), 2, 0);
    stack->addWidget(build_notify_section(), 3, 0);
    stack->addWidget(build_eula_section(), 4, 0);
    stack->setRowStretch(5, 1);
}

QWidget *general_settings_fm_c::build_updates_section()
{
    m_updates = make_section(
        m_content, {"wg_updates", "wg_updates_title", "lb_updates", "wg_updates_info", "btn_info_updates"}, "UPDATES");
    auto *updates = static_cast<QGridLayout *>(m_updates.widget->layout());
    m_auto_download = make_switch("switch_autodownload", true);
    updates->addWidget(make_row(m_updates.widget, "wg_auto_download", m_auto_download_label, "lb_auto_download",
                                "DOWNLOAD UPDATES AUTOMATICALLY", m_auto_download),
                       1, 0);
    m_auto_search = make_switch("switch_autosearch", true);
    updates->addWidget(make_row(m_updates.widget, "wg_auto_search", m_auto_search_label, "lb_auto_search",
                                "SEARCH FOR UPDATES AUTOMATICALLY", m_auto_search),
                       2, 0);
    m_last_search = new QLabel(m_updates.widget);
    m_last_search->setObjectName(QStringLiteral("lb_last_auto_search"));
    m_last_search->setWordWrap(true);
    m_last_search->setStyleSheet(QLatin1String(faded_text));
    updates->addWidget(m_last_search, 3, 0);
    updates->addWidget(build_search_row(m_updates.widget), 4, 0);
    m_orvex_state = new QWidget(m_updates.widget);
    m_orvex_state->setObjectName(QStringLiteral("wg_orvex_state"));
    m_orvex_state->setMinimumHeight(210);
    updates->addWidget(m_orvex_state, 5, 0);
    // The suite's own card: its version and update state.
    auto *panel = new orvex_panel_fm_c(nullptr, m_orvex_state);
    panel->init(1, true);
    grid(m_orvex_state)->addWidget(panel, 0, 0);
    return m_updates.widget;
}

QWidget *general_settings_fm_c::build_search_row(QWidget *parent)
{
    auto *search_row = new QWidget(parent);
    search_row->setObjectName(QStringLiteral("widget"));
    search_row->setFixedHeight(40);
    auto *search_grid = grid(search_row);
    auto *filler = new QWidget(search_row);
    filler->setObjectName(QStringLiteral("widget_2"));
    search_grid->addWidget(filler, 0, 0);
    m_search = new zorvik_button_c(search_row);
    m_search->setObjectName(QStringLiteral("btn_search"));
    m_search->setIcon(QIcon(QStringLiteral(":/icons/resource/graphic/icons/search.png")));
    m_search->setIconSize(QSize(24, 24));
    m_search->set_style(zorvik_button_c::RIGHT);
    m_search->setFixedHeight(40);
    search_grid->addWidget(m_search, 0, 1);
    return search_row;
}

QWidget *general_settings_fm_c::build_language_section()
{
    m_language_section = make_section(
        m_content, {"wg_language", "wg_language_title", "lb_language", "wg_language_info", "btn_info_language"},
        "LANGUAGE");
    m_language = new zorvik_combobox_c;
    m_language->setObjectName(QStringLiteral("cb_language"));
    m_language->setMinimumSize(200, 40);
    m_language->setFixedHeight(40);
    m_language->set_dropdown_icon(
        kit::picture(QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-down.png")));
    m_language->set_on_color(QColor(255, 255, 255, 0));
    m_language->set_off_color(QColor(255, 255, 255, 13));
    static_cast<QGridLayout *>(m_language_section.widget->layout())
        ->addWidget(make_row(m_language_section.widget, "wg_language_content", m_select_language, "lb_select_language",
                             "SELECT LANGUAGE", m_language),
                    1, 0);
    return m_language_section.widget;
}

QWidget *general_settings_fm_c::build_app_settings_section()
{
    m_app_settings = make_section(
        m_content,
        {"wg_autostart", "wg_autostart_title", "lb_app_settings", "wg_app_settings_info", "btn_info_app_settings"},
        "APP SETTINGS");
    m_auto_start = make_switch("switch_autostart", true);
    static_cast<QGridLayout *>(m_app_settings.widget->layout())
        ->addWidget(make_row(m_app_settings.widget, "wg_autostart_content", m_autostart_label, "lb_autostart_orvex",
                             "AUTOSTART ORVEX", m_auto_start),
                    1, 0);
    return m_app_settings.widget;
}

QWidget *general_settings_fm_c::build_notify_section()
{
    m_notify = make_section(m_content,
                            {"wg_notification", "wg_notify_title", "lb_notify", "wg_notify_info", "btn_info_notify"},
                            "NOTIFICATIONS & TOOLTIPS");
    m_show_notify = make_switch("switch_show_notify", false);
    static_cast<QGridLayout *>(m_notify.widget->layout())
        ->addWidget(make_row(m_notify.widget, "wg_notify_content", m_show_notify_label, "lb_show_notify",
                             "SHOW UPDATE NOTIFICATION", m_show_notify),
                    1, 0);
    return m_notify.widget;
}

QWidget *general_settings_fm_c::build_eula_section()
{
    m_eula =
        make_section(m_content, {"wg_eula_panel", "wg_eula_title", "lb_eula", "wg_eula_info", "btn_info_eula"}, "EULA");
    m_download_eula = new zorvik_button_c;
    m_download_eula->setObjectName(QStringLiteral("btn_download_eula"));
    m_download_eula->setFixedHeight(40);
    m_download_eula->setIcon(QIcon(QStringLiteral(":/resource/graphic/icons/download.png")));
    m_download_eula->set_style(zorvik_button_c::RIGHT);
    static_cast<QGridLayout *>(m_eula.widget->layout())
        ->addWidget(make_row(m_eula.widget, "wg_eula_content", m_download_eula_label, "lb_download_eula",
                             "DOWNLOAD END-USER LICENSE AGREEMENT", m_download_eula),
                    1, 0);
    return m_eula.widget;
}

medium_tooltip_c *general_settings_fm_c::create_medium_tooltip(QWidget *target, const QString &title,
                                                               const QString &text)
{
    return create_info_tooltip(target, title, text);
}

void general_settings_fm_c::select_language(int index)
{
    const QSignalBlocker blocker(m_language);
    // A language that the list doesn't offer selects none, so that every offered one can be chosen.
    m_language->setCurrentIndex(m_language->findData(index));
}

void general_settings_fm_c::set_auto_start_switch(bool on)
{
    const QSignalBlocker blocker(m_auto_start);
    m_auto_start->set_checked_immediately(on);
}

void general_settings_fm_c::set_show_notify_switch(bool on)
{
    const QSignalBlocker blocker(m_show_notify);
    m_show_notify->set_checked_immediately(on);
}

void general_settings_fm_c::set_auto_search_switch(bool on)
{
    const QSignalBlocker blocker(m_auto_search);
    m_auto_search->set_checked_immediately(on);
}

void general_settings_fm_c::set_auto_download_switch(bool on)
{
    const QSignalBlocker blocker(m_auto_download);
    m_auto_download->set_checked_immediately(on);
}

int general_settings_fm_c::section_position(int section) const
{
    switch (section) {
    case 1:
        return m_language_section.widget->mapTo(this, QPoint()).y();
    case 2:
        return m_app_settings.widget->mapTo(this, QPoint()).y();
    case 3:
        return m_notify.widget->mapTo(this, QPoint()).y();
    default:
        return m_updates.widget->mapTo(this, QPoint()).y();
    }
}

void general_settings_fm_c::show_last_search(const QDateTime &time)
{
    m_last_search->setText(
        get_translated_text(text_last_search).replace(QStringLiteral("%1"), time.toString(time_format)));
}

void general_settings_fm_c::retranslate(u16)
{
    const std::pair<QLabel *, u32> labels[] = {
        {m_language_section.title, 209}, {m_select_language, 217},
        {m_app_settings.title, 211},     {m_autostart_label, 218},
        {m_notify.title, 215},           {m_show_notify_label, 219},
        {m_updates.title, 213},          {m_auto_search_label, 220},
        {m_auto_download_label, 221},    {m_eula.title, 1539},
        {m_download_eula_label, 1540},
    };
    for (const auto &[label, text] : labels)
        label->setText(get_translated_text(text));
    m_search->setText(get_translated_text(884));
    m_download_eula->setText(get_translated_text(207));
    // The stored time stays until this run has searched.
    if (auto *client = updater(); client && client->last_search_time().isValid())
        show_last_search(client->last_search_time());
    const std::pair<medium_tooltip_c *, tooltip_texts> tips[] = {
        {m_language_tip, language_tip}, {m_app_settings_tip, app_settings_tip},
        {m_updates_tip, updates_tip},   {m_notify_tip, notify_tip},
        {m_eula_tip, eula_tip},
    };
    for (const auto &[tip, texts] : tips)
        tip->set_texts(get_translated_text(texts.title), get_translated_text(texts.text));
}

void general_settings_fm_c::relayout()
{
    const QFontMetrics metrics(m_search->font());
    m_search->setFixedWidth(metrics.horizontalAdvance(m_search->text()) + 70);
    m_download_eula->setFixedWidth(metrics.horizontalAdvance(m_download_eula->text()) + 70);
}

void general_settings_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id != MSG_UPDATE_SEARCH_FINISHED)
        return;
    QDataStream stream(payload);
    QDateTime time;
    stream >> time;
    show_last_search(time);
    m_search_poll->stop();
    m_search->setEnabled(true);
}

void general_settings_fm_c::on_cb_language_currentIndexChanged(int index)
{
    if (!isVisible())
        return;
    bool numeric = false;
    const int language = m_language->itemData(index).toInt(&numeric);
    if (numeric && m_owner)
        m_owner->change_language(u16(language));
}

void general_settings_fm_c::on_switch_autostart_checkedStatusChanged(bool onoff)
{
    // A failed write leaves autostart as it was: so does the switch.
    if (m_owner && !m_owner->set_auto_start(onoff))
        set_auto_start_switch(m_owner->auto_start());
}

void general_settings_fm_c::on_switch_show_notify_checkedStatusChanged(bool onoff)
{
    if (m_owner)
        m_owner->set_show_notify(onoff);
}

void general_settings_fm_c::on_switch_autosearch_checkedStatusChanged(bool onoff)
{
    if (m_owner)
        m_owner->set_auto_search(onoff);
}

void general_settings_fm_c::on_switch_autodownload_checkedStatusChanged(bool onoff)
{
    if (m_owner)
        m_owner->set_auto_download(onoff);
}

void general_settings_fm_c::on_btn_search_clicked()
{
    auto *client = updater();
    if (!client)
        return;
    client->search_update(true);
    m_search->setEnabled(false);
    // A search that fails, or never starts, ends without message 1.
    m_search_poll->start();
}

void general_settings_fm_c::poll_search()
{
    auto *client = updater();
    if (m_search->isEnabled() || !client || !client->is_searching()) {
        m_search_poll->stop();
        m_search->setEnabled(true);
    }
}

void general_settings_fm_c::on_btn_download_eula_clicked()
{
    // The dialog runs its own loop, in which the settings window may go with this form and its
    // button: it is opened once the click is over.
    QMetaObject::invokeMethod(
        this, [this] { save_eula_as(this); }, Qt::QueuedConnection);
}
