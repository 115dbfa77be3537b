#include "widgets/lists/MStyledItemDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

MStyledItemDelegate::MStyledItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

bool MStyledItemDelegate::is_separator(const QModelIndex &index)
{
    return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

void MStyledItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!is_separator(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QRect row = option.rect;
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget))
        row.setWidth(view->viewport()->width());
    painter->save();
    painter->setPen(QPen(m_separator_color, 1));
    const int y = row.top() + row.height() / 2;
    painter->drawLine(row.left(), y, row.right(), y);
    painter->restore();
}

QSize MStyledItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return is_separator(index) ? QSize(1, 1) : QStyledItemDelegate::sizeHint(option, index);
}

void MStyledItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->decorationPosition = QStyleOptionViewItem::Right;
}
