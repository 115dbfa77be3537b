#pragma once
// The item delegate of the combo box's list: separator rows become a thin line, item icons stand
// right of the text.
#include <QStyledItemDelegate>

class MStyledItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit MStyledItemDelegate(QObject *parent = nullptr);

    /// The row marker that `QComboBox::insertSeparator` leaves.
    static bool is_separator(const QModelIndex &index);

    QColor separator_color() const { return m_separator_color; }
    void set_separator_color(const QColor &colour) { m_separator_color = colour; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QColor m_separator_color{QStringLiteral("#282C35")};
};
