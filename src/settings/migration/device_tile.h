#pragma once
// One device that the migration overlay offers: its picture and name on a tile that the user
// selects or leaves out, lit while the pointer is over it.
#include "shared/framework.h"

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

class QVariantAnimation;
class migration_overlay_fm_c;

class wg_device_tile_c : public QWidget {
    Q_OBJECT

public:
    static constexpr int tile_height = 74;

    /// `font_source` lends the name its font; the overlay is asked on every click.
    wg_device_tile_c(migration_overlay_fm_c *overlay, u16 type, QWidget *font_source, QWidget *parent = nullptr);
    ~wg_device_tile_c() override;

    u16 type() const { return m_type; }
    bool is_selected() const { return m_selected; }
    QString name() const { return m_name; }
    const QPixmap &image() const { return m_image; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *make_animation(void (wg_device_tile_c::*store)(const QVariant &));
    void set_text_color(const QVariant &value);
    void set_glow(const QVariant &value);
    void set_image_rect(const QVariant &value);
    void set_border_color(const QVariant &value);
    void repaint_visible();

    migration_overlay_fm_c *m_overlay;
    u16 m_type;
    QWidget *m_font_source;
    bool m_selected = true;
    QPixmap m_image;
    QString m_name;
    QRectF m_image_rect{16, 5, 60, 60};
    QColor m_text_color{255, 255, 255, 204};
    QColor m_border_color{117, 56, 255, 255};
    double m_glow = 1.0;
    QVariantAnimation *m_text_animation = nullptr;
    QVariantAnimation *m_glow_animation = nullptr;
    QVariantAnimation *m_image_animation = nullptr;
    QVariantAnimation *m_border_animation = nullptr;
};
