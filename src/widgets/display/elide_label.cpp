#include "widgets/display/elide_label.h"

#include "widgets/base/paint_kit.h"

#include <QPainter>

elide_label_c::elide_label_c(QWidget *parent) : QLabel(parent) {}

void elide_label_c::set_elide_enable(bool on)
{
    kit::store(this, m_elide, on);
}
void elide_label_c::set_elide_right(bool on)
{
    kit::store(this, m_elide_right, on);
}
void elide_label_c::set_max_line(int lines)
{
    kit::store(this, m_max_line, qMax(1, lines));
}

QString elide_label_c::elide_text(const QFontMetrics &metrics, const QString &text, int width, int &line_count,
                                  int max_lines)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    int sum = 0;
    int i = 0;
    for (; i < text.size(); ++i) {
        sum += metrics.horizontalAdvance(text.at(i));
        if (sum >= width || i == text.size() - 1)
            break;
    }
    const int split = qMax(0, i - 1);
    QString line = text.left(split);
    if (line_count + 1 >= max_lines) {
        if (!line.isEmpty())
            line = line.left(line.size() - 1) + QStringLiteral("...");
        return line;
    }
    // A split at 0 would hand the whole text on again and never end: such a line ends here.
    if (split == 0)
        return line;
    ++line_count;
    return line + u'\n' + elide_text(metrics, text.mid(split), width, line_count, max_lines);
}

QRect elide_label_c::text_area() const
{
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

QString elide_label_c::display_text() const
{
    if (!m_elide)
        return text();
    int lines = 0;
    return elide_text(fontMetrics(), text(), text_area().width(), lines, m_max_line);
}

void elide_label_c::paintEvent(QPaintEvent *event)
{
    if (text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(text_area(), int(alignment()), display_text());
}
