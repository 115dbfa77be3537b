#pragma once
// The stick boundary test: the user turns the stick around its rim; each octant fills once swept
// at full deflection, and the panel reports when all eight are filled.
#include "widgets/gamepad/stick_sweep.h"

#include "widgets/base/paint_kit.h"

#include <QWidget>

class gamepad_stick_test_panel_c : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double Margin READ margin WRITE set_margin)
    Q_PROPERTY(QPoint StickPosition READ stick_position WRITE set_stick_position)
    Q_PROPERTY(QString StickName READ stick_name WRITE set_stick_name)
    Q_PROPERTY(bool BackgroundVisible READ background_visible WRITE set_background_visible)
    Q_PROPERTY(QColor BackgroundColor READ background_color WRITE set_background_color)
    Q_PROPERTY(QColor CircelColor READ circel_color WRITE set_circel_color)
    Q_PROPERTY(QColor HandleColor READ handle_color WRITE set_handle_color)
    Q_PROPERTY(bool HandleOutlineVisible READ handle_outline_visible WRITE set_handle_outline_visible)
    Q_PROPERTY(QColor HandleOutlineColor READ handle_outline_color WRITE set_handle_outline_color)
    Q_PROPERTY(QColor StickNameColor READ stick_name_color WRITE set_stick_name_color)
    Q_PROPERTY(QColor SectorLineColor READ sector_line_color WRITE set_sector_line_color)
    Q_PROPERTY(QColor SectorColor READ sector_color WRITE set_sector_color)

public:
    explicit gamepad_stick_test_panel_c(QWidget *parent = nullptr);

    double margin() const { return m_margin; }
    void set_margin(double margin) { kit::store_update(this, m_margin, margin); }
    QPoint stick_position() const { return m_position.toPoint(); }
    /// Runs the test step on every set, then stores a changed point.
    void set_stick_position(const QPoint &position);
    QString stick_name() const { return m_name; }
    void set_stick_name(const QString &name) { kit::store_update(this, m_name, name); }
    bool background_visible() const { return m_background_visible; }
    void set_background_visible(bool on) { kit::store_update(this, m_background_visible, on); }
    QColor background_color() const { return m_background; }
    void set_background_color(const QColor &colour) { kit::store_update(this, m_background, colour); }
    QColor circel_color() const { return m_circle; }
    void set_circel_color(const QColor &colour) { kit::store_update(this, m_circle, colour); }
    QColor handle_color() const { return m_handle; }
    void set_handle_color(const QColor &colour) { kit::store_update(this, m_handle, colour); }
    bool handle_outline_visible() const { return m_outline_visible; }
    void set_handle_outline_visible(bool on) { kit::store_update(this, m_outline_visible, on); }
    QColor handle_outline_color() const { return m_outline; }
    void set_handle_outline_color(const QColor &colour) { kit::store_update(this, m_outline, colour); }
    QColor stick_name_color() const { return m_name_color; }
    void set_stick_name_color(const QColor &colour) { kit::store_update(this, m_name_color, colour); }
    QColor sector_line_color() const { return m_sector_line; }
    void set_sector_line_color(const QColor &colour) { kit::store_update(this, m_sector_line, colour); }
    QColor sector_color() const { return m_sector; }
    void set_sector_color(const QColor &colour) { kit::store_update(this, m_sector, colour); }

    /// The test step on one reading, in raw axis units.
    void process_point(double x, double y);
    const stick_sweep_c &sweep() const { return m_sweep; }

Q_SIGNALS:
    void boundary_process_finish();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_margin = 4;
    QPointF m_position;
    QString m_name = QStringLiteral("L");
    bool m_background_visible = false;
    QColor m_background{0x12, 0x15, 0x1A};
    QColor m_circle{0x75, 0x38, 0xFF};
    QColor m_handle{0x12, 0x15, 0x1A};
    bool m_outline_visible = false;
    QColor m_outline{255, 255, 255, 204};
    QColor m_name_color{0xFF, 0xFF, 0xFF};
    QColor m_sector_line{255, 255, 255, 64};
    QColor m_sector{0x66, 0x0B, 0xFD, 102};
    stick_sweep_c m_sweep;
};
