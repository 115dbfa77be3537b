#include "point_list.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

QList<QPointF> scale_points(const QList<QPointF> &points, QSize a, QSize b, bool forced)
{
    const double rw = double(a.width()) / b.width();
    const double rh = double(a.height()) / b.height();
    return scale_points_by(points, b.width() > b.height() || forced ? rw : rh);
}

QList<QPointF> scale_points_by(const QList<QPointF> &points, double factor)
{
    if (factor > 1)
        factor = 1 / factor;
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QPointF &p : points)
        out.append(QPointF(std::trunc(p.x() * factor), std::trunc(p.y() * factor)));
    return out;
}

QList<QPointF> translate_points(const QList<QPointF> &points, QPointF offset)
{
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QPointF &p : points)
        out.append(p + offset);
    return out;
}

double max_x(const QList<QPointF> &points)
{
    double m = 0;
    for (const QPointF &p : points)
        m = std::max(m, p.x());
    return m;
}

double max_y(const QList<QPointF> &points)
{
    double m = 0;
    for (const QPointF &p : points)
        m = std::max(m, p.y());
    return m;
}

int centre_offset_x(const QList<QPointF> &points, int width)
{
    return qRound((width - max_x(points)) / 2);
}

int centre_offset_y(const QList<QPointF> &points, int height)
{
    return qRound((height - max_y(points)) / 2);
}
