#include "quickdeck/keys/key_container.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QParallelAnimationGroup>
#include <QSvgWidget>
#include <QVariantAnimation>

namespace {
constexpr int hover_ms = 200;
const QColor pressed_color(117, 56, 255);
const QString font_role = QStringLiteral("KELVANE");
constexpr double pressed_caption_opacity = 0.6;
} // namespace

key_container_c::key_container_c(QWidget *parent)
    : QWidget(parent), m_title_font(new QWidget(this)), m_key_font(new QWidget(this)),
      m_caption_font(new QWidget(this)), m_key_print(new QSvgWidget(this))
{
    for (QWidget *holder : {m_title_font, m_key_font, m_caption_font})
        holder->hide();
    m_key_print->hide();
    m_key_print->setGeometry(0, 0, 43, 43);
    m_key_print->raise();
    // The tile takes the clicks on its print too.
    m_key_print->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMouseTracking(true);
    add_text_item(m_title_font, font_role, 12, 0.08);
    add_text_item(m_key_font, font_role, 18, 0.05);
    add_text_item(m_caption_font, font_role, 12, 0.02);
    attach_to_kernel();
}

key_container_c::~key_container_c()
{
    delete m_key_print;
    for (QWidget *holder : {m_title_font, m_key_font, m_caption_font}) {
        holder->setParent(nullptr);
        delete holder;
    }
}

void key_container_c::repaint_if_visible()
{
    if (isVisible())
        repaint();
}

void key_container_c::set_title(const QString &title)
{
    m_title = title;
    repaint_if_visible();
}

void key_container_c::set_key_name(const QString &name)
{
    m_key_name = name;
    repaint_if_visible();
}

void key_container_c::set_caption(const QString &caption)
{
    m_caption = caption;
    repaint_if_visible();
}

void key_container_c::set_key_print(const QString &path)
{
    if (!path.isEmpty() && QFile::exists(path)) {
        m_key_print->load(path);
        m_key_print->show();
        place_key_print();
    } else {
        m_key_print->hide();
    }
    repaint_if_visible();
}

bool key_container_c::key_print_shown() const
{
    return m_key_print->isVisibleTo(this);
}

QList<int> key_container_c::text_alphas() const
{
    // Pressed, the texts take fixed opacities whatever the hover had reached.
    if (m_pressed)
        return {255, 255, int(pressed_caption_opacity * 153)};
    return {int(m_title_opacity * 255), int(m_key_opacity * 255), int(m_caption_opacity * 153)};
}

void key_container_c::animate(bool entering)
{
    auto *group = new QParallelAnimationGroup(this);
    auto add = [&](double rest, double hover, double *field, bool repaints) {
        auto *animation = new QVariantAnimation(group);
        animation->setDuration(hover_ms);
        animation->setEasingCurve(QEasingCurve::Linear);
        animation->setStartValue(entering ? rest : hover);
        animation->setEndValue(entering ? hover : rest);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, field, repaints](const QVariant &value) {
            *field = value.toDouble();
            if (repaints)
                repaint_if_visible();
        });
        group->addAnimation(animation);
    };
    add(0.6, 1.0, &m_title_opacity, true);
    add(0.6, 1.0, &m_key_opacity, false);
    add(0.25, 0.8, &m_caption_opacity, false);
    add(0.25, 0.5, &m_glow, false);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void key_container_c::enterEvent(QEnterEvent *event)
{
    if (!m_pressed)
        animate(true);
    QWidget::enterEvent(event);
}

void key_container_c::leaveEvent(QEvent *event)
{
    if (!m_pressed)
        animate(false);
    QWidget::leaveEvent(event);
}

void key_container_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    repaint_if_visible();
    Q_EMIT pressing_key_container();
}

void key_container_c::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // The tile keeps its under-mouse mark until the button is up, also when the pointer was dragged
    // off it: where the button came up decides.
    const bool over = rect().contains(event->position().toPoint());
    if (over)
        Q_EMIT pressed_key_container();
    repaint_if_visible();
}

void key_container_c::place_key_print()
{
    const int x = (width() - m_key_print->width()) / 2;
    const int y = int(height() * 70.0 / 121.0 - (m_key_print->height() / 2));
    m_key_print->move(x, y);
}

void key_container_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place_key_print();
}

void key_container_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place_key_print();
}

void key_container_c::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRectF r(0, 0, width(), height());
    const double h = r.height(), w = r.width();
    QRectF body = r;
    body.setTop(h * 41 / 121);
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, body.height()));
    QRectF inner;
    const QList<int> alphas = text_alphas();
    if (m_pressed) {
        gradient.setColorAt(0, QColor(pressed_color.red(), pressed_color.green(), pressed_color.blue(), 10));
        gradient.setColorAt(0.5, QColor(pressed_color.red(), pressed_color.green(), pressed_color.blue(), 128));
        gradient.setColorAt(1, QColor(pressed_color.red(), pressed_color.green(), pressed_color.blue(), 255));
        inner = QRectF(body.x() + 1, body.y() + 1, body.width() - 2, body.height() - 4);
    } else {
        gradient.setColorAt(0, QColor(255, 255, 255, int(m_glow * 12)));
        gradient.setColorAt(0.5, QColor(255, 255, 255, int(m_glow * 64)));
        gradient.setColorAt(1, QColor(255, 255, 255, int(m_glow * 128)));
        inner = QRectF(body.x() + 1, body.y() + 1, body.width() - 2, body.height() - 2);
    }
    QPainterPath frame;
    frame.addRoundedRect(body, 4, 4);
    QPainterPath hole;
    hole.addRoundedRect(inner, 3, 3);
    painter.fillPath(frame.subtracted(hole), gradient);

    painter.setFont(m_title_font->font());
    painter.setPen(QColor(255, 255, 255, alphas[0]));
    painter.drawText(QRectF(r.x(), r.y(), w, h * 32 / 121), Qt::AlignCenter | Qt::TextWordWrap, m_title);
    if (!m_key_print->isVisible()) {
        painter.setFont(m_key_font->font());
        painter.setPen(QColor(255, 255, 255, alphas[1]));
        painter.drawText(QRect(int(r.x()), int(h * 59 / 121), int(w), int(h * 22 / 121)),
                         Qt::AlignCenter | Qt::TextWordWrap, m_key_name);
    }
    painter.setFont(m_caption_font->font());
    painter.setPen(QColor(255, 255, 255, alphas[2]));
    painter.drawText(QRectF(r.x(), h * 90 / 121, w, h * 16 / 121), Qt::AlignCenter, m_caption);
    painter.restore();
    QWidget::paintEvent(event);
}
