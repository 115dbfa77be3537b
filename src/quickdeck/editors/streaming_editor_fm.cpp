#include "quickdeck/editors/streaming_editor_fm.h"

#include "quickdeck/editors/editor_frame.h"
#include "quickdeck/keys/color_chevron_button.h"
#include "quickdeck/level_editors/add_to_container.h"
#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "shared/message_ids.h"
#include "shared/quickdeck_interfaces.h"
#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/display/elide_label.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_switch_box.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QVariantAnimation>

namespace {
namespace app = quickdeck_app_id;
constexpr int set_up = 1;
constexpr int panel_height = 80, panel_step = 84, list_padding = 28;
constexpr double rest_opacity = 0.5, hover_opacity = 1.0, rest_scale = 1.0, hover_scale = 1.2;
constexpr double open_rotation = -180.0;
constexpr u32 text_assigned_apps = 469, text_general_setting = 498, text_connection_port = 499,
              text_productivities = 500, text_streaming = 303;
const QString label_style = QStringLiteral("QLabel{color: rgb(255, 255, 255);}"
                                           "QLabel:disabled{color: rgba(255, 255, 255, 153);}");
const QString font_role = QStringLiteral("KELVANE Light");
} // namespace

streaming_editor_fm_c::streaming_editor_fm_c(streaming_eitor_owner_i *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("streaming_editor_fm_c"));
    setup_form();
    connect(switch_twitch_streaming, &zorvik_switch_box_c::checkedStatusChanged, this,
            &streaming_editor_fm_c::on_switch_twitch_streaming_checkedStatusChanged);
    connect(switch_obs_streaming, &zorvik_switch_box_c::checkedStatusChanged, this,
            &streaming_editor_fm_c::on_switch_obs_streaming_checkedStatusChanged);
    connect(switch_streamlabs_streaming, &zorvik_switch_box_c::checkedStatusChanged, this,
            &streaming_editor_fm_c::on_switch_streamlabs_streaming_checkedStatusChanged);
    connect(sb_twitch_port, &QDoubleSpinBox::editingFinished, this,
            &streaming_editor_fm_c::on_sb_twitch_port_editingFinished);

    for (QWidget *placeholder : {wg_obs_streaming_btn, wg_streamlabs_streaming_btn})
        m_chevrons.append(add_chevron(placeholder));
    m_switches = {switch_obs_streaming, switch_streamlabs_streaming};

    m_dropdown = kit::picture(QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-down.png")).toImage();
    wg_dropdown_btn->installEventFilter(this);

    const int width = wg_app_panel_container->width();
    int y = 0;
    for (int id : {app::broadcaster, app::stream_studio}) {
        auto *panel = new third_party_app_panel_c(this, wg_app_panel_container);
        panel->setGeometry(0, y, width, panel_height);
        panel->set_app_id(id);
        m_panels.append(panel);
        y += panel_step;
    }
    wg_app_panel->setFixedHeight(closed_height);

    for (QWidget *text : std::initializer_list<QWidget *>{
             lb_assigned_apps, lb_twitch_general_setting, lb_twitch_connection_port, sb_twitch_port,
             lb_twitch_productivities, lb_twitch_streaming, lb_obs_productivities, lb_streaming})
        add_text_item(text, font_role, 14, 0.05);
    attach_to_kernel();

    wg_dropdown_btn->setParent(wg_app_panel);
    wg_dropdown_btn->show();
    wg_dropdown_btn->raise();

    auto make_animation = [this](double &target, bool repaint_now) {
        auto *animation = new QVariantAnimation(this);
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setDuration(animation_ms);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, &target, repaint_now](const QVariant &v) {
            target = v.toDouble();
            if (!isVisible())
                return;
            if (repaint_now)
                wg_dropdown_btn->repaint();
            else
                wg_dropdown_btn->update();
        });
        return animation;
    };
    m_opacity_animation = make_animation(m_dropdown_opacity, false);
    m_scale_animation = make_animation(m_dropdown_scale, true);
    subscribe_messages(this, {MSG_APP_CONNECTED, MSG_APP_STATE_CHANGED});
    tabWidget->setCurrentWidget(tab_obs);
}

streaming_editor_fm_c::~streaming_editor_fm_c()
{
    wg_dropdown_btn->removeEventFilter(this);
    unsubscribe_messages(this);
    // The cards go first: they call this editor back.
    qDeleteAll(m_panels);
    m_panels.clear();
}

void *streaming_editor_fm_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

QWidget *streaming_editor_fm_c::header(const QString &name, QLabel *&label, const QString &label_name,
                                       const QString &text)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    row->setFixedHeight(48);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(
        QStringLiteral("#%1{border-bottom: 1px solid rgba(255, 255, 255, 13); background: transparent;}").arg(name));
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(24, 0, 24, 0);
    label = new QLabel(text, row);
    label->setObjectName(label_name);
    label->setStyleSheet(label_style);
    layout->addWidget(label, 0, 0);
    return row;
}

QWidget *streaming_editor_fm_c::function_row(const QString &name, zorvik_switch_box_c *&toggle,
                                             const QString &switch_name, QWidget *&label, const QString &label_name,
                                             bool elided, QWidget *&placeholder, const QString &placeholder_name)
{
    auto *holder = new QWidget;
    auto *outer = new QGridLayout(holder);
    outer->setContentsMargins(24, 16, 24, 16);
    outer->setVerticalSpacing(16);
    auto *row = new QWidget(holder);
    row->setObjectName(name);
    row->setFixedHeight(30);
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    toggle = new zorvik_switch_box_c(row);
    toggle->setObjectName(switch_name);
    toggle->setFixedSize(32, 18);
    toggle->set_checked_immediately(true);
    if (elided) {
        auto *elide = new elide_label_c(row);
        elide->set_elide_enable(true);
        elide->set_max_line(2);
        elide->setText(QStringLiteral("STREAMING"));
        label = elide;
    } else {
        auto *plain = new QLabel(QStringLiteral("STREAMING"), row);
        plain->setMinimumHeight(18);
        label = plain;
    }
    label->setObjectName(label_name);
    label->setStyleSheet(label_style);
    placeholder = new QWidget(row);
    placeholder->setObjectName(placeholder_name);
    placeholder->setFixedSize(63, 30);
    grid->addWidget(toggle, 0, 0);
    grid->addWidget(label, 0, 1);
    grid->addWidget(placeholder, 0, 2);
    grid->setColumnStretch(1, 1);
    outer->addWidget(row, 0, 0);
    outer->addWidget(new QWidget(holder), 1, 0);
    outer->setRowStretch(1, 1);
    return holder;
}

QWidget *streaming_editor_fm_c::page(const QString &name, const QList<QWidget *> &rows)
{
    auto *tab = new QWidget;
    tab->setObjectName(name);
    tab->setStyleSheet(QStringLiteral("#%1{background: transparent;}").arg(name));
    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i)
        grid->addWidget(rows[i], i, 0);
    grid->setRowStretch(int(rows.size()) - 1, 1);
    return tab;
}

void streaming_editor_fm_c::setup_form()
{
    resize(380, 474);
    QGridLayout *grid = make_editor_center(this, 0.8996, 1);
    QWidget *center = grid->parentWidget();
    grid->addWidget(header(QStringLiteral("wg_assigned_apps"), lb_assigned_apps, QStringLiteral("lb_assigned_apps"),
                           QStringLiteral("ASSIGNED APPS")),
                    0, 0);
    build_app_panel(center);
    grid->addWidget(wg_app_panel, 1, 0);

    tabWidget = overlay_kit::make_page_stack(center);
    grid->addWidget(tabWidget, 2, 0);
    grid->setRowStretch(2, 1);

    build_obs_tab();
    build_twitch_tab();
    build_streamlabs_tab();
    tabWidget->addWidget(tab_obs);
    tabWidget->addWidget(tab_twitch);
    tabWidget->addWidget(tab_streamlabs);
}

void streaming_editor_fm_c::build_app_panel(QWidget *center)
{
    wg_app_panel = new QWidget(center);
    wg_app_panel->setObjectName(QStringLiteral("wg_app_panel"));
    wg_app_panel->setFixedHeight(closed_height);
    auto *panel_grid = new QGridLayout(wg_app_panel);
    panel_grid->setContentsMargins(24, 16, 24, 16);
    panel_grid->setSpacing(0);
    wg_app_panel_container = new QWidget(wg_app_panel);
    wg_app_panel_container->setObjectName(QStringLiteral("wg_app_panel_container"));
    wg_app_panel_container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    wg_app_panel_container->resize(304, panel_height);
    panel_grid->addWidget(wg_app_panel_container, 0, 0);
    wg_dropdown_btn = new QWidget(wg_app_panel_container);
    wg_dropdown_btn->setObjectName(QStringLiteral("wg_dropdown_btn"));
    wg_dropdown_btn->setFixedSize(24, 24);
    wg_dropdown_btn->setMouseTracking(true);
}

void streaming_editor_fm_c::build_obs_tab()
{
    QWidget *obs_row = function_row(
        QStringLiteral("widget_2"), switch_obs_streaming, QStringLiteral("switch_obs_streaming"), lb_streaming,
        QStringLiteral("lb_streaming"), true, wg_obs_streaming_btn, QStringLiteral("wg_obs_streaming_btn"));
    switch_obs_streaming->set_style(0);
    tab_obs = page(QStringLiteral("tab_obs"),
                   {header(QStringLiteral("wg_obs_productivies"), lb_obs_productivities,
                           QStringLiteral("lb_obs_productivities"), QStringLiteral("PRODUCTIVITIES")),
                    obs_row});
}

QWidget *streaming_editor_fm_c::build_port_row()
{
    auto *port_row = new QWidget;
    port_row->setObjectName(QStringLiteral("widget"));
    port_row->setMinimumHeight(72);
    auto *port_grid = new QGridLayout(port_row);
    port_grid->setContentsMargins(24, 16, 24, 16);
    lb_twitch_connection_port = new QLabel(QStringLiteral("CONNECTION PORT"), port_row);
    lb_twitch_connection_port->setObjectName(QStringLiteral("lb_twitch_connection_port"));
    lb_twitch_connection_port->setMinimumHeight(40);
    lb_twitch_connection_port->setStyleSheet(label_style);
    sb_twitch_port = new QDoubleSpinBox(port_row);
    sb_twitch_port->setObjectName(QStringLiteral("sb_twitch_port"));
    sb_twitch_port->setMinimumSize(70, 40);
    sb_twitch_port->setAlignment(Qt::AlignCenter);
    sb_twitch_port->setButtonSymbols(QAbstractSpinBox::NoButtons);
    sb_twitch_port->setDecimals(0);
    sb_twitch_port->setRange(0, 100000);
    sb_twitch_port->setValue(88888);
    sb_twitch_port->setStyleSheet(
        QStringLiteral("QDoubleSpinBox{color: rgba(255, 255, 255, 204); background: rgba(255, 255, 255, 8); "
                       "border: none; border-radius: 3px; border-bottom: 1px solid rgba(255, 255, 255, 25);}"
                       "QDoubleSpinBox:disabled{color: rgba(255, 255, 255, 153);}"));
    port_grid->addWidget(lb_twitch_connection_port, 0, 0);
    port_grid->addWidget(sb_twitch_port, 0, 1);
    return port_row;
}

void streaming_editor_fm_c::build_twitch_tab()
{
    QWidget *port_row = build_port_row();
    QWidget *twitch_row =
        function_row(QStringLiteral("widget_3"), switch_twitch_streaming, QStringLiteral("switch_twitch_streaming"),
                     lb_twitch_streaming, QStringLiteral("lb_twitch_streaming"), false, wg_twitch_streaming_btn,
                     QStringLiteral("wg_twitch_streaming_btn"));
    tab_twitch = page(QStringLiteral("tab_twitch"),
                      {header(QStringLiteral("wg_twitch_general_setting"), lb_twitch_general_setting,
                              QStringLiteral("lb_twitch_general_setting"), QStringLiteral("GENERAL SETTING")),
                       port_row,
                       header(QStringLiteral("wg_twitch_productivies"), lb_twitch_productivities,
                              QStringLiteral("lb_twitch_productivities"), QStringLiteral("PRODUCTIVITIES")),
                       twitch_row});
}

void streaming_editor_fm_c::build_streamlabs_tab()
{
    QWidget *streamlabs_row = function_row(QStringLiteral("widget_5"), switch_streamlabs_streaming,
                                           QStringLiteral("switch_streamlabs_streaming"), lb_streamlabs_streaming,
                                           QStringLiteral("lb_streamlabs_streaming"), true, wg_streamlabs_streaming_btn,
                                           QStringLiteral("wg_streamlabs_streaming_btn"));
    switch_streamlabs_streaming->set_style(0);
    tab_streamlabs = page(QStringLiteral("tab_streamlabs"),
                          {header(QStringLiteral("wg_streamlabs_productivies"), lb_streamlabs_productivities,
                                  QStringLiteral("lb_streamlabs_productivities"), QStringLiteral("PRODUCTIVITIES")),
                           streamlabs_row});
}

color_chevron_button_c *streaming_editor_fm_c::add_chevron(QWidget *placeholder)
{
    auto *chevron = new color_chevron_button_c(placeholder);
    chevron->set_color(m_color);
    chevron->set_chevron_image(QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-right.png"));
    add_to_container(placeholder, chevron);
    connect(chevron, &QAbstractButton::clicked, this, &streaming_editor_fm_c::streaming_detail_clicked);
    return chevron;
}

void streaming_editor_fm_c::retranslate(u16)
{
    lb_assigned_apps->setText(get_translated_text(text_assigned_apps));
    lb_twitch_general_setting->setText(get_translated_text(text_general_setting));
    lb_twitch_connection_port->setText(get_translated_text(text_connection_port));
    lb_twitch_productivities->setText(get_translated_text(text_productivities));
    lb_obs_productivities->setText(get_translated_text(text_productivities));
    const QString streaming = get_translated_text(text_streaming).toUpper();
    qobject_cast<QLabel *>(lb_twitch_streaming)->setText(streaming);
    qobject_cast<QLabel *>(lb_streaming)->setText(streaming);
}

void streaming_editor_fm_c::set_app_id(int app_id)
{
    m_app_id = unsigned(app_id);
    place_panels(false, false);
    show_app_page(app_id, true);
}

void streaming_editor_fm_c::set_color(const QColor &color)
{
    m_color = color;
    for (auto *chevron : std::as_const(m_chevrons))
        chevron->set_color(color);
    if (isVisible())
        repaint();
}

void streaming_editor_fm_c::show_enabled(bool on)
{
    for (auto *toggle : {switch_obs_streaming, switch_twitch_streaming, switch_streamlabs_streaming})
        if (toggle->is_checked() != on)
            toggle->set_checked(on);
    for (QWidget *follower : {lb_streaming, lb_twitch_streaming, lb_streamlabs_streaming})
        follower->setEnabled(on);
    for (auto *chevron : std::as_const(m_chevrons))
        chevron->setEnabled(on);
}

void streaming_editor_fm_c::set_enabled(bool on)
{
    show_enabled(on);
    show_app_page(int(m_app_id), false);
}

void streaming_editor_fm_c::switch_changed(zorvik_switch_box_c *, bool on)
{
    show_enabled(on);
    show_app_page(int(m_app_id), false);
    if (m_owner)
        m_owner->level_enabled_changed(0, on);
}

void streaming_editor_fm_c::on_switch_twitch_streaming_checkedStatusChanged(bool onoff)
{
    switch_changed(switch_twitch_streaming, onoff);
}

void streaming_editor_fm_c::on_switch_obs_streaming_checkedStatusChanged(bool onoff)
{
    switch_changed(switch_obs_streaming, onoff);
}

void streaming_editor_fm_c::on_switch_streamlabs_streaming_checkedStatusChanged(bool onoff)
{
    switch_changed(switch_streamlabs_streaming, onoff);
}

void streaming_editor_fm_c::streaming_detail_clicked()
{
    if (m_owner)
        m_owner->show_level(0);
}

void streaming_editor_fm_c::on_sb_twitch_port_editingFinished()
{
    auto *mgr = get_quickdeck_mgr();
    auto *usage = query<generic_usage_i>(mgr ? mgr->app(app::streaming_service) : nullptr);
    if (!usage)
        return;
    if (!usage->set(QStringLiteral("ConnectionPort"), make_payload(qint32(sb_twitch_port->value()))))
        log_line(QStringLiteral("Change Twitch Studio's port failed!"));
}

void streaming_editor_fm_c::show_app_page(int app_id, bool current)
{
    if (app_id == app::stream_studio)
        show_streamlabs_page(current);
    else
        show_obs_page(current);
}

void streaming_editor_fm_c::show_obs_page(bool current)
{
    if (current)
        tabWidget->setCurrentWidget(tab_obs);
    auto *mgr = get_quickdeck_mgr();
    third_party_app_function_i *obs = mgr ? mgr->app(app::broadcaster) : nullptr;
    if (!obs)
        return;
    const bool ready = obs->state() == set_up;
    switch_obs_streaming->setEnabled(ready);
    lb_streaming->setEnabled(switch_obs_streaming->is_checked() && ready);
}

void streaming_editor_fm_c::show_streamlabs_page(bool current)
{
    if (current)
        tabWidget->setCurrentWidget(tab_streamlabs);
    auto *mgr = get_quickdeck_mgr();
    third_party_app_function_i *streamlabs = mgr ? mgr->app(app::stream_studio) : nullptr;
    if (!streamlabs || !query<generic_usage_i>(streamlabs))
        return;
    const bool ready = streamlabs->state() == set_up;
    switch_streamlabs_streaming->setEnabled(ready);
    lb_streamlabs_streaming->setEnabled(switch_streamlabs_streaming->is_checked() && ready);
}

void streaming_editor_fm_c::app_panel_clicked(int app_id)
{
    m_app_id = unsigned(app_id);
    if (m_owner)
        m_owner->app_changed(unsigned(app_id));
    for (auto *panel : std::as_const(m_panels))
        if (panel->app_id() == app_id)
            panel->raise();
    show_app_page(app_id, true);
    if (m_expanded) {
        m_expanded = false;
        place_panels(true, false);
    }
}

void streaming_editor_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id != MSG_APP_CONNECTED && msg_id != MSG_APP_STATE_CHANGED)
        return;
    byte_reader reader(payload);
    const int id = reader.i16().value_or(0);
    if (id != app::broadcaster && id != app::stream_studio)
        return;
    // Another app's news refreshes its page but leaves the page of the app in use.
    show_app_page(id, unsigned(id) == m_app_id);
}

void streaming_editor_fm_c::place_panels(bool animated, bool opening)
{
    auto *group = animated ? new QParallelAnimationGroup(this) : nullptr;
    auto move = [&](QWidget *target, const QRect &to) {
        if (!group) {
            target->setGeometry(to);
            return;
        }
        auto *animation = new QPropertyAnimation(target, "geometry", group);
        animation->setDuration(animation_ms);
        animation->setStartValue(target->geometry());
        animation->setEndValue(to);
        group->addAnimation(animation);
    };
    const int width = wg_app_panel_container->width();
    bool matched = false;
    for (auto *panel : std::as_const(m_panels))
        if (!matched && unsigned(panel->app_id()) == m_app_id) {
            matched = true;
            move(panel, QRect(0, 0, width, panel_height));
            if (!animated || opening)
                panel->raise();
            if (animated)
                panel->set_background_hidden(opening);
            break;
        }
    int y = matched ? panel_step : 0;
    bool skipped = false;
    for (auto *panel : std::as_const(m_panels)) {
        if (!skipped && matched && unsigned(panel->app_id()) == m_app_id) {
            skipped = true;
            continue;
        }
        if (animated)
            panel->set_background_hidden(false);
        move(panel, QRect(0, y, animated && opening ? width : wg_app_panel->width(), panel_height));
        y += panel_step;
    }
    if (!group)
        return;
    const int height = opening ? int(m_panels.size()) * panel_step + list_padding : closed_height;
    for (const char *property : {"minimumHeight", "maximumHeight"}) {
        auto *animation = new QPropertyAnimation(wg_app_panel, property, group);
        animation->setDuration(animation_ms);
        animation->setStartValue(wg_app_panel->height());
        animation->setEndValue(height);
        group->addAnimation(animation);
    }
    auto *rotation = new QVariantAnimation(group);
    rotation->setDuration(animation_ms);
    rotation->setEasingCurve(QEasingCurve::Linear);
    rotation->setStartValue(opening ? 0.0 : open_rotation);
    rotation->setEndValue(opening ? open_rotation : 0.0);
    connect(rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rotation = value.toDouble();
        if (isVisible())
            wg_dropdown_btn->update();
    });
    group->addAnimation(rotation);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void streaming_editor_fm_c::paint_dropdown()
{
    QPainter painter(wg_dropdown_btn);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_dropdown.isNull())
        return;
    QImage tinted = m_dropdown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter tint(&tinted);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), QColor(255, 255, 255, int(m_dropdown_opacity * 255)));
    }
    painter.translate(wg_dropdown_btn->width() / 2.0, wg_dropdown_btn->height() / 2.0);
    painter.rotate(m_rotation);
    const QSize shown = kit::shown_size(tinted);
    const double w = shown.width() * m_dropdown_scale, h = shown.height() * m_dropdown_scale;
    painter.drawImage(QRectF(-w / 2, -h / 2, w, h), tinted);
}

bool streaming_editor_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == wg_dropdown_btn) {
        switch (event->type()) {
        case QEvent::Paint:
            paint_dropdown();
            break;
        case QEvent::Enter:
            run_value_animation(m_opacity_animation, m_dropdown_opacity, hover_opacity);
            run_value_animation(m_scale_animation, m_dropdown_scale, hover_scale);
            break;
        case QEvent::Leave:
            run_value_animation(m_opacity_animation, m_dropdown_opacity, rest_opacity);
            run_value_animation(m_scale_animation, m_dropdown_scale, rest_scale);
            break;
        case QEvent::MouseButtonRelease:
            m_expanded = !m_expanded;
            place_panels(true, m_expanded);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void streaming_editor_fm_c::resizeEvent(QResizeEvent *event)
{
    wg_dropdown_btn->move(wg_app_panel->width() - 56, 44);
    for (auto *panel : std::as_const(m_panels))
        panel->setFixedWidth(wg_app_panel_container->width());
    QWidget::resizeEvent(event);
}
