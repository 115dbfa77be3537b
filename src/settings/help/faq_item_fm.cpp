#include "settings/help/faq_item_fm.h"
#include "settings/help/help_settings_fm.h"
#include "settings/help/help_texts.h"
#include "widgets/base/paint_kit.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr int chevron_room = 24;
// An entry is never lower than this, whatever its title's font makes of the title.
constexpr int least_height = 56;
constexpr int animation_ms = 200;
const QColor link_colour(0x4D, 0xFC, 0xE4);
const QString light = QStringLiteral("KELVANE Light");
const QString regular = QStringLiteral("KELVANE");

} // namespace

faq_item_fm_c::faq_item_fm_c(help_settings_fm_c *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner),
      m_chevron(kit::picture(QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-down.png")))
{
    setMinimumHeight(least_height);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("wg_faq_item_content"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setStyleSheet(
        QStringLiteral("QWidget#wg_faq_item_content{border-bottom:1px solid rgb(41,45,52);background:transparent;}"));
    m_title = new QLabel(m_content);
    m_title->setObjectName(QStringLiteral("lb_title"));
    m_answer = new QLabel(m_content);
    m_answer->setObjectName(QStringLiteral("lb_description"));
    m_answer->setTextFormat(Qt::RichText);
    m_answer->setStyleSheet(QStringLiteral("color:rgba(255,255,255,205);"));
    for (QLabel *label : {m_title, m_answer}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setContentsMargins(0, 0, chevron_room, 0);
        // Only web and mail links leave the suite.
        label->setOpenExternalLinks(false);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        connect(label, &QLabel::linkActivated, this, [](const QString &link) {
            if (const QUrl url(link); may_open_link(url))
                QDesktopServices::openUrl(url);
        });
    }
    m_title->installEventFilter(this);
    m_title->setAttribute(Qt::WA_Hover);
    set_title_look();

    m_resize_timer = new QTimer(this);
    m_resize_timer->setSingleShot(true);
    connect(m_resize_timer, &QTimer::timeout, this, &faq_item_fm_c::resize_timer_triggered);
    m_chevron_animation = new QVariantAnimation(this);
    m_chevron_animation->setEasingCurve(QEasingCurve::Linear);
    m_chevron_animation->setDuration(animation_ms);
    connect(m_chevron_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_chevron_angle = value.toDouble();
        if (isVisible())
            update();
    });

    add_text_item(m_title, light, 14, 0.05);
    add_text_item(m_answer, light, 14, 0.02);
    attach_to_kernel();
}

faq_item_fm_c::~faq_item_fm_c() = default;

void faq_item_fm_c::set_title(const QString &title)
{
    m_title->setText(title);
}

void faq_item_fm_c::set_answer(const QString &html)
{
    m_answer->setText(colour_links(html, link_colour));
}

int faq_item_fm_c::title_height() const
{
    const QFontMetrics metrics(m_title->font());
    return metrics
        .boundingRect(QRect(0, 0, std::max(width() - chevron_room, 1), 100), Qt::TextWordWrap, m_title->text())
        .height();
}

int faq_item_fm_c::answer_height() const
{
    QTextDocument document;
    document.setDefaultFont(m_answer->font());
    document.setHtml(m_answer->text());
    document.setTextWidth(std::max(width() - chevron_room, 1));
    return int(document.size().height());
}

int faq_item_fm_c::target_height() const
{
    return std::max(m_expanded ? title_height() + answer_height() + 86 : title_height() + 38, least_height);
}

void faq_item_fm_c::layout_labels()
{
    m_content->setGeometry(rect());
    m_title->setGeometry(0, 0, width(), title_height() + 38);
    const int answer = answer_height() + 24;
    m_answer->setGeometry(0, m_title->height(), width(), answer);
    m_answer->setMinimumHeight(answer);
}

void faq_item_fm_c::set_title_look()
{
    const int alpha = m_expanded ? 255 : 205;
    m_title->setStyleSheet(QStringLiteral("QLabel{color:rgba(255,255,255,%1);}QLabel:hover{color:white;}").arg(alpha));
    update_text_item(m_title, m_expanded ? regular : light, 14, 0.05);
    apply_text_font(m_title);
}

void faq_item_fm_c::toggle()
{
    m_expanded = !m_expanded;
    run_height_animation();
    set_title_look();
    m_chevron_animation->stop();
    m_chevron_animation->setStartValue(m_expanded ? 0.0 : 180.0);
    m_chevron_animation->setEndValue(m_expanded ? 180.0 : 0.0);
    m_chevron_animation->start();
}

void faq_item_fm_c::run_height_animation()
{
    auto *height = new QVariantAnimation(this);
    height->setEasingCurve(QEasingCurve::Linear);
    height->setDuration(animation_ms);
    if (m_expanded) {
        height->setStartValue(m_title->height());
        height->setEndValue(m_title->height() + m_answer->height() + 24);
    } else {
        height->setStartValue(this->height());
        height->setEndValue(m_title->height());
    }
    connect(height, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        setFixedHeight(std::max(value.toInt(), least_height));
        if (m_owner)
            m_owner->adjust_heights(true);
    });
    // A second click while it runs: the older animation stops where it is.
    for (auto *running : findChildren<QVariantAnimation *>(Qt::FindDirectChildrenOnly))
        if (running != height && running != m_chevron_animation)
            running->stop();
    height->start(QAbstractAnimation::DeleteWhenStopped);
}

bool faq_item_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_title && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        toggle();
    return QWidget::eventFilter(watched, event);
}

void faq_item_fm_c::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_chevron.isNull()) {
        const QSize shown = kit::shown_size(m_chevron);
        const QPointF centre(width() - shown.width() / 2.0, 16 + shown.height() / 2.0);
        painter.translate(centre);
        painter.rotate(m_chevron_angle);
        painter.drawPixmap(QPointF(-shown.width() / 2.0, -shown.height() / 2.0), m_chevron);
    }
    QWidget::paintEvent(event);
}

void faq_item_fm_c::resizeEvent(QResizeEvent *event)
{
    layout_labels();
    m_resize_timer->start(100);
    QWidget::resizeEvent(event);
}

void faq_item_fm_c::showEvent(QShowEvent *event)
{
    layout_labels();
    QWidget::showEvent(event);
}

void faq_item_fm_c::resize_timer_triggered()
{
    m_resize_timer->stop();
    setFixedHeight(target_height());
    if (m_owner)
        m_owner->adjust_heights(false);
}
