#include "widgets/buttons/hinted_button.h"

#include "widgets/sliders/SliderHint.h"

#include <QEvent>

namespace {
constexpr int hint_font_px = 14;
constexpr int edge_gap = 8;
}

hinted_button_c::hinted_button_c(QWidget *parent) : QPushButton(parent), m_hint(new SliderHint(this))
{
    setAttribute(Qt::WA_MouseTracking);
    QFont hint_font = font();
    hint_font.setPixelSize(hint_font_px);
    m_hint->setFont(hint_font);
    connect(this, &hinted_button_c::mouseHovered, m_hint, &SliderHint::fadeInAnimation);
    connect(this, &hinted_button_c::mouseLeaved, m_hint, &SliderHint::fadeOutAnimation);
}

hinted_button_c::~hinted_button_c()
{
    delete m_hint;
}

bool hinted_button_c::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && m_hint && m_hint->isVisible())
        m_hint->fadeOutAnimation();
    return QObject::eventFilter(watched, event);
}

QPoint hinted_button_c::hint_position() const
{
    return mapToGlobal(QPoint(width() + 5, 0));
}

hinted_button_c::placement hinted_button_c::place_icon_and_caption(int align_style, int pw, double tw,
                                                                   bool has_icon) const
{
    // The centred places are whole pixels, halves truncated.
    const int w = width();
    if (text().isEmpty()) {
        const int x = align_style == 1 ? edge_gap : align_style == 2 ? w - edge_gap : (w - pw) / 2;
        return {double(x), 0};
    }
    const int block = int(tw) + (has_icon ? edge_gap + pw : 0);
    double start = (w - block) / 2;
    if (align_style == 1)
        start = edge_gap;
    else if (align_style == 2)
        start = (w - edge_gap) - tw - (has_icon ? pw : 0);
    if (layoutDirection() == Qt::RightToLeft)
        return {start + tw + edge_gap, int(start)};
    if (has_icon)
        return {start, int(pw + start + edge_gap)};
    return {0, int(start)};
}
