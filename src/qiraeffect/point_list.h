#pragma once
// Helpers on lists of LED points. Every scaled coordinate is truncated toward zero.
#include <QList>
#include <QPointF>
#include <QSize>
#include <cmath>

/// Scales by the width ratio of A to B when B is landscape or `forced`, else by the height ratio.
/// B must have a positive width and height.
QList<QPointF> scale_points(const QList<QPointF> &points, QSize a, QSize b, bool forced);
/// Scales by `factor`, or by its inverse when it is above 1: points never grow.
QList<QPointF> scale_points_by(const QList<QPointF> &points, double factor);
QList<QPointF> translate_points(const QList<QPointF> &points, QPointF offset);
double max_x(const QList<QPointF> &points);
double max_y(const QList<QPointF> &points);
/// The whole offset that centres the points in a width or height.
int centre_offset_x(const QList<QPointF> &points, int width);
int centre_offset_y(const QList<QPointF> &points, int height);

/// The Euclidean distance of two points.
inline double distance_between(QPointF a, QPointF b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}
