#pragma once
// A read-only view of an analog stick: a dark disc with a dashed cross and a handle that moves with
// the raw axis values (full deflection ±32767, positive y up).
#include "widgets/base/paint_kit.h"

#include <QLineF>
#include <QWidget>

class gamepad_stick_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double Margin READ margin WRITE set_margin)
    Q_PROPERTY(QPoint StickPosition READ stick_position WRITE set_stick_position)
    Q_PROPERTY(QString StickName READ stick_name WRITE set_stick_name)
    Q_PROPERTY(QColor BackgroundColor READ background_color WRITE set_background_color)
    Q_PROPERTY(QColor CircelColor READ circel_color WRITE set_circel_color)
    Q_PROPERTY(QColor HandleColor READ handle_color WRITE set_handle_color)
    Q_PROPERTY(QColor HandleOutlineColor READ handle_outline_color WRITE set_handle_outline_color)
    Q_PROPERTY(QColor StickNameColor READ stick_name_color WRITE set_stick_name_color)

public:
    explicit gamepad_stick_c(QWidget *parent = nullptr);

    double margin() const { return m_margin; }
    void set_margin(double margin) { kit::store_update(this, m_margin, margin); }
    QPoint stick_position() const { return m_position; }
    void set_stick_position(const QPoint &position) { kit::store_update(this, m_position, position); }
    QString stick_name() const { return m_name; }
    void set_stick_name(const QString &name) { kit::store_update(this, m_name, name); }
    QColor background_color() const { return m_background; }
    void set_background_color(const QColor &colour) { kit::store_update(this, m_background, colour); }
    QColor circel_color() const { return m_circle; }
    void set_circel_color(const QColor &colour) { kit::store_update(this, m_circle, colour); }
    QColor handle_color() const { return m_handle; }
    void set_handle_color(const QColor &colour) { kit::store_update(this, m_handle, colour); }
    QColor handle_outline_color() const { return m_outline; }
    void set_handle_outline_color(const QColor &colour) { kit::store_update(this, m_outline, colour); }
    QColor stick_name_color() const { return m_name_color; }
    void set_stick_name_color(const QColor &colour) { kit::store_update(this, m_name_color, colour); }

    void build_grid();
    const QList<QLineF> &grid() const { return m_grid; }
    /// Where the handle's centre is drawn for the current position.
    QPointF handle_point() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct disc {
        QPointF centre;
        int radius;
        QRect square;
    };
    disc geometry() const;

    double m_margin = 4;
    QPoint m_position;
    QString m_name;
    QColor m_background{0x12, 0x15, 0x1A};
    QColor m_circle{0x75, 0x38, 0xFF};
    QColor m_handle{0x66, 0x0B, 0xFD, 153};
    QColor m_outline{255, 255, 255, 122};
    QColor m_name_color{0xFF, 0xFF, 0xFF};
    QColor m_grid_color{255, 255, 255, 64};
    QList<QLineF> m_grid;
};
