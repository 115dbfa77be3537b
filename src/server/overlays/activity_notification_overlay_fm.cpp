#include "server/overlays/activity_notification_overlay_fm.h"

#include "server/common/link_check.h"
#include "server/overlays/notice_page.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QLabel>
#include <QNetworkReply>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr u32 text_next = 506;
constexpr u32 text_close = 908;
constexpr u32 text_learn_more = 1089;
constexpr int min_height = 450;
constexpr int max_height = 650;
const QString loading_picture = QStringLiteral("://resource/graphic/loading/loading-image-png.png");

QString capitalised(const QString &text)
{
    const QString lower = text.toLower();
    return lower.isEmpty() ? lower : lower.left(1).toUpper() + lower.mid(1);
}

} // namespace

activity_notification_overlay_fm_c::activity_notification_overlay_fm_c(activity_notification_overlay_owner_i *owner,
                                                                       QWidget *parent)
    : queued_overlay_form_c(owner, parent)
{
    build();
    install_fade(m_background);
    attach_to_kernel();
    for (QWidget *button :
         {static_cast<QWidget *>(m_close), static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_link)}) {
        add_text_item(button, QStringLiteral("KELVANE Light"), 14, 0.05);
        apply_text_font(button);
    }
    add_text_item(m_show_again, QStringLiteral("KELVANE Light"), 14, 0.02);
    apply_text_font(m_show_again);
    m_stack->setFixedSize(int(m_background->width() * 0.57),
                          m_background->height() - 30 - m_close->height() - m_show_again->height() - m_ok->height());
    updateLayout();
    m_labels = {QStringLiteral("ORVEX_II_CAMPAIGN"), QStringLiteral("click"), QStringLiteral("Ok"),
                QStringLiteral("Do_Not_Show_Again_Unchecked")};
    while (m_labels.size() < label_count)
        m_labels.append(QString());
}

activity_notification_overlay_fm_c::~activity_notification_overlay_fm_c()
{
    // A pending picture ends silently.
    if (m_picture_reply)
        m_picture_reply->abort();
    QByteArray event;
    QDataStream stream(&event, QIODevice::ReadWrite);
    for (const QString &label : std::as_const(m_labels))
        stream << label;
    post_message(MSG_USAGE_EVENT, event);
    report_last_close();
}

void activity_notification_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("activity_notification_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    setLayoutDirection(Qt::LeftToRight);
    resize(823, 688);
    m_background = notice_page::make_panel(this, notice_page::card_style);
    m_background->setGeometry(59, 12, 700, 650);
    m_background->setMinimumSize(600, 300);
    m_background->setMaximumSize(800, 500);
    m_loading = kit::picture(loading_picture);

    m_close = notice_page::make_close_button(m_background, Qt::white);
    m_ok = overlay_kit::make_button(m_background, QStringLiteral("btn_ok"),
                                    QStringLiteral(":/icons/resource/graphic/icons/checkmark.png"),
                                    zorvik_button_c::RIGHT, Qt::white, Qt::white, QStringLiteral("Close"));
    m_ok->setMinimumWidth(80);
    m_link =
        overlay_kit::make_button(m_background, QStringLiteral("btn_open_link"),
                                 QStringLiteral(":/resource/graphic/arrows/arrow-dotted-right.png"),
                                 zorvik_button_c::LEFT, Qt::white, Qt::white, get_translated_text(text_learn_more));
    m_link->setMinimumWidth(130);
    m_picture = new QLabel(m_background);
    m_picture->setObjectName(QStringLiteral("lb_image"));
    m_picture->setScaledContents(true);
    m_picture->setAlignment(Qt::AlignCenter);
    show_loading_picture();
    m_stack = new QStackedWidget(m_background);
    m_stack->setObjectName(QStringLiteral("wg_stack_content"));
    m_show_again = new zorvik_check_box_c(QStringLiteral("Don't show again"), m_background);
    m_show_again->setObjectName(QStringLiteral("cb_show_again"));
    m_show_again->setFixedWidth(150);
    m_show_again->setStyleSheet(QStringLiteral("color: #b3b1b1; background-color: transparent;"));

    connect(m_ok, &QPushButton::clicked, this, &activity_notification_overlay_fm_c::okButtonClicked);
    connect(m_close, &QPushButton::clicked, this, &activity_notification_overlay_fm_c::closeButtonClicked);
    connect(m_link, &QPushButton::clicked, this, &activity_notification_overlay_fm_c::openLinkClicked);
    connect(m_show_again, &QCheckBox::toggled, this, &activity_notification_overlay_fm_c::showAgainClicked);
}

void activity_notification_overlay_fm_c::add_page(const QString &title, const QString &description, const QString &link,
                                                  const QString &picture_url, qint32 id)
{
    m_labels[campaign_label] = QStringLiteral("ORVEX_II_CAMPAIGN_%1").arg(id);
    m_pages.append({title, description, link, picture_url});
    const int number = m_stack->count();
    const int w = m_stack->width();
    auto *widget = new QWidget(m_stack);
    widget->setObjectName(QStringLiteral("page%1").arg(number));
    widget->setStyleSheet(QStringLiteral("background-color: transparent;"));
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *column = new QVBoxLayout(widget);
    column->setSpacing(0);
    column->setContentsMargins(10, 20, 20, 20);
    auto *scroll = new QScrollArea(widget);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setFixedWidth(w - 76);
    scroll->setStyleSheet(notice_page::scroll_style(8, 0));
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    content->setStyleSheet(QStringLiteral("background-color: transparent;"));
    auto *texts = new QVBoxLayout(content);
    texts->setSpacing(10);
    texts->setContentsMargins(5, 5, 10, 10);
    auto *title_label = notice_page::make_title(this, content, QStringLiteral("lb_title_page_%1").arg(number), title);
    auto *text_label = notice_page::make_description(
        this, content, QStringLiteral("lb_description_1_page_%1").arg(number), description);
    for (QLabel *label : {title_label, text_label}) {
        label->setFixedWidth(w - 95);
        label->setFixedHeight(notice_page::wrapped_height(label, w - 95));
        texts->addWidget(label);
    }
    content->setFixedHeight(5 + 10 + text_label->height() + title_label->height());
    scroll->setWidget(content);
    column->addWidget(scroll);
    m_stack->addWidget(widget);
    m_stack->setCurrentWidget(widget);
    place_widgets();
}

void activity_notification_overlay_fm_c::show_overlay()
{
    m_counter = 0;
    m_stack->setCurrentIndex(0);
    update_ok_text();
    if (!m_pages.isEmpty())
        download_image(m_pages[0].picture_url);
    show_in_host();
    adjustSize();
}

void activity_notification_overlay_fm_c::update_ok_text()
{
    m_ok->setText(capitalised(get_translated_text(m_counter != m_pages.size() - 1 ? text_next : text_close)));
}

void activity_notification_overlay_fm_c::okButtonClicked()
{
    m_labels[button_label] = QStringLiteral("Ok");
    if (m_stack->currentIndex() >= m_stack->count() - 1) {
        fade_out();
        return;
    }
    ++m_counter;
    m_stack->setCurrentIndex(m_counter);
    if (m_counter < m_pages.size()) {
        download_image(m_pages[m_counter].picture_url);
        update_ok_text();
    }
    place_widgets();
}

void activity_notification_overlay_fm_c::closeButtonClicked()
{
    m_labels[button_label] = QStringLiteral("Close");
    fade_out();
}

void activity_notification_overlay_fm_c::openLinkClicked()
{
    if (m_counter >= m_pages.size())
        return;
    // The press is what the usage event counts; only web and mail links reach the desktop.
    m_labels[link_label] = QStringLiteral("Open_Link");
    open_link(QUrl(m_pages[m_counter].link, QUrl::TolerantMode));
}

void activity_notification_overlay_fm_c::showAgainClicked(bool f_checked)
{
    qDebug().noquote() << "showAgainClicked_0, check:" << f_checked;
    m_labels[check_label] =
        f_checked ? QStringLiteral("Do_Not_Show_Again_Checked") : QStringLiteral("Do_Not_Show_Again_Unchecked");
    m_stop_show = f_checked;
}

QSize activity_notification_overlay_fm_c::picture_box() const
{
    return {int(m_background->width() * 0.45), m_background->height()};
}

void activity_notification_overlay_fm_c::show_loading_picture()
{
    if (!m_picture || m_loading.isNull())
        return;
    m_picture->setFixedSize(picture_box());
    m_picture->setPixmap(notice_page::rounded(m_loading, picture_box(), 10));
}

void activity_notification_overlay_fm_c::download_image(const QString &url)
{
    show_loading_picture();
    if (m_picture_reply)
        m_picture_reply->abort();
    if (!m_connection)
        return;
    const int asked_for = m_counter;
    m_picture_reply =
        m_connection->fetch_picture(QUrl(url, QUrl::TolerantMode), this, [this, asked_for](const QImage &picture) {
            // A picture of a notice that is no longer shown never lands on another one.
            if (asked_for != m_counter)
                return;
            m_picture->setFixedSize(picture_box());
            m_picture->setPixmap(notice_page::rounded(QPixmap::fromImage(picture), picture_box(), 10));
            updateLayout();
        });
}

void activity_notification_overlay_fm_c::updateLayout()
{
    if (!m_picture || !m_stack)
        return;
    if (auto *current = m_stack->currentWidget())
        current->updateGeometry();
    adjust_height();
    update();
}

void activity_notification_overlay_fm_c::adjust_height()
{
    if (m_picture->pixmap().isNull())
        return;
    const int page_height = m_stack->currentWidget() ? m_stack->currentWidget()->sizeHint().height() : 450;
    // The picture is held in the screen's pixels; the form is measured in the widgets' own.
    const int picture_height = int(m_picture->pixmap().deviceIndependentSize().height());
    // Never lower than the panel, which would lose its top and bottom edges.
    const int h = qMax(m_background->height(),
                       qBound(min_height, m_ok->height() + 40 + qMax(page_height, picture_height), max_height));
    if (height() != h)
        setFixedHeight(h);
}

void activity_notification_overlay_fm_c::place_widgets()
{
    if (auto *parent = m_background->parentWidget())
        m_background->move((parent->width() - m_background->width()) / 2,
                           (parent->height() - m_background->height()) / 2);
    const int w = m_background->width();
    const int h = m_background->height();
    m_close->move(w - 49, 8);
    m_stack->move(int(w * 0.49), m_close->y() + 30);
    m_ok->setFixedWidth(
        qMax(80, overlay_kit::text_width(m_ok->text(), m_ok->font()) + overlay_kit::icon_button_padding));
    m_ok->move(w - 35 - m_ok->width(), h - 25 - m_ok->height());
    m_show_again->move(m_ok->x() - 42, m_ok->y() - 10 - m_show_again->height());
    m_link->setFixedWidth(
        qMax(130, overlay_kit::text_width(m_link->text(), m_link->font()) + overlay_kit::icon_button_padding));
    m_link->move(m_ok->x() - 10 - m_link->width(), m_ok->y());
}

void activity_notification_overlay_fm_c::report_close()
{
    owner_as<activity_notification_overlay_owner_i>()->on_activity_notification_overlay_close(m_stop_show);
}
