#include "server/overlays/server_notification_overlay_fm.h"

#include "server/overlays/notice_page.h"
#include "shared/kernel_access.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr u32 text_ok = 0;
constexpr int min_panel_height = 300;
constexpr int max_panel_height = 400;
const QString panel_colour = QStringLiteral("rgb(18, 21, 26)");

} // namespace

server_notification_overlay_fm_c::server_notification_overlay_fm_c(server_notification_overlay_owner_i *owner,
                                                                   QWidget *parent)
    : queued_overlay_form_c(owner, parent)
{
    build();
    install_fade(m_background);
    add_text_item(m_ok, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_show_again, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
}

server_notification_overlay_fm_c::~server_notification_overlay_fm_c()
{
    report_last_close();
}

void server_notification_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("server_notification_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    setLayoutDirection(Qt::LeftToRight);
    resize(719, 579);
    m_background = notice_page::make_panel(
        this, QStringLiteral("QWidget#wg_background{background: %1; border-top-left-radius: 3px; "
                             "border-top-right-radius: 3px; border-bottom-left-radius: 6px; "
                             "border-bottom-right-radius: 6px;}")
                  .arg(panel_colour));
    m_background->setGeometry(59, 12, 600, 516);
    m_background->setFixedWidth(600);
    auto *grid = new QGridLayout(m_background);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    auto *start_bar = new QWidget(m_background);
    start_bar->setObjectName(QStringLiteral("wg_start_bar"));
    start_bar->setAttribute(Qt::WA_StyledBackground);
    start_bar->setMinimumHeight(140);
    start_bar->setMaximumHeight(186);
    start_bar->setStyleSheet(QStringLiteral("QWidget#wg_start_bar{background-image: "
                                            "url(://resource/graphic/general/background_download_orvex1.png); "
                                            "background-position: center; background-repeat: no-repeat; "
                                            "border-top-left-radius: 3px; border-top-right-radius: 3px;}"));
    m_stack = new QStackedWidget(m_background);
    m_stack->setObjectName(QStringLiteral("wg_stack_content"));
    m_bottom = new QWidget(m_background);
    m_bottom->setObjectName(QStringLiteral("wg_bottom"));
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    m_bottom->setFixedHeight(70);
    m_bottom->setStyleSheet(QStringLiteral("QWidget#wg_bottom{background: %1; border-bottom-left-radius: 6px; "
                                           "border-bottom-right-radius: 6px;}")
                                .arg(panel_colour));
    grid->addWidget(start_bar, 0, 0);
    grid->addWidget(m_stack, 1, 0);
    grid->addWidget(m_bottom, 2, 0);

    m_ok = overlay_kit::make_button(m_bottom, QStringLiteral("btn_ok"), QString(), zorvik_button_c::RIGHT,
                                    overlay_kit::confirm_green, overlay_kit::confirm_green, QString());
    m_ok->resize(195, 40);
    m_ok->setToolTipDuration(0);
    m_show_again = new zorvik_check_box_c(QStringLiteral("Don't show again"), m_bottom);
    m_show_again->setObjectName(QStringLiteral("cb_show_again"));
    m_show_again->resize(211, 40);
    m_show_again->setToolTipDuration(0);
    // On the panel's top right corner.
    m_close = notice_page::make_close_button(m_background, QColor(255, 255, 255, 204));

    connect(m_ok, &QPushButton::clicked, this, &server_notification_overlay_fm_c::on_btn_ok_clicked);
    connect(m_close, &QPushButton::clicked, this, &server_notification_overlay_fm_c::on_btn_close_clicked);
    connect(m_show_again, &QCheckBox::toggled, this, &server_notification_overlay_fm_c::on_cb_show_again_clicked);
}

void server_notification_overlay_fm_c::retranslate(u16)
{
    m_ok->setText(get_translated_text(text_ok));
    m_ok->setIcon(QIcon(QStringLiteral("://resource/graphic/icons/checkmark.png")));
}

void server_notification_overlay_fm_c::relayout()
{
    m_ok->setFixedWidth(overlay_kit::text_width(m_ok->text(), m_ok->font()) + overlay_kit::icon_button_padding);
}

int server_notification_overlay_fm_c::page_count() const
{
    return m_stack->count();
}

int server_notification_overlay_fm_c::current_page() const
{
    return m_stack->currentIndex();
}

void server_notification_overlay_fm_c::add_page(const QString &title, const QString &description, const QString &)
{
    const int number = m_stack->count();
    auto *page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("page%1").arg(number));
    page->setStyleSheet(QStringLiteral("background-color: rgba(20, 20, 20, 150);"));
    auto *column = new QVBoxLayout(page);
    column->setSpacing(0);
    column->setContentsMargins(20, 20, 20, 20);
    auto *scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(notice_page::scroll_style(10, 5));
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    content->setStyleSheet(QStringLiteral("background-color: transparent;"));
    auto *texts = new QVBoxLayout(content);
    texts->setSpacing(10);
    texts->setContentsMargins(10, 5, 10, 10);
    texts->addWidget(notice_page::make_title(this, content, QStringLiteral("lb_title_page_%1").arg(number), title));
    texts->addWidget(notice_page::make_description(
        this, content, QStringLiteral("lb_description_1_page_%1").arg(number), description));
    texts->addStretch();
    scroll->setWidget(content);
    column->addWidget(scroll);
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

void server_notification_overlay_fm_c::update_layout()
{
    const QSize panel = m_background->size();
    m_background->setMinimumHeight(min_panel_height);
    m_background->setMaximumHeight(max_panel_height);
    // The sizes from before the clamp: the second pass at the end of the fade-in centres the panel.
    m_background->move((width() - panel.width()) / 2, (height() - panel.height()) / 2);
    m_close->move(panel.width() - 8 - m_close->width(), 8);
    m_close->raise();
    m_ok->move(panel.width() - m_ok->width() - 30, 8);
    m_show_again->move(30, 8);
}

void server_notification_overlay_fm_c::show_overlay()
{
    m_stack->setCurrentIndex(0);
    if (m_stack->count() > 1) {
        m_ok->setText(QStringLiteral("Next"));
        relayout();
    }
    show_in_host();
    adjustSize();
}

void server_notification_overlay_fm_c::on_btn_ok_clicked()
{
    const int index = m_stack->currentIndex();
    if (index >= m_stack->count() - 1) {
        fade_out();
        return;
    }
    m_stack->setCurrentIndex(index + 1);
    m_ok->setText(index + 1 == m_stack->count() - 1 ? QStringLiteral("Ok") : QStringLiteral("Next"));
    relayout();
    update_layout();
}

void server_notification_overlay_fm_c::report_close()
{
    owner_as<server_notification_overlay_owner_i>()->on_server_notification_overlay_close(m_stop_show);
}
