#include "kernel/tray/system_tray_device_fm.h"
#include "kernel/tray/system_tray_fm.h"
#include "shared/header_constants.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/settings_accessors.h"
#include "widgets/base/make_widget.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_scaled_button.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr int page_notice_delay_ms = 500;

namespace text {
constexpr u32 updates_offered = 205;
constexpr u32 state_working = 240;
constexpr u32 state_preparing = 241;
constexpr u32 state_busy = 242;
constexpr u32 module_update = 243;
} // namespace text

void repaint_when_visible(QWidget *widget)
{
    if (widget->isVisible())
        widget->update();
}

QLabel *make_label(QWidget *parent, const char *name, const QString &text, const QRect &geometry, const QString &style)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setStyleSheet(style);
    return label;
}

zorvik_scaled_button_c *make_bar_button(QWidget *parent, const char *name, const QString &icon)
{
    auto *button = new zorvik_scaled_button_c(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(32, 32);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(24, 24));
    button->setProperty("NormalColor", QColor(255, 255, 255, 204));
    button->setProperty("ScaledRate", 1.05);
    button->setProperty("IconAlignStyle", 0);
    return button;
}

/// The first qint16 of a message: the product type it is about.
qint16 message_type(const QByteArray &payload)
{
    QDataStream in(payload);
    qint16 type = 0;
    in >> type;
    return type;
}

} // namespace

system_tray_device_fm_c::system_tray_device_fm_c(system_tray_fm_c *tray, QWidget *parent)
    : QWidget(parent), m_tray(tray),
      m_default_profile_image(
          kit::picture(QStringLiteral(":/icons/resource/graphic/icons/Basics/profile_icons/profile_default_icon.png"))
              .toImage()),
      m_update_mark(kit::picture(QStringLiteral(":/icons/resource/graphic/icons/dot-update-available.png")).toImage()),
      m_progress_mark(kit::picture(QStringLiteral("://resource/graphic/icons/connection/dot-updating.png")).toImage()),
      m_battery_image(
          kit::picture(QStringLiteral("://resource/graphic/icons/connection/BatteryStatusNormal.png")).toImage()),
      m_charging_image(
          kit::picture(QStringLiteral("://resource/graphic/icons/connection/BatteryStatusCharging.png")).toImage())
{
    build();
    for (QWidget *widget : {static_cast<QWidget *>(m_notification), m_device, m_status, m_profiles, m_top, m_battery})
        widget->installEventFilter(this);
    add_text_item(m_name, QStringLiteral("KELVANE"), 16, 0.05);
    add_text_item(m_version, QStringLiteral("KELVANE Light"), 16, 0.05);
    add_text_item(m_notification, QStringLiteral("KELVANE Light"), 12, 0.02);
    add_text_item(m_profiles, QStringLiteral("KELVANE"), 12, 0.08);
    attach_to_kernel();
    subscribe_messages(this, {MSG_DEVICE_PROFILE_CHANGED, MSG_MAIN_WINDOW_READY, MSG_DEVICE_LINK_CHANGED,
                              MSG_MODULE_REQUEST, MSG_PROFILE_PROPERTY_CHANGED, MSG_PROFILE_LIST_CHANGED});
}

system_tray_device_fm_c::~system_tray_device_fm_c()
{
    unsubscribe_messages(this);
    qDeleteAll(m_items);
    m_items.clear();
    delete m_rotation;
}

void system_tray_device_fm_c::build()
{
    setObjectName(QStringLiteral("system_tray_device_fm"));
    resize(348, 168);
    setMinimumHeight(168);
    setMaximumHeight(168);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    QWidget *center = make_widget(this, "wg_center");
    center->setStyleSheet(QStringLiteral("QWidget#wg_center{\n\tbackground:transparent;\n}"));
    grid->addWidget(center, 0, 0);
    auto *rows = new QGridLayout(center);
    rows->setObjectName(QStringLiteral("gridLayout_2"));
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    m_top = make_widget(center, "wg_top");
    m_top->setAttribute(Qt::WA_StyledBackground);
    m_top->setAttribute(Qt::WA_Hover);
    m_top->setStyleSheet(QStringLiteral(
        "QWidget#wg_top{background:qradialgradient(spread:pad, cx:0.5, cy:0.8996, radius:1, fx:0.5, fy:1, "
        "stop:0 #202731, stop:1 #16191F);border-top-left-radius:6px;border-top-right-radius:6px;}"
        "QWidget#wg_top:hover{background:qradialgradient(spread:pad, cx:0.5, cy:0.8996, radius:1, fx:0.5, fy:1, "
        "stop:0.3816 #202731, stop:1 #16191F);}"));
    rows->addWidget(m_top, 0, 0);
    m_device = make_widget(m_top, "wg_device");
    m_device->setGeometry(24, 20, 70, 76);
    m_name = make_label(m_top, "lb_device_name", QStringLiteral("DEVICE"), QRect(118, 36, 61, 20),
                        QStringLiteral("color: rgb(255, 255, 255);"));
    m_version = make_label(m_top, "lb_version", QStringLiteral("MODEL"), QRect(181, 36, 81, 20),
                           QStringLiteral("color: rgba(255, 255, 255, 204);"));
    m_notification = make_label(
        m_top, "lb_notification", QStringLiteral("Notification"), QRect(144, 60, 191, 41),
        QStringLiteral(
            "QLabel{\ncolor: rgba(255, 255, 255, 204);\n}\n\nQLabel:hover{\ncolor: rgba(255, 255, 255, 255);\n}"));
    m_notification->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_battery = make_widget(m_top, "wg_battery");
    m_battery->setGeometry(312, 12, 24, 24);
    m_battery->setFixedSize(24, 24);
    m_status = make_widget(m_top, "wg_status");
    m_status->setGeometry(118, 56, 24, 24);

    m_profiles = make_widget(center, "wg_profiles");
    m_profiles->setFixedHeight(52);
    m_profiles->setMouseTracking(true);
    m_profiles->setAttribute(Qt::WA_StyledBackground);
    m_profiles->setStyleSheet(
        QStringLiteral("QWidget#wg_profiles{\n\tbackground-color:#262F3B;\n    "
                       "border-bottom-right-radius: 6px;\n    border-bottom-left-radius: 6px;\n}"));
    rows->addWidget(m_profiles, 1, 0);
    m_expand = make_bar_button(m_profiles, "btn_expand", QStringLiteral(":/resource/graphic/icons/arrow-swap.png"));
    m_collapse = make_bar_button(m_profiles, "btn_collapse", QStringLiteral(":/resource/graphic/icons/cross_med.png"));
    connect(m_expand, &QAbstractButton::clicked, this, &system_tray_device_fm_c::on_btn_expand_clicked);
    connect(m_collapse, &QAbstractButton::clicked, this, &system_tray_device_fm_c::on_btn_collapse_clicked);
    m_expand->hide();
    m_collapse->hide();
}

void *system_tray_device_fm_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void system_tray_device_fm_c::set_type(u16 type)
{
    m_type = type;
    const QStringList names = get_image_list(get_master_type(type));
    m_name->setText(names.value(0));
    m_version->setText(names.value(1));
    m_expand->hide();
    m_collapse->hide();
    update_from_module(find_module());
    relayout();
}

device_module_i *system_tray_device_fm_c::find_module() const
{
    device_module_i *module = find_module_by_type(m_type);
    const u16 master = get_master_type(m_type);
    if (!module && master != m_type)
        module = find_module_by_type(master);
    return module;
}

void system_tray_device_fm_c::update_from_module(device_module_i *module)
{
    if (!module)
        return;
    m_status_images.clear();
    if (auto *usage = query<generic_usage_i>(module)) {
        QByteArray bytes;
        if (usage->get(prop::module_status_image, bytes)) {
            QDataStream in(bytes);
            in >> m_status_images;
        }
    }
    m_state = module->module_state();
    if (auto *ui = query<module_ui_i>(module)) {
        if (ui->connection_kind() == 0) {
            m_battery->hide();
        } else {
            m_battery->show();
            m_battery_level = ui->battery_level();
            m_charging = ui->is_charging();
        }
    }
    const QString path = m_status_images.value(qint16(m_state), m_status_images.value(0));
    const QPixmap picture = path.isEmpty() ? QPixmap() : kit::picture(path);
    if (!picture.isNull())
        m_device_picture = kit::fitted(picture, m_device->size());

    if (m_state == 1 || m_state == 3 || m_state == 6) {
        if (!m_rotation) {
            m_rotation = new QVariantAnimation(this);
            m_rotation->setDuration(1200);
            m_rotation->setEasingCurve(QEasingCurve::Linear);
            m_rotation->setStartValue(0);
            m_rotation->setEndValue(360);
            m_rotation->setLoopCount(-1);
            connect(m_rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
                m_angle = value.toInt();
                repaint_when_visible(m_status);
            });
        }
        m_rotation->start();
    } else {
        if (m_rotation && m_rotation->state() == QAbstractAnimation::Running)
            m_rotation->stop();
        if (m_state == 0) {
            m_expand->setVisible(!m_expanded);
            m_collapse->setVisible(m_expanded);
            rebuild_profiles();
        }
    }
    static const QMap<u16, u32> notices{{1, text::state_working},
                                        {2, text::updates_offered},
                                        {3, text::state_preparing},
                                        {5, text::module_update},
                                        {6, text::state_busy}};
    if (notices.contains(m_state))
        m_notification->setText(get_translated_text(notices.value(m_state)));
    if (m_device->isVisible()) {
        m_device->update();
        m_profiles->update();
        m_status->update();
    }
    relayout();
}

void system_tray_device_fm_c::relayout()
{
    if (!m_device)
        return;
    m_device->move(24, 20);
    const bool marked = m_state == 1 || m_state == 2 || m_state == 3 || m_state == 5 || m_state == 6;
    m_status->setVisible(marked);
    m_notification->setVisible(marked);
    if (marked) {
        m_status->move(118, 56);
        m_notification->move(144, 61);
    }
    const int name_row = marked ? 36 : 48;
    m_name->setFixedWidth(QFontMetrics(m_name->font()).horizontalAdvance(m_name->text()));
    m_name->move(118, name_row);
    m_version->setFixedWidth(QFontMetrics(m_version->font()).horizontalAdvance(m_version->text()));
    m_version->move(m_name->geometry().right() + 6, name_row);
    for (QWidget *button : {static_cast<QWidget *>(m_collapse), static_cast<QWidget *>(m_expand)})
        button->move(m_profiles->width() - button->width() - 10, (m_profiles->height() - button->height()) / 2);
    m_battery->move(m_top->width() - 12 - m_battery->width(), 12);
}

void system_tray_device_fm_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void system_tray_device_fm_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void system_tray_device_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id == MSG_MAIN_WINDOW_READY) {
        if (m_pending_module_action) {
            m_pending_module_action = false;
            if (auto *module = find_module())
                module->start_update();
            close_tray();
        } else if (m_pending_show_window) {
            m_pending_show_window = false;
            post_message(MSG_SHOW_MAIN_WINDOW);
            close_tray();
        } else if (m_pending_device_page) {
            m_pending_device_page = false;
            open_device_page();
        }
        return;
    }
    const qint16 type = message_type(payload);
    if (type != qint16(m_type) && type != qint16(get_master_type(m_type)))
        return;
    QDataStream in(payload);
    in.skipRawData(sizeof(qint16));
    switch (msg_id) {
    case MSG_DEVICE_PROFILE_CHANGED: {
        quint8 index = 0;
        in >> index;
        m_current_profile = index;
        for (int i = 0; i < m_items.size(); ++i)
            m_items[i]->animate_opacity(i == m_current_profile ? 1.0 : 0.0);
        repaint_when_visible(m_profiles);
        break;
    }
    case MSG_DEVICE_LINK_CHANGED:
        if (auto *ui = query<module_ui_i>(find_module())) {
            if (ui->connection_kind() < 2) {
                m_battery->hide();
            } else {
                m_battery->show();
                m_battery_level = ui->battery_level();
                m_charging = ui->is_charging();
            }
            repaint_when_visible(m_battery);
        }
        break;
    case MSG_MODULE_REQUEST:
        update_from_module(find_module());
        if (m_tray)
            m_tray->update_quit_state();
        break;
    case MSG_PROFILE_PROPERTY_CHANGED: {
        qint16 unused = 0;
        QString key;
        in >> unused >> key;
        if (key == profile_key::profile_name || key == profile_key::profile_color || key == profile_key::profile_image)
            rebuild_profiles();
        break;
    }
    case MSG_PROFILE_LIST_CHANGED:
        rebuild_profiles();
        break;
    default:
        break;
    }
}

void system_tray_device_fm_c::open_device_page()
{
    const qint16 type = qint16(m_type);
    post_message_value(MSG_SHOW_DEVICE_PAGE, type);
    QTimer::singleShot(page_notice_delay_ms, QCoreApplication::instance(),
                       [type] { post_message_value(MSG_AFTER_OPEN_MODULE_PAGE, type); });
    close_tray();
}

void system_tray_device_fm_c::close_tray()
{
    if (m_tray)
        m_tray->close();
}

bool system_tray_device_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_profiles) {
        handle_profile_bar_event(event);
        return event->type() == QEvent::Paint;
    }
    if (event->type() == QEvent::Paint) {
        if (watched == m_device)
            paint_device();
        else if (watched == m_status)
            paint_status();
        else if (watched == m_battery)
            paint_battery();
        else
            return QWidget::eventFilter(watched, event);
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    auto *kernel = kernel_part<orvex_kernel_i>();
    if (watched == m_top && m_state == 0) {
        if (kernel && !kernel->has_main_window()) {
            m_pending_device_page = true;
            kernel->show_main_window();
        } else {
            open_device_page();
        }
    } else if (watched == m_notification && m_state == 2) {
        if (kernel && !kernel->has_main_window()) {
            m_pending_show_window = true;
            kernel->show_main_window();
        } else {
            post_message(MSG_SHOW_MAIN_WINDOW);
            close_tray();
        }
    } else if (watched == m_notification && m_state == 5) {
        if (kernel && !kernel->has_main_window()) {
            m_pending_module_action = true;
            kernel->show_main_window();
        } else {
            if (auto *module = find_module())
                module->start_update();
            close_tray();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void system_tray_device_fm_c::paint_device()
{
    if (m_device_picture.isNull())
        return;
    QPainter painter(m_device);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize offset = (m_device->size() - kit::shown_size(m_device_picture)) / 2;
    const QPoint at(offset.width(), offset.height());
    painter.drawPixmap(at, m_device_picture);
    if (!m_normal_states.contains(m_state)) {
        QPixmap dimmed = m_device_picture;
        QPainter shade(&dimmed);
        shade.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        shade.fillRect(dimmed.rect(), QColor(0, 0, 0, 102));
        shade.end();
        painter.drawPixmap(at, dimmed);
    }
}

void system_tray_device_fm_c::paint_status()
{
    QPainter painter(m_status);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_state == 2 || m_state == 5) {
        painter.drawImage(QPoint(0, 0), m_update_mark);
    } else if (m_state == 1 || m_state == 3 || m_state == 6) {
        const QPointF centre = QRectF(m_status->rect()).center();
        painter.translate(centre);
        painter.rotate(m_angle);
        const QSizeF shown = kit::shown_size(m_progress_mark);
        painter.drawImage(QPointF(-shown.width() / 2.0, -shown.height() / 2.0), m_progress_mark);
    }
}

void system_tray_device_fm_c::paint_battery()
{
    if (m_state != 0)
        return;
    QPainter painter(m_battery);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::VerticalSubpixelPositioning);
    if (m_charging) {
        painter.drawImage(m_battery->rect(), m_charging_image);
        return;
    }
    const QColor colour = m_battery_level > 40   ? QColor(0, 255, 119)
                          : m_battery_level > 20 ? QColor(253, 254, 62)
                                                 : QColor(255, 68, 131);
    QImage outline = m_battery_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (m_battery_level <= 20) {
        QPainter tint(&outline);
        tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        tint.fillRect(outline.rect(), colour);
    }
    painter.drawImage(m_battery->rect(), outline);
    if (m_battery_level >= 100) {
        painter.fillRect(QRect(5, 10, 11, 4), colour);
        return;
    }
    const double w = m_battery_level / 100.0 * 11.0;
    QPainterPath bar;
    bar.moveTo(5, 10);
    bar.lineTo(5 + w, 10);
    bar.lineTo(std::max(5.0, 5 + w - 2), 14);
    bar.lineTo(5, 14);
    bar.lineTo(5, 10);
    painter.fillPath(bar, colour);
}
