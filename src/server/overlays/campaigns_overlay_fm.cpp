#include "server/overlays/campaigns_overlay_fm.h"

#include "server/common/link_check.h"
#include "server/common/server_connection.h"
#include "server/overlays/notice_page.h"
#include "shared/kernel_access.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QLabel>
#include <QNetworkReply>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr u32 text_ok = 0;
constexpr u32 text_learn_more = 1089;
const QColor arrow_colour(170, 170, 170);
const QString wide_placeholder = QStringLiteral("://resource/graphic/loading/M_size_horizontal_default_img.png");
const QString small_placeholder = QStringLiteral("://resource/graphic/loading/S_size_horizontal_default_img.png");
const QString tall_placeholder = QStringLiteral("://resource/graphic/loading/M_size_vertical_default_img.png");

/// Minimum width of a page's texts and the width they wrap at.
struct text_widths {
    int minimum;
    int text;
};

text_widths widths_for(int layout, int size)
{
    if (layout == campaigns_overlay_fm_c::layout_left)
        return size == 3 ? text_widths{260, 155} : text_widths{386, 281};
    return size == 3 ? text_widths{560, 455} : text_widths{670, 565};
}

zorvik_scaled_button_c *make_icon_button(QWidget *parent, const QString &name, const QString &icon, QSize icon_size)
{
    auto *button = new zorvik_scaled_button_c(parent);
    button->setObjectName(name);
    button->setIcon(QIcon(icon));
    button->setIconSize(icon_size);
    return button;
}

} // namespace

campaigns_overlay_fm_c::campaigns_overlay_fm_c(campaigns_overlay_owner_i *owner, QWidget *parent)
    : queued_overlay_form_c(owner, parent)
{
    build();
    install_fade(m_background);
    for (QWidget *button :
         {static_cast<QWidget *>(m_close), static_cast<QWidget *>(m_ok), static_cast<QWidget *>(m_link)})
        add_text_item(button, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_check, QStringLiteral("KELVANE Light"), 14, 0.02);
    attach_to_kernel();
}

campaigns_overlay_fm_c::~campaigns_overlay_fm_c()
{
    // A pending picture ends silently.
    if (m_picture_reply)
        m_picture_reply->abort();
    report_last_close();
}

void campaigns_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("campaigns_overlay_fm_c"));
    resize(823, 688);
    setLayoutDirection(Qt::LeftToRight);

    m_background = notice_page::make_panel(this, notice_page::card_style);
    m_background->setMaximumSize(600, 556);
    m_background->setMinimumSize(600, 360);

    m_image = new QLabel(m_background);
    m_image->setObjectName(QStringLiteral("lb_image"));
    m_image->setScaledContents(true);
    m_image->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    m_stack = new QStackedWidget(m_background);
    m_stack->setObjectName(QStringLiteral("wg_stack_content"));

    m_close = notice_page::make_close_button(m_background, Qt::white);
    m_close->move(240, 10);

    m_ok = overlay_kit::make_button(m_background, QStringLiteral("btn_ok"),
                                    QStringLiteral(":/icons/resource/graphic/icons/checkmark.png"),
                                    zorvik_button_c::RIGHT, Qt::white, Qt::white, QString());
    m_ok->setMinimumWidth(80);
    m_link = overlay_kit::make_button(m_background, QStringLiteral("btn_open_link"),
                                      QStringLiteral(":/resource/graphic/arrows/arrow-dotted-right.png"),
                                      zorvik_button_c::LEFT, Qt::white, Qt::white, QString());
    m_link->setMinimumWidth(130);
    const QString ok = get_translated_text(text_ok).toLower();
    m_ok->setText(ok.isEmpty() ? ok : ok.left(1).toUpper() + ok.mid(1));
    m_link->setText(get_translated_text(text_learn_more));

    m_left = make_icon_button(m_background, QStringLiteral("btn_left_arrow"),
                              QStringLiteral(":/icons/resource/graphic/icons/Chevrons/btn-rounded-left-arrow_32px.png"),
                              {24, 24});
    m_right = make_icon_button(
        m_background, QStringLiteral("btn_right_arrow"),
        QStringLiteral(":/icons/resource/graphic/icons/Chevrons/btn-rounded-right-arrow_32px.png"), {24, 24});
    for (auto *arrow : {m_left, m_right}) {
        arrow->setFixedSize(30, 30);
        arrow->set_normal_color(arrow_colour);
        arrow->set_hover_color(Qt::white);
    }

    m_check = new zorvik_check_box_c(QStringLiteral("Don't show again"), m_background);
    m_check->setObjectName(QStringLiteral("cb_show_again"));
    m_check->setFixedWidth(150);
    m_check->setStyleSheet(QStringLiteral("color: #b3b1b1; background-color: transparent;"));

    connect(m_close, &QPushButton::clicked, this, &campaigns_overlay_fm_c::closeButtonClicked);
    connect(m_ok, &QPushButton::clicked, this, &campaigns_overlay_fm_c::okButtonClicked);
    connect(m_link, &QPushButton::clicked, this, &campaigns_overlay_fm_c::openLinkClicked);
    connect(m_left, &QPushButton::clicked, this, &campaigns_overlay_fm_c::leftArrowClicked);
    connect(m_right, &QPushButton::clicked, this, &campaigns_overlay_fm_c::rightArrowClicked);
    connect(m_check, &QCheckBox::toggled, this, &campaigns_overlay_fm_c::showAgainClicked);
}

void campaigns_overlay_fm_c::add_page(int layout, const QString &title, const QString &text, const QString &link_url,
                                      const QString &link_name, const QString &image_url, int campaign_id, int size,
                                      int position)
{
    Q_UNUSED(campaign_id)
    page record{title, text, link_name, link_url, image_url, layout, position, size};
    if (record.layout < layout_top_small || record.layout > layout_left)
        record.layout = layout_top;
    if (record.size < 1 || record.size > 3)
        record.size = 1;
    if (record.position < 1 || record.position > 4)
        record.position = 1;
    m_pages.append(record);

    const text_widths widths = widths_for(record.layout, record.size);
    const int number = m_stack->count();
    auto *widget = new QWidget(m_stack);
    widget->setObjectName(QStringLiteral("page%1").arg(number));
    widget->setStyleSheet(QStringLiteral("background-color: transparent;"));
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto *title_label =
        notice_page::make_title(this, widget, QStringLiteral("lb_title_page_%1").arg(number), record.title);
    title_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    title_label->setMinimumWidth(widths.minimum);
    auto *description = notice_page::make_description(
        this, widget, QStringLiteral("lb_description_1_page_%1").arg(number), record.text);
    description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    description->setMinimumWidth(widths.minimum);

    auto *scroll = new QScrollArea(widget);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget(scroll);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title_label);
    column->addWidget(description);
    column->addStretch();
    title_label->setFixedWidth(widths.text);
    description->setFixedWidth(widths.text);
    title_label->setFixedHeight(notice_page::wrapped_height(title_label, widths.text));
    description->setFixedHeight(notice_page::wrapped_height(description, widths.text));
    content->setFixedHeight(title_label->height() + description->height());
    scroll->setWidget(content);
    scroll->setFixedWidth(widths.text + 19);
    scroll->setStyleSheet(notice_page::scroll_style(8, 0));
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto *page_column = new QVBoxLayout(widget);
    page_column->setContentsMargins(0, 0, 0, 0);
    page_column->setSpacing(0);
    page_column->addWidget(scroll);
    m_stack->addWidget(widget);
    m_stack->setCurrentWidget(widget);
    place_widgets();
}

QSize campaigns_overlay_fm_c::card_size() const
{
    if (m_pages.isEmpty())
        return m_background->size();
    const page &shown = m_pages[m_page_index];
    if (shown.layout == layout_top_small || shown.size == 3)
        return {600, 300};
    return shown.size == 2 ? QSize(710, 500) : QSize(710, 400);
}

void campaigns_overlay_fm_c::show_overlay()
{
    if (m_pages.isEmpty())
        return;
    const bool several = m_pages.size() > 1;
    m_left->setVisible(several);
    m_right->setVisible(several);
    update_link_button();
    m_background->setFixedSize(card_size());
    updateLayout();
    load_image();
    place_widgets();
    m_stack->setCurrentIndex(m_page_index);
    show_in_host();
    adjustSize();
}

void campaigns_overlay_fm_c::updateLayout()
{
    if (!m_image || !m_stack || m_pages.isEmpty())
        return;
    m_image->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_close->raise();
    const page &shown = m_pages[m_page_index];
    const int wg = m_background->height();
    const int image_height = m_image->height();
    const int ok = m_ok->height();
    const int side = wg - 40 - m_close->height() - ok - m_check->height();
    auto fix_image = [this](QSize size, bool maximum) {
        m_image->setMinimumSize(size);
        if (maximum)
            m_image->setMaximumSize(size);
    };
    if (shown.layout != layout_left) {
        if (shown.layout == layout_top_small) {
            fix_image({600, 50}, true);
            m_stack->setMinimumWidth(600);
            m_stack->setFixedSize(550, wg - 80 - image_height - ok);
        } else if (shown.size == 3) {
            fix_image({600, 150}, false);
            m_stack->setMinimumWidth(600);
            m_stack->setFixedSize(550, wg - 80 - image_height - ok);
        } else if (shown.size == 2) {
            fix_image({710, 250}, true);
            m_stack->setMinimumWidth(710);
            m_stack->setFixedSize(660, wg - 40 - image_height - ok);
        } else {
            fix_image({710, 200}, true);
            m_stack->setMinimumWidth(710);
            m_stack->setFixedSize(660, wg - 80 - image_height - ok);
        }
    } else if (shown.size == 3) {
        fix_image({300, 300}, false);
        m_stack->setMinimumWidth(252);
        // As high as the other cards with the picture on the left leave it: a full 300 would run
        // under the buttons.
        m_stack->setFixedSize(252, side);
    } else if (shown.size == 2) {
        fix_image({347, 500}, true);
        m_stack->setMinimumWidth(355);
        m_stack->setFixedSize(355, side);
    } else {
        fix_image({347, 400}, true);
        m_stack->setMinimumWidth(298);
        m_stack->setFixedSize(298, side);
    }
    if (auto *current = m_stack->currentWidget())
        current->updateGeometry();
    update();
}

void campaigns_overlay_fm_c::load_image()
{
    if (m_pages.isEmpty())
        return;
    const page &shown = m_pages[m_page_index];
    const QSize card = m_background->size();
    QSize target;
    QString placeholder;
    if (shown.layout == layout_top_small) {
        placeholder = wide_placeholder;
        target = {card.width(), int(card.height() * 0.2)};
    } else if (shown.layout == layout_top) {
        placeholder = shown.size == 3 ? small_placeholder : wide_placeholder;
        target = {card.width(), int(card.height() * 0.4)};
    } else {
        // The narrow card has no default of its own: it keeps the last one shown, if any.
        if (shown.size != 3)
            placeholder = tall_placeholder;
        target = {int(card.width() * 0.49), card.height()};
    }
    if (!placeholder.isEmpty())
        m_placeholder = kit::picture(placeholder);
    if (!m_placeholder.isNull())
        set_image(kit::fitted(m_placeholder, target), target);

    if (m_picture_reply)
        m_picture_reply->abort();
    if (!m_connection)
        return;
    const QSize fetched_target = shown.layout == layout_left ? QSize(int(card.width() * 0.49), card.height())
                                                             : QSize(card.width(), int(card.height() * 0.4));
    const int asked_for = m_page_index;
    m_picture_reply = m_connection->fetch_picture(
        QUrl(shown.image_url, QUrl::TolerantMode), this, [this, asked_for, fetched_target](const QImage &picture) {
            // A picture of a page that is no longer shown never lands on another page.
            if (asked_for != m_page_index)
                return;
            const QPixmap rounded = notice_page::rounded(QPixmap::fromImage(picture), fetched_target, 5);
            set_image(rounded, fetched_target);
            place_widgets();
        });
}

void campaigns_overlay_fm_c::set_image(const QPixmap &picture, QSize target)
{
    m_image->setFixedSize(target);
    m_image->setPixmap(picture);
}

void campaigns_overlay_fm_c::update_link_button()
{
    if (m_pages.isEmpty())
        return;
    const page &shown = m_pages[m_page_index];
    // The button leads to a web page: a mail address, like any link the desktop may not open, hides it.
    const QUrl link(shown.link_url.trimmed(), QUrl::TolerantMode);
    m_link->setVisible(is_openable_link(link) && link.scheme() != QLatin1String("mailto"));
    if (!shown.link_name.isEmpty())
        m_link->setText(shown.link_name);
}

void campaigns_overlay_fm_c::place_widgets()
{
    if (auto *parent = m_background->parentWidget())
        m_background->move((parent->width() - m_background->width()) / 2,
                           (parent->height() - m_background->height()) / 2);
    if (m_pages.isEmpty())
        return;
    const page &shown = m_pages[m_page_index];
    const int w = m_background->width();
    const int h = m_background->height();
    m_close->move(w - 49, 8);
    m_ok->move(w - 35 - m_ok->width(), h - 25 - m_ok->height());
    if (shown.layout != layout_left) {
        m_stack->move(30, m_image->height() + 25);
        m_check->move(25, h - 17 - m_ok->height());
    } else {
        // Every position of the picture on the left is placed as the first.
        m_stack->move(int(w * 0.53), m_close->y() + 30);
        m_check->move(m_ok->x() - 42, m_ok->y() - 10 - m_check->height());
    }
    m_link->adjustSize();
    m_link->setFixedWidth(
        qMax(130, overlay_kit::text_width(m_link->text(), m_link->font()) + overlay_kit::icon_button_padding));
    m_link->move(m_ok->x() - 10 - m_link->width(), m_ok->y());
    m_left->move(m_image->width() / 2 - m_left->width() - 10, m_image->height() - 10 - m_left->height());
    m_right->move(m_left->x() + m_right->width() + 20, m_left->y());
}

void campaigns_overlay_fm_c::turn_to(int index)
{
    if (m_pages.isEmpty())
        return;
    m_page_index = index;
    m_stack->setCurrentIndex(index);
    load_image();
    updateLayout();
    update_link_button();
    place_widgets();
}

void campaigns_overlay_fm_c::leftArrowClicked()
{
    turn_to(m_page_index <= 0 ? int(m_pages.size()) - 1 : m_page_index - 1);
}

void campaigns_overlay_fm_c::rightArrowClicked()
{
    turn_to(m_page_index >= m_pages.size() - 1 ? 0 : m_page_index + 1);
}

void campaigns_overlay_fm_c::openLinkClicked()
{
    if (m_page_index >= 0 && m_page_index < m_pages.size())
        open_link(QUrl(m_pages[m_page_index].link_url.trimmed(), QUrl::TolerantMode));
}

void campaigns_overlay_fm_c::showAgainClicked(bool checked)
{
    qDebug().noquote() << "showAgainClicked_0, check:" << checked;
    m_dont_show_again = checked;
}

void campaigns_overlay_fm_c::report_close()
{
    owner_as<campaigns_overlay_owner_i>()->on_campaigns_overlay_close(m_dont_show_again);
}
