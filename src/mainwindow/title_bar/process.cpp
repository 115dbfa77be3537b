#include "mainwindow/title_bar/process.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "widgets/base/paint_kit.h"

#include <QDataStream>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr int turn_ms = 1200;
constexpr int fade_ms = 200;
constexpr int hover_delay_ms = 50;
constexpr int turn_seen_angle = 350;
const QString spinning_picture = QStringLiteral(":/icons/resource/graphic/icons/dot-updating.png");
const QString done_picture = QStringLiteral("://resource/graphic/icons/checkmark_green.png");
const QColor ring_colour(77, 80, 83);
const QColor hovered_ring_colour(160, 161, 163);

namespace text {
constexpr u32 working = 259;
constexpr u32 done = 105;
} // namespace text

} // namespace

process_fm_c::process_fm_c(QWidget *parent) : QWidget(parent)
{
    setup_ui();
    installEventFilter(this);
    m_icon->installEventFilter(this);
    add_text_item(m_status, QStringLiteral("KELVANE"), 14, 0.05);
    apply_text_font(m_status);
    attach_to_kernel();
    if (parent) {
        auto *grid = new QGridLayout(parent);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(this, 0, 0);
    }
    m_text_timer.setSingleShot(true);
    connect(&m_text_timer, &QTimer::timeout, this, &process_fm_c::timer_lb_status_triggered);
    m_hide_timer.setInterval(hide_delay_ms);
    connect(&m_hide_timer, &QTimer::timeout, this, &process_fm_c::timer_hide_status_triggered);

    m_text_opacity = new QGraphicsOpacityEffect(m_status);
    m_text_opacity->setOpacity(0.0);
    m_status->setGraphicsEffect(m_text_opacity);
    m_text_fade = new QVariantAnimation(this);
    m_text_fade->setStartValue(0);
    m_text_fade->setEndValue(100);
    m_text_fade->setDuration(fade_ms);
    connect(m_text_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_text_opacity->setOpacity(value.toInt() / 100.0); });
    m_rotation = new QVariantAnimation(this);
    m_rotation->setStartValue(0);
    m_rotation->setEndValue(360);
    m_rotation->setDuration(turn_ms);
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { on_rotation(value.toInt()); });
    subscribe_messages(this, {MSG_PROCESS_STATUS});
}

process_fm_c::~process_fm_c()
{
    m_rotation->stop();
    m_text_fade->stop();
    unsubscribe_messages(this);
}

void process_fm_c::setup_ui()
{
    setObjectName(QStringLiteral("process_fm_c"));
    resize(400, 67);
    auto *row = new QHBoxLayout(this);
    row->setSpacing(4);
    row->setContentsMargins(0, 0, 0, 0);
    row->addItem(new QSpacerItem(312, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lb_status"));
    m_status->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    row->addWidget(m_status);
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("lb_icon"));
    m_icon->setFixedSize(26, 26);
    row->addWidget(m_icon);
}

void *process_fm_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

QString process_fm_c::text() const
{
    return m_status->text();
}

void process_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (msg_id != MSG_PROCESS_STATUS)
        return;
    QDataStream stream(&payload, QIODevice::ReadOnly);
    qint16 state = working;
    stream >> state;
    show_state(stream.status() == QDataStream::Ok ? state : qint16(working));
}

void process_fm_c::show_state(qint16 state)
{
    m_text_fade->stop();
    m_active = true;
    if (state == done) {
        // A finish whose start was not seen shows done as well, rather than a picture standing still.
        if (m_turn_seen || m_rotation->state() != QAbstractAnimation::Running)
            enter_done();
        else
            m_done_requested = true;
    } else if (state == working || state == brief_work) {
        m_mode = spinning;
        m_hide_timer.stop();
        m_turn_seen = false;
        m_done_requested = false;
        m_status->setText(get_translated_text(text::working));
        if (m_rotation->state() != QAbstractAnimation::Running)
            m_rotation->start();
        m_done_requested = state == brief_work;
    }
    m_icon->update();
}

void process_fm_c::enter_done()
{
    m_hide_timer.start();
    m_mode = finished;
    m_rotation->stop();
    m_status->setText(get_translated_text(text::done));
    m_icon->update();
}

void process_fm_c::on_rotation(int angle)
{
    m_angle = angle;
    m_icon->update();
    if (m_done_requested && m_turn_seen && m_mode == spinning)
        enter_done();
    if (angle >= turn_seen_angle)
        m_turn_seen = true;
}

void process_fm_c::timer_lb_status_triggered()
{
    m_text_timer.stop();
    m_text_fade->stop();
    m_text_fade->setDirection(m_hovered ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_text_fade->start();
}

void process_fm_c::timer_hide_status_triggered()
{
    m_active = false;
    m_icon->update();
    m_text_opacity->setOpacity(0.0);
}

bool process_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        m_hovered = event->type() == QEvent::Enter;
        if (m_active)
            m_text_timer.start(hover_delay_ms);
        m_icon->update();
    } else if (watched == m_icon && event->type() == QEvent::Paint && m_active) {
        paint_icon();
    }
    return QWidget::eventFilter(watched, event);
}

void process_fm_c::paint_icon()
{
    QPainter painter(m_icon);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QPoint centre(m_icon->width() / 2, m_icon->height() / 2);
    if (m_mode == spinning) {
        painter.translate(centre);
        painter.rotate(m_angle);
        painter.translate(-centre);
        painter.drawPixmap(0, 0, kit::picture(spinning_picture));
        return;
    }
    painter.drawPixmap(1, 2, kit::picture(done_picture));
    painter.setPen(QPen(m_hovered ? hovered_ring_colour : ring_colour, 1));
    painter.setBrush(Qt::NoBrush);
    const int radius = m_hovered ? 12 : 11;
    painter.drawEllipse(centre, radius, radius);
}
