#include "quickdeck/colors/solid_color_list_panel.h"

#include "quickdeck/colors/saved_color.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_fade_button.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int per_row = 7;
constexpr int first_x = 102, first_y = 24, step_x = 34, step_y = 36;
constexpr int reserved_width = 112; // the preview and the margins beside the swatches
constexpr int column_width = 36;    // what the height reckons a column, a little more than the step
constexpr int add_size = 24;
constexpr double disabled_alpha = 0.25;
const QRect preview_rect(28, 30, 48, 48);
const QColor preview_outline(255, 255, 255, 25);

QPoint place(qsizetype i)
{
    return {int(first_x + step_x * (i % per_row)), int(first_y + step_y * (i / per_row))};
}
} // namespace

void set_add_swatch_pictures(zorvik_fade_button_c *button)
{
    const QPixmap pressed = kit::picture(QStringLiteral(":/icons/resource/graphic/icons/Add-Press-Btn.png"));
    button->set_hover_pixmap(pressed);
    button->set_press_pixmap(pressed);
    button->set_normal_pixmap(kit::picture(QStringLiteral(":/icons/resource/graphic/icons/Add-Swatch-Btn.png")));
}

solid_color_list_panel_c::solid_color_list_panel_c(solid_color_list_panel_owner_i *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner), m_add(new zorvik_fade_button_c(this)), m_saved(this, [this] {
          layout_swatches();
          update();
      })
{
    setObjectName(QStringLiteral("solid_color_list_panel_c"));
    m_add->setObjectName(QStringLiteral("btn_add_color"));
    set_add_swatch_pictures(m_add);
    m_add->setGeometry(0, 0, add_size, add_size);
    connect(m_add, &QPushButton::clicked, this, &solid_color_list_panel_c::btn_add_clicked);
    layout_swatches();
    setMouseTracking(true);
}

solid_color_list_panel_c::~solid_color_list_panel_c() = default;

void solid_color_list_panel_c::set_current_color(const QColor &color)
{
    m_current = color;
    if (isVisible())
        repaint();
}

void solid_color_list_panel_c::btn_add_clicked()
{
    if (m_owner)
        m_owner->open_color_panel();
}

void solid_color_list_panel_c::layout_swatches()
{
    const qsizetype n = m_saved.size();
    const int columns = qMax(1, (width() - reserved_width) / column_width);
    const qsizetype rows = (n + 1 + columns - 1) / columns;
    setMinimumHeight(int(step_y * rows - 4));
    for (qsizetype i = 0; i < n; ++i)
        m_saved.at(i)->set_center(place(i).x(), place(i).y());
    m_add->move(place(n) - QPoint(add_size / 2, add_size / 2));
}

void solid_color_list_panel_c::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int i = m_saved.index_at(event->position().toPoint());
    if (i < 0)
        return;
    m_current = m_saved.at(i)->rgb_with_brightness();
    if (m_owner)
        m_owner->color_selected(m_current);
    update();
    QWidget::mousePressEvent(event);
}

void solid_color_list_panel_c::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    for (auto *swatch : m_saved.swatches()) {
        const bool inside = swatch->hit_rect().contains(at);
        if (inside && !swatch->hovered()) {
            swatch->set_hovered(true);
            swatch->hover_in();
        } else if (!inside && swatch->hovered()) {
            swatch->set_hovered(false);
            swatch->hover_out();
        }
    }
    QWidget::mouseMoveEvent(event);
}

void solid_color_list_panel_c::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(preview_outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(preview_rect, 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_current);
    painter.drawRoundedRect(preview_rect.adjusted(4, 4, -4, -4), 2, 2);
    m_saved.paint(painter, isEnabled() ? 1.0 : disabled_alpha);
}

void solid_color_list_panel_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layout_swatches();
}
