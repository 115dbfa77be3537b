#include "kernel/tray/notify_update_fm.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/message_ids.h"
#include "widgets/base/make_widget.h"
#include "widgets/buttons/zorvik_scaled_button.h"

#include <QDebug>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int toast_width = 348;
constexpr int toast_height = 168;

namespace text {
constexpr u32 downloaded_title = 127;
constexpr u32 offer_action = 1097;
constexpr u32 downloaded_action = 1098;
constexpr u32 offer_title = 1099;
} // namespace text

const QString offer_icon = QStringLiteral(":/resource/graphic/icons/download.png");
const QString downloaded_icon = QStringLiteral(":/icons/resource/graphic/icons/dot-update-available.png");

QString container_style(const char *first_stop)
{
    return QStringLiteral("#wg_container{background:qradialgradient(spread:pad, cx:0.5, cy:0.8996, radius:1, fx:0.5, "
                          "fy:1, stop:%1 #202731, stop:1 #16191F);border-top-left-radius:6px;"
                          "border-top-right-radius:6px;}")
        .arg(QLatin1String(first_stop));
}

QString action_style(const QString &icon)
{
    return QStringLiteral("QPushButton{background: transparent;color: rgb(116, 116, 126);text-align:left;"
                          "background-image: url(%1);background-position:left;background-repeat: repeat-no-repeat;"
                          "padding-left:34;}QPushButton:hover{background: transparent;color: rgba(255,255,255,255);"
                          "background-image: url(%1);background-position:left;background-repeat: repeat-no-repeaet;"
                          "padding-left:34;}")
        .arg(icon);
}

} // namespace

notify_update_fm::notify_update_fm(orvex_kernel_i *kernel, QWidget *parent) : QWidget(parent), m_kernel(kernel)
{
    build();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(true);
    m_hide_timer = new QTimer(this);
    m_hide_timer->setSingleShot(true);
    m_hide_timer->setInterval(hide_delay_ms);
    connect(m_hide_timer, &QTimer::timeout, this, &QWidget::hide);
    add_text_item(m_title, QStringLiteral("KELVANE"), 16, 0.05);
    add_text_item(m_action, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
    apply_mode_texts();
}

notify_update_fm::~notify_update_fm()
{
    unsubscribe_messages(this);
    qDebug() << "notify_update_fm::~notify_update_fm()";
}

void notify_update_fm::build()
{
    setObjectName(QStringLiteral("notify_update_fm"));
    setWindowTitle(QStringLiteral("Form"));
    setStyleSheet(QStringLiteral("\tbackground:transparent;"));
    resize(toast_width, toast_height);
    setMinimumHeight(toast_height);
    setMaximumHeight(toast_height);

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    QWidget *frame = make_widget(this, "wg_c");
    frame->setStyleSheet(QStringLiteral("\tbackground:transparent;"));
    grid->addWidget(frame, 0, 0);

    QWidget *container = make_widget(frame, "wg_container");
    container->setGeometry(0, 0, toast_width, toast_height);
    container->setAttribute(Qt::WA_StyledBackground);
    container->setAttribute(Qt::WA_Hover);
    container->setStyleSheet(container_style("0") + QStringLiteral("#wg_container:hover{background:qradialgradient("
                                                                   "spread:pad, cx:0.5, cy:0.8996, radius:1, fx:0.5, "
                                                                   "fy:1, stop:0.3816 #202731, stop:1 #16191F);}"));
    auto *row = new QHBoxLayout(container);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setContentsMargins(0, 0, 0, 0);

    QWidget *left = make_widget(container, "wg_left");
    left->setFixedWidth(36);
    row->addWidget(left);

    QWidget *center = make_widget(container, "wg_center");
    auto *center_row = new QHBoxLayout(center);
    center_row->setObjectName(QStringLiteral("horizontalLayout_2"));
    center_row->setContentsMargins(0, 0, 0, 0);
    auto *mark = new QLabel(center);
    mark->setObjectName(QStringLiteral("lb_KV_mark"));
    mark->setFixedWidth(66);
    mark->setStyleSheet(QStringLiteral("background-image: url(:/resource/graphic/KELVANE_logo_66x66.png);\n"
                                       "background-repeat:no-repeat;\nbackground-position:center;"));
    center_row->addWidget(mark);
    QWidget *content = make_widget(center, "wg_content");
    auto *column = new QVBoxLayout(content);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setContentsMargins(10, 50, 0, 50);
    m_title = new QLabel(QStringLiteral("DOWNLOAD AVAILABLE"), content);
    m_title->setObjectName(QStringLiteral("lb_title"));
    m_title->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 204);"));
    column->addWidget(m_title);
    m_action = new QPushButton(QStringLiteral("Click to download"), content);
    m_action->setObjectName(QStringLiteral("btn_notification_action"));
    m_action->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_action);
    center_row->addWidget(content);
    row->addWidget(center);

    QWidget *right = make_widget(container, "wg_right");
    right->setMinimumHeight(36);
    right->setMaximumWidth(36);
    auto *close = new zorvik_scaled_button_c(right);
    close->setObjectName(QStringLiteral("btn_close"));
    close->setGeometry(0, 11, 24, 24);
    close->setFixedSize(24, 24);
    close->setIcon(QIcon(QStringLiteral(":/resource/graphics/notification/close.png")));
    close->setIconSize(QSize(24, 24));
    close->set_normal_color(QColor(255, 255, 255, 255));
    close->set_scaled_rate(1.1);
    row->addWidget(right);

    connect(m_action, &QPushButton::clicked, this, &notify_update_fm::on_btn_notification_action_clicked);
    connect(close, &QPushButton::clicked, this, &notify_update_fm::on_btn_close_clicked);
}

void *notify_update_fm::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void notify_update_fm::set_downloaded(bool downloaded)
{
    m_offer = !downloaded;
    apply_mode_texts();
}

bool notify_update_fm::hide_pending() const
{
    return m_hide_timer->isActive();
}

void notify_update_fm::retranslate(u16)
{
    // The mode's own texts, not the design's: the notice keeps saying what it said.
    apply_mode_texts();
}

void notify_update_fm::apply_mode_texts()
{
    m_title->setText(get_translated_text(m_offer ? text::offer_title : text::downloaded_title));
    m_action->setText(get_translated_text(m_offer ? text::offer_action : text::downloaded_action));
    m_action->setStyleSheet(action_style(m_offer ? offer_icon : downloaded_icon));
}

void notify_update_fm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(std::max(0, available.right() + 1 - width()), std::max(0, available.bottom() + 1 - height()));
    }
    if (!m_hide_timer->isActive())
        m_hide_timer->start();
}

void notify_update_fm::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hide_timer->stop();
}

void notify_update_fm::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_hide_timer->isActive())
        m_hide_timer->start();
}

void notify_update_fm::on_btn_notification_action_clicked()
{
    if (m_kernel && !m_kernel->has_main_window())
        m_kernel->show_main_window();
    // The main window opens the settings at the general page, where the suite's card is.
    post_message(MSG_SHOW_MAIN_WINDOW);
    close();
}

void notify_update_fm::on_btn_close_clicked()
{
    close();
}
