#include "settings/device_manager/module_panel_base_fm.h"
#include "settings/device_manager/device_context_menu_fm.h"
#include "settings/device_manager/device_mgr_settings_fm.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/display/elide_label.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/tooltips/custom_widget_tooltip.h"

#include <QDataStream>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int card_width = 549;
constexpr int card_height = 210;
constexpr int picture_width = 145;
constexpr int hover_ms = 200;
constexpr int rotation_ms = 1200;
constexpr double connected_hover = 13.0;
constexpr double other_hover = 128.0;
constexpr int name_y = 56;
constexpr int status_y = 82;

QPixmap picture(const char *path)
{
    return kit::picture(QLatin1String(path));
}

QString status_picture(int state)
{
    switch (state) {
    case module_panel_base_fm_c::state_available:
        return QStringLiteral(":/icons/resource/graphic/icons/dot-update-available.png");
    case module_panel_base_fm_c::state_current:
        return QStringLiteral("://resource/graphic/icons/checkmark_green.png");
    case module_panel_base_fm_c::state_disconnected:
        return QStringLiteral("://resource/graphic/icons/crossmark_red.png");
    case module_panel_base_fm_c::state_previous_suite:
        return QStringLiteral("://resource/graphic/icons/arrow-migrate-red.png");
    default:
        return QStringLiteral(":/icons/resource/graphic/icons/dot-updating.png");
    }
}

bool turning(int state)
{
    return state == module_panel_base_fm_c::state_downloading || state == module_panel_base_fm_c::state_installing;
}

zorvik_fade_button_c *make_fade_button(QWidget *parent, const QString &name, const char *normal, const char *hover)
{
    auto *button = new zorvik_fade_button_c(parent);
    button->setObjectName(name);
    button->setCheckable(false);
    button->set_normal_pixmap(picture(normal));
    button->set_hover_pixmap(picture(hover));
    button->set_press_pixmap(picture(hover));
    button->set_hover_color(Qt::white);
    return button;
}

} // namespace

module_panel_base_fm_c::module_panel_base_fm_c(device_mgr_settings_fm_c *page, QWidget *parent)
    : QWidget(parent), m_page(page)
{
    build();
    m_logo->installEventFilter(this);
    m_status_sign->installEventFilter(this);
    // The labels' places follow the text area, which the layouts size after the card.
    m_version_content->installEventFilter(this);
    m_menu = new zorvik_context_menu_c(QStringLiteral("Module menu"));
    subscribe_messages(this, {MSG_MODULE_REQUEST, MSG_MODULE_STATE_CHANGED, MSG_MODULE_UPDATE_STATE});
}

module_panel_base_fm_c::~module_panel_base_fm_c()
{
    unsubscribe_messages(this);
    delete m_menu;
    if (m_updater_listeners)
        m_updater_listeners->remove_listener(this);
    if (m_tooltip)
        m_tooltip->deleteLater();
    if (m_popup)
        m_popup->deleteLater();
}

void *module_panel_base_fm_c::query_interface(const iid &asked)
{
    if (asked == auto_updater_listener_i::id)
        return static_cast<auto_updater_listener_i *>(this);
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void module_panel_base_fm_c::on_listener_mgr_destroyed(listener_mgr_i *mgr)
{
    if (mgr == m_updater_listeners)
        m_updater_listeners = nullptr;
    form_base_c::on_listener_mgr_destroyed(mgr);
}

void module_panel_base_fm_c::build()
{
    setObjectName(QStringLiteral("module_panel_base_fm_c"));
    setWindowTitle(QStringLiteral("Form"));
    resize(card_width, card_height);
    setStyleSheet(QStringLiteral("QWidget#module_panel_base_fm_c{background:transparent;}"));
    setMouseTracking(true);

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("wg_module_content"));
    content->setMinimumHeight(card_height);
    grid->addWidget(content, 0, 0);

    auto *content_grid = new QGridLayout(content);
    content_grid->setObjectName(QStringLiteral("gridLayout_16"));
    content_grid->setHorizontalSpacing(26);
    content_grid->setVerticalSpacing(0);
    content_grid->setContentsMargins(26, 0, 0, 0);
    m_logo = new QWidget(content);
    m_logo->setObjectName(QStringLiteral("wg_module_logo"));
    m_logo->setFixedWidth(picture_width);
    content_grid->addWidget(m_logo, 0, 0);
    auto *version = new QWidget(content);
    version->setObjectName(QStringLiteral("wg_module_version"));
    content_grid->addWidget(version, 0, 1);
    build_version_area(version);

    connect(m_update, &QPushButton::clicked, this, &module_panel_base_fm_c::on_btn_update_clicked);
    connect(m_option, &QPushButton::clicked, this, &module_panel_base_fm_c::on_btn_option_clicked);
}

void module_panel_base_fm_c::build_version_area(QWidget *version)
{
    auto *version_grid = new QGridLayout(version);
    version_grid->setObjectName(QStringLiteral("gridLayout_17"));
    version_grid->setContentsMargins(0, 24, 24, 24);
    m_version_content = new QWidget(version);
    m_version_content->setObjectName(QStringLiteral("wg_module_version_content"));
    version_grid->addWidget(m_version_content, 0, 0, 1, 2);
    auto *left_space = new QWidget(version);
    left_space->setObjectName(QStringLiteral("wg_update_btn_left_space"));
    left_space->setFixedHeight(40);
    version_grid->addWidget(left_space, 1, 0);
    build_version_labels();
    version_grid->addWidget(build_update_button(version), 1, 1);
}

void module_panel_base_fm_c::build_version_labels()
{
    m_name = new QLabel(QStringLiteral("ORVEX"), m_version_content);
    m_name->setObjectName(QStringLiteral("lb_module_name"));
    m_name->setGeometry(20, name_y, 71, 22);
    m_name->setStyleSheet(QStringLiteral("\tcolor: rgba(255, 255, 255, 255);"));
    m_second_line = new QLabel(QStringLiteral("V1.0.0"), m_version_content);
    m_second_line->setObjectName(QStringLiteral("lb_module_version"));
    m_second_line->setGeometry(100, name_y, 71, 22);
    m_second_line->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 204);"));
    m_info =
        make_fade_button(m_version_content, QStringLiteral("btn_info"), ":/resource/graphic/icons/info/info_normal.png",
                         ":/resource/graphic/icons/info/info_hover.png");
    m_info->setGeometry(240, 10, 24, 24);
    m_info->setEnabled(false);
    m_option = make_fade_button(m_version_content, QStringLiteral("btn_option"),
                                ":/resource/graphic/icons/option/option_normal.png",
                                ":/resource/graphic/icons/option/option_hover.png");
    m_option->setGeometry(270, 10, 24, 24);
    m_status_sign = new QWidget(m_version_content);
    m_status_sign->setObjectName(QStringLiteral("wg_status_sign"));
    m_status_sign->setGeometry(30, status_y, 24, 24);
    m_description = new elide_label_c(m_version_content);
    m_description->setObjectName(QStringLiteral("lb_version_description"));
    m_description->setGeometry(60, status_y, 141, 24);
    m_description->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 255);"));
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_description->set_elide_enable(true);
    m_description->set_max_line(2);
    m_description->setText(QStringLiteral("New update available"));
}

zorvik_button_c *module_panel_base_fm_c::build_update_button(QWidget *version)
{
    m_update = new zorvik_button_c(version);
    m_update->setObjectName(QStringLiteral("btn_update"));
    m_update->setFixedSize(118, 40);
    m_update->setIcon(QIcon(QStringLiteral(":/resource/graphic/icons/updates.png")));
    m_update->setIconSize(QSize(24, 24));
    m_update->set_press_color(QColor(255, 255, 255, 25));
    m_update->set_hover_color(QColor(255, 255, 255, 255));
    m_update->set_style(zorvik_button_c::RIGHT);
    m_update->setText(QStringLiteral("Update"));
    return m_update;
}

void module_panel_base_fm_c::register_text_items()
{
    add_text_item(m_name, QStringLiteral("KELVANE"), 18, 0.05);
    add_text_item(m_second_line, QStringLiteral("KELVANE Light"), 18, 0.05);
    add_text_item(m_description, QStringLiteral("KELVANE"), 12, 0.05);
    add_text_item(m_menu, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_update, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
}

QMenu *module_panel_base_fm_c::menu() const
{
    return m_menu;
}

device_module_i *module_panel_base_fm_c::module() const
{
    auto *modules = service<module_mgr_i>();
    return modules ? modules->find_module(m_type) : nullptr;
}

bool module_panel_base_fm_c::module_not_loaded() const
{
    return m_type != 1 && m_connected && !module();
}

void module_panel_base_fm_c::init(u16 type, bool connected)
{
    m_type = type;
    m_connected = connected;
    m_hover_animation = new QVariantAnimation(this);
    m_hover_animation->setEasingCurve(QEasingCurve::Linear);
    m_hover_animation->setDuration(hover_ms);
    m_hover_animation->setStartValue(0.0);
    m_hover_animation->setEndValue(connected ? connected_hover : other_hover);
    connect(m_hover_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (!isVisible())
            return;
        m_hover = value.toDouble();
        update();
    });

    load_image();
    relayout();
    m_info->setVisible(connected);
    m_update->setVisible(connected);

    if (connected) {
        device_module_i *found = module();
        if (found && found->module_state() == 8) {
            m_card_color = QColor(18, 21, 26, 128);
        } else {
            if (type != 1)
                m_update->hide();
            if (!found) {
                const QPixmap change_log = kit::picture(QStringLiteral("://resource/graphic/icons/change_log.png"));
                m_option->set_hover_pixmap(change_log);
                m_option->set_normal_pixmap(change_log);
                m_option->set_press_pixmap(change_log);
            }
            m_card_color = QColor(255, 255, 255, 13);
            build_info_tooltip();
            build_module_menu();
        }
    } else {
        m_card_color = QColor(18, 21, 26, 128);
        build_uninstall_menu();
    }

    m_updater_listeners = query<listener_mgr_i>(service<auto_updater_i>());
    if (m_updater_listeners)
        m_updater_listeners->add_listener(this);
}

void module_panel_base_fm_c::set_update_state(int state, const QString &text, const QString &button_text,
                                              const QString &icon_path)
{
    m_update_state = state;
    m_status_text = text;
    m_description->setText(text);
    m_status_sign->update();

    if (turning(state)) {
        if (!m_rotation_animation) {
            m_rotation_animation = new QVariantAnimation(this);
            m_rotation_animation->setEasingCurve(QEasingCurve::Linear);
            m_rotation_animation->setDuration(rotation_ms);
            m_rotation_animation->setStartValue(0);
            m_rotation_animation->setEndValue(360);
            m_rotation_animation->setLoopCount(-1);
            connect(m_rotation_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
                m_rotation = value.toInt();
                m_status_sign->update();
            });
        }
        if (m_rotation_animation->state() != QAbstractAnimation::Running)
            m_rotation_animation->start();
    } else if (m_rotation_animation) {
        m_rotation_animation->stop();
    }

    bool shown = state == state_available || state == state_downloading || state < 0 || state > state_previous_suite;
    if (shown && module_not_loaded())
        shown = false;
    m_update->setVisible(shown);
    if (shown) {
        m_update->setText(button_text);
        m_update->setToolTip(button_text);
        m_update->setIcon(QIcon(icon_path));
        m_update->setFixedWidth(QFontMetrics(m_update->font()).horizontalAdvance(button_text) + 70);
    }
}

void module_panel_base_fm_c::relayout()
{
    const int content_width = m_version_content->width();
    const int content_height = m_version_content->height();
    m_description->setFixedWidth(std::max(content_width - 28, 0));
    m_description->setFixedHeight(std::max(content_height - status_y, 0));
    m_description->move(26, status_y);
    m_status_sign->setFixedHeight(std::max(content_height - status_y, 0));
    m_status_sign->move(0, status_y);

    QString name;
    QString second;
    if (m_type == 1) {
        name = QStringLiteral("ORVEX II");
        second = get_dll_version(1).replace(u'_', u' ');
    } else {
        const QStringList names = get_image_list(m_type);
        name = names.value(0);
        second = names.size() >= 2 ? names.at(1) : QString();
    }
    const QString display =
        kit::elide_text_to_width(QFontMetrics(m_name->font()), name + u' ' + second, content_width - 5);
    if (!display.contains(QStringLiteral("..."))) {
        m_name->setText(name);
        m_second_line->setText(second);
    } else if (!display.contains(name)) {
        m_name->setText(display);
        m_second_line->clear();
    } else {
        m_second_line->setText(QString(display).remove(name + u' '));
    }
    m_name->setFixedWidth(QFontMetrics(m_name->font()).horizontalAdvance(m_name->text()));
    m_name->move(5, name_y);
    m_second_line->setFixedWidth(QFontMetrics(m_second_line->font()).horizontalAdvance(m_second_line->text()));
    m_second_line->move(m_name->geometry().right() + 1 + 6, name_y);
}

void module_panel_base_fm_c::place_buttons()
{
    const int content_width = m_version_content->width();
    m_option->move(content_width - m_option->width(), 0);
    m_info->move(content_width - 36 - m_info->width(), 0);
}

void module_panel_base_fm_c::build_info_tooltip()
{
    if (m_tooltip)
        m_tooltip->deleteLater();
    if (m_popup)
        m_popup->deleteLater();
    m_tooltip = new custom_widget_tooltip_c(nullptr);
    m_tooltip->set_target(m_info, Qt::LeftEdge, Qt::AlignLeft);
    m_tooltip->set_content_margins(0, 0);
    m_tooltip->set_background_color(QColor(32, 39, 49, 255));
    // Built inside its tooltip: a styled tree moved into a window afterwards is restyled whole.
    m_popup = new device_context_menu_fm_c(m_tooltip);
    m_popup->fill(m_type);
    m_tooltip->set_content_widget(m_popup);
}

void module_panel_base_fm_c::on_download_finished(bool)
{
    refresh_update_state();
    m_update->setEnabled(true);
}

void module_panel_base_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    QDataStream stream(payload);
    qint16 first = 0;
    stream >> first;
    if (stream.status() != QDataStream::Ok)
        return;
    if (msg_id == MSG_MODULE_REQUEST && u16(first) == m_type) {
        build_module_menu();
        refresh_update_state();
        load_image();
        build_info_tooltip();
    } else if (msg_id == MSG_MODULE_STATE_CHANGED && u16(first) == m_type) {
        qint16 second = 0;
        stream >> second;
        if (stream.status() == QDataStream::Ok)
            m_type = u16(second);
    } else if (msg_id == MSG_MODULE_UPDATE_STATE && u16(first) == m_type) {
        load_image();
    }
}

void module_panel_base_fm_c::retranslate(u16)
{
    refresh_update_state();
    if (m_connected)
        build_module_menu();
    else
        build_uninstall_menu();
}

void module_panel_base_fm_c::on_btn_update_clicked()
{
    update_clicked();
}

void module_panel_base_fm_c::on_btn_option_clicked()
{
    option_clicked();
}

void module_panel_base_fm_c::popup_menu()
{
    // Not a nested event loop: the page may rebuild its cards while the menu is open. The button's
    // place in its own frame, taken as a place on the card, so that the menu opens over the card.
    m_menu->popup(mapToGlobal(m_option->pos() + QPoint(9, 0)));
}

bool module_panel_base_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_logo) {
        if (event->type() == QEvent::Resize) {
            load_image();
        } else if (event->type() == QEvent::Paint && !m_picture.isNull()) {
            QPainter painter(m_logo);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            const QSize size = kit::shown_size(m_picture);
            painter.drawPixmap(
                QRect(QPoint(0, 0), size).translated(m_logo->rect().center() - QRect(QPoint(0, 0), size).center()),
                m_picture);
        }
        return false;
    }
    if (watched == m_version_content && event->type() == QEvent::Resize) {
        relayout();
        place_buttons();
        return false;
    }
    if (watched == m_status_sign) {
        if (event->type() == QEvent::Paint)
            paint_status_sign();
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void module_panel_base_fm_c::paint_status_sign()
{
    QPainter painter(m_status_sign);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QString path = status_picture(m_update_state);
    const QRect area = m_status_sign->rect();
    if (turning(m_update_state)) {
        const QImage image = kit::picture(path).toImage();
        QRect target(QPoint(0, 0), kit::shown_size(image));
        target.moveCenter(area.center());
        painter.translate(area.center());
        painter.rotate(m_rotation);
        painter.translate(-area.center());
        painter.drawImage(target, image);
        painter.resetTransform();
    } else {
        const QPixmap pixmap = kit::picture(path);
        QRect target(QPoint(0, 0), kit::shown_size(pixmap));
        target.moveCenter(area.center());
        painter.drawPixmap(target, pixmap);
    }
}

void module_panel_base_fm_c::enterEvent(QEnterEvent *event)
{
    if (m_hover_animation) {
        m_hover_animation->stop();
        m_hover_animation->setDirection(QAbstractAnimation::Forward);
        m_hover_animation->start();
    }
    QWidget::enterEvent(event);
}

void module_panel_base_fm_c::leaveEvent(QEvent *event)
{
    if (m_hover_animation) {
        m_hover_animation->stop();
        m_hover_animation->setDirection(QAbstractAnimation::Backward);
        m_hover_animation->start();
    }
    QWidget::leaveEvent(event);
}

void module_panel_base_fm_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QLinearGradient gradient(0, 0, width(), 0);
    QColor left = m_card_color;
    left.setAlpha(int(m_hover));
    gradient.setColorAt(0.0, left);
    gradient.setColorAt(1.0, m_card_color);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect(), 6, 6);
}

void module_panel_base_fm_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
    place_buttons();
}

void module_panel_base_fm_c::showEvent(QShowEvent *event)
{
    place_buttons();
    refresh_update_state();
    QWidget::showEvent(event);
}
