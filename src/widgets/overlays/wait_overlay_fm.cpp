#include "widgets/overlays/wait_overlay_fm.h"

#include "shared/kernel_access.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/overlays/overlay_kit.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace overlay_kit;

namespace {
constexpr u32 text_ok = 0;
const QString warning_line_style = QStringLiteral("color: rgb(255, 68, 131);");
constexpr int dot_pitch = 12;
}

wait_overlay_fm_c::wait_overlay_fm_c(wait_overlay_owner_i *owner, QWidget *parent) : overlay_form_c(owner, parent)
{
    build();
    m_dots->installEventFilter(this);
    m_rotate->installEventFilter(this);
    add_text_item(m_start_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_finish_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_start_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    add_text_item(m_finish_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    add_text_item(m_finish, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_warning_message, QStringLiteral("KELVANE"), 14, 0.02);
    attach_to_kernel();
    install_fade(nullptr);
}

wait_overlay_fm_c::~wait_overlay_fm_c()
{
    if (m_close_timer)
        m_close_timer->stop();
    if (m_rotation)
        m_rotation->stop();
    if (has_owner())
        report_close();
}

void wait_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("wait_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(828, 639);
    m_content = make_panel(this, QStringLiteral("wg_content"));
    m_content->setFixedSize(340, 442);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_content, 0, 0, Qt::AlignCenter);

    m_pages = make_page_stack(m_content);
    m_start_page = build_start_page();
    m_final_page = build_final_page();
    m_pages->addWidget(m_start_page);
    m_pages->addWidget(m_final_page);
    m_pages->setCurrentWidget(m_final_page);
    connect(m_pages, &QStackedWidget::currentChanged, this, &wait_overlay_fm_c::on_tabWidget_currentChanged);

    m_dots = new QWidget(m_content);
    m_dots->setObjectName(QStringLiteral("wg_tab_indicators"));
    m_dots->setFixedHeight(16);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages, 1);
    column->addWidget(m_dots);
}

QWidget *wait_overlay_fm_c::build_start_page()
{
    auto *page = make_panel(nullptr, QStringLiteral("start_tab"));
    m_rotate = new QWidget(page);
    m_rotate->setObjectName(QStringLiteral("wg_rotate"));
    m_rotate->setFixedHeight(72);
    m_start_title = make_label(page, QStringLiteral("lb_start_title"), title_style, Qt::AlignCenter,
                               QStringLiteral("OPTIMIZING YOUR DEVICE"));
    m_start_title->setFixedHeight(30);
    m_start_description = make_label(page, QStringLiteral("lb_start_description"), description_style, Qt::AlignCenter,
                                     QStringLiteral("This may take a few moments. \nPlease wait."));
    auto *warning = make_picture(page, QStringLiteral("wg_update_process_warning"),
                                 QStringLiteral(":/icons/resource/graphic/icons/warning-m.png"), 24, 24);
    warning->setMinimumWidth(0);
    warning->setMaximumWidth(QWIDGETSIZE_MAX);
    m_warning_message =
        make_label(page, QStringLiteral("lb_warning_msg"), warning_line_style, Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Please don\u2019t unplug \nyour device during installation."));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(16);
    column->addWidget(m_rotate);
    column->addWidget(m_start_title);
    column->addWidget(m_start_description);
    column->addStretch(1);
    column->addWidget(warning);
    column->addWidget(m_warning_message);
    column->addSpacing(16);
    return page;
}

QWidget *wait_overlay_fm_c::build_final_page()
{
    auto *page = make_panel(nullptr, QStringLiteral("final_tab"));
    QWidget *success = make_success_mark(page);
    m_finish_title =
        make_label(page, QStringLiteral("lb_finish_title"), title_style, Qt::AlignCenter, QStringLiteral("DONE"));
    m_finish_title->setFixedHeight(30);
    m_finish_description = make_label(page, QStringLiteral("lb_finish_description"), description_style, Qt::AlignCenter,
                                      QStringLiteral("Your <device> has successfully \nbeen updated. Happy gaming!"));
    m_finish_description->setTextFormat(Qt::PlainText);
    m_finish = make_button(page, QStringLiteral("btn_finish"), QString(), zorvik_button_c::RIGHT, confirm_green,
                           confirm_green, QStringLiteral("OK"));
    connect(m_finish, &QPushButton::clicked, this, &wait_overlay_fm_c::on_btn_finish_clicked);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 36, 0, 0);
    column->setSpacing(16);
    column->addWidget(success, 0, Qt::AlignHCenter);
    column->addWidget(m_finish_title);
    column->addWidget(m_finish_description);
    column->addSpacing(24);
    column->addWidget(m_finish, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

void wait_overlay_fm_c::show_overlay(const QString &title, const QString &description, const QString &warning)
{
    if (!has_owner())
        return;
    m_start_title->setText(title);
    m_start_description->setText(description);
    m_warning_message->setText(warning);
    enter_host();
    m_pages->setCurrentWidget(m_start_page);
    fade_in();
}

void wait_overlay_fm_c::set_done_page(const QString &title, const QString &description, bool close_automatically,
                                      int delay_ms)
{
    m_finish_title->setText(title);
    m_finish_description->setText(description);
    if (m_rotation)
        m_rotation->stop();
    m_pages->setCurrentWidget(m_final_page);
    if (!close_automatically)
        return;
    if (!m_close_timer) {
        m_close_timer = new QTimer(this);
        m_close_timer->setSingleShot(true);
        connect(m_close_timer, &QTimer::timeout, this, [this] { fade_out(); });
    }
    m_close_timer->start(delay_ms);
}

bool wait_overlay_fm_c::is_turning() const
{
    return m_rotation && m_rotation->state() == QAbstractAnimation::Running;
}

void wait_overlay_fm_c::retranslate(u16)
{
    m_finish->setText(get_translated_text(text_ok));
}

void wait_overlay_fm_c::relayout()
{
    m_finish->setFixedWidth(text_width(m_finish->text(), m_finish->font()) + icon_button_padding);
}

void wait_overlay_fm_c::on_faded_in()
{
    if (!m_rotation)
        m_rotation = make_turn_animation(this, m_rotate, m_angle);
    if (m_rotation->state() != QAbstractAnimation::Running)
        m_rotation->start();
}

void wait_overlay_fm_c::report_close()
{
    owner_as<wait_overlay_owner_i>()->on_wait_overlay_close();
}

void wait_overlay_fm_c::on_btn_finish_clicked()
{
    fade_out();
}

void wait_overlay_fm_c::on_tabWidget_currentChanged(int)
{
    m_dots->update();
}

bool wait_overlay_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        if (watched == m_rotate)
            paint_loading_picture();
        else if (watched == m_dots)
            paint_page_dots();
    }
    return QWidget::eventFilter(watched, event);
}

void wait_overlay_fm_c::paint_loading_picture()
{
    paint_turned_picture(m_rotate, m_angle);
}

void wait_overlay_fm_c::paint_page_dots()
{
    QPainter painter(m_dots);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int count = m_pages->count();
    const int current = m_pages->currentIndex();
    double x = (m_dots->width() + 4 - dot_pitch * count) / 2;
    const double y = (m_dots->height() - 8) / 2;
    for (int i = 0; i < count; ++i) {
        if (i == current) {
            painter.setBrush(QColor(255, 255, 255));
            painter.drawEllipse(QRectF(x + 1.5, y + 1.5, 5, 5));
        } else {
            painter.setBrush(QColor(255, 255, 255, 64));
            painter.drawEllipse(QRectF(x + 2, y + 2, 4, 4));
        }
        x += dot_pitch;
    }
}
