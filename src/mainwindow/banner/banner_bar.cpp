#include "mainwindow/banner/banner_bar.h"

#include "server/common/link_check.h"

#include "shared/log.h"
#include "shared/paths.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/forms/form_base.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {

const QString left_icon = QStringLiteral(":/icons/resource/graphic/icons/Chevrons/btn-rounded-left-arrow_32px.png");
const QString right_icon = QStringLiteral(":/icons/resource/graphic/icons/Chevrons/btn-rounded-right-arrow_32px.png");
const QColor arrow_colour(170, 170, 170);
/// Room of the bar that is neither title nor link nor arrow.
constexpr int bar_padding = 170;
constexpr int content_inset = 30;
const char *const url_property = "actual_url";

} // namespace

banner_bar_c::banner_bar_c(form_base_c *form, QWidget *spacer, QWidget *parent) : QWidget(parent), m_spacer(spacer)
{
    setObjectName(QStringLiteral("banner_content_layout"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("background-color: rgba(117, 56, 255, 0.2);"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(30, 0, 30, 0);
    row->setSpacing(0);
    m_left = make_arrow(QStringLiteral("banner_left_arrow_btn"), left_icon);
    m_right = make_arrow(QStringLiteral("banner_right_arrow_btn"), right_icon);
    connect(m_left, &QPushButton::clicked, this, &banner_bar_c::left_arrow_clicked);
    connect(m_right, &QPushButton::clicked, this, &banner_bar_c::right_arrow_clicked);

    auto *texts = new QWidget(this);
    texts->setStyleSheet(QStringLiteral("background-color: transparent;"));
    auto *text_row = new QHBoxLayout(texts);
    text_row->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(texts);
    m_title->setObjectName(QStringLiteral("banner_content_lb"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setTextInteractionFlags(Qt::NoTextInteraction);
    m_title->setFixedHeight(30);
    m_title->setMargin(0);
    m_title->setStyleSheet(QStringLiteral("background-color: transparent !important; color: #FFFFFF !important; "
                                          "border: none !important;padding-left: 20px;"));
    m_link = new QLabel(texts);
    m_link->setObjectName(QStringLiteral("banner_hyperlink_lb"));
    m_link->setTextFormat(Qt::PlainText);
    m_link->setFixedHeight(30);
    m_link->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setStyleSheet(
        QStringLiteral("background-color: transparent !important; color: #00FFFF !important; border: none "
                       "!important; text-decoration: underline;padding-left: 1px; padding-right: 20px;"));
    m_link->installEventFilter(this);
    text_row->addWidget(m_title);
    text_row->addWidget(m_link);

    row->addWidget(m_left, 0, Qt::AlignVCenter);
    row->addStretch();
    row->addWidget(texts);
    row->addStretch();
    row->addWidget(m_right, 0, Qt::AlignVCenter);

    form->add_text_item(m_title, QStringLiteral("KELVANE"), 16, 0.02);
    form->add_text_item(m_link, QStringLiteral("KELVANE"), 13, 0.02);

    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    m_fade = new QPropertyAnimation(effect, "opacity", this);
    m_fade->setDuration(fade_ms);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);

    m_step.setInterval(step_ms);
    connect(&m_step, &QTimer::timeout, this, &banner_bar_c::right_arrow_clicked);
    hide();
    if (m_spacer)
        m_spacer->hide();
}

zorvik_scaled_button_c *banner_bar_c::make_arrow(const QString &name, const QString &icon)
{
    auto *arrow = new zorvik_scaled_button_c(this);
    arrow->setObjectName(name);
    arrow->setFixedSize(40, 40);
    arrow->setIcon(QIcon(icon));
    arrow->setIconSize({40, 40});
    arrow->set_normal_color(arrow_colour);
    arrow->set_hover_color(Qt::white);
    arrow->set_icon_align_style(0);
    arrow->setStyleSheet(QStringLiteral("background-color: transparent !important; border: none !important;"));
    return arrow;
}

void banner_bar_c::reload()
{
    QList<banner_info> banners;
    switch (load_banner_file(find_file(setting_dir(), banner_file_name), banners)) {
    case banner_file_state::missing:
        log_line(QStringLiteral("orvex_kernel_fm_c::load_banner_json_list::pc_storage_has_no_banner_json"));
        break;
    case banner_file_state::not_json:
        log_line(QStringLiteral("orvex_kernel_fm_c::load_pc_storage::json_decode_went_wrong"));
        break;
    case banner_file_state::not_array:
        log_line(QStringLiteral("orvex_kernel_fm_c::load_pc_storage::json_is_not_array"));
        break;
    case banner_file_state::read:
        break;
    }
    set_banners(banners, QDateTime::currentDateTimeUtc());
}

void banner_bar_c::set_banners(const QList<banner_info> &banners, const QDateTime &now)
{
    m_banners.clear();
    m_current = 0;
    // A banner without an end is stored by the client but never shown.
    for (const banner_info &banner : banners)
        if (banner.end_time.isValid() && banner.end_time >= now)
            m_banners.append(banner);
    if (m_banners.isEmpty()) {
        hide();
        if (m_spacer)
            m_spacer->hide();
        m_step.stop();
        return;
    }
    show();
    if (m_spacer)
        m_spacer->show();
    // Several banners always have their arrows, also after a reload that found only one.
    const bool several = m_banners.size() > 1;
    m_left->setVisible(several);
    m_right->setVisible(several);
    several ? m_step.start() : m_step.stop();
    if (parentWidget())
        layout_bar(parentWidget()->width() + content_inset);
    else
        show_banner(0);
}

void banner_bar_c::layout_bar(int content_width)
{
    setFixedSize(qMax(0, content_width - content_inset), bar_height);
    m_title->setText(m_title->fontMetrics().elidedText(m_title->text(), Qt::ElideRight, m_title->width() - 10));
    show_banner(m_current);
}

void banner_bar_c::show_banner(int index)
{
    if (index < 0 || index >= m_banners.size())
        return;
    const banner_info &banner = m_banners[index];
    const QString link = banner.link_name.toUpper();
    const int room = width() - bar_padding - m_right->width() - m_left->width() -
                     QFontMetrics(m_link->font()).horizontalAdvance(link);
    m_title->setText(QFontMetrics(m_title->font()).elidedText(banner.title.toUpper(), Qt::ElideRight, qMax(0, room)));
    m_link->setText(link);
    m_link->setProperty(url_property, banner.link_url);
    m_current = index;
    fade_in();
}

void banner_bar_c::fade_in()
{
    m_fade->stop();
    m_fade->setDirection(QAbstractAnimation::Forward);
    m_fade->start();
}

void banner_bar_c::left_arrow_clicked()
{
    show_banner(m_current < 1 ? int(m_banners.size()) - 1 : m_current - 1);
}

void banner_bar_c::right_arrow_clicked()
{
    show_banner(m_current >= m_banners.size() - 1 ? 0 : m_current + 1);
}

bool banner_bar_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_link || event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    const QString address = m_link->property(url_property).toString();
    if (!address.isEmpty())
        open_link(QUrl(address, QUrl::TolerantMode));
    return true;
}
