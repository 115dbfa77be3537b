// The solid colour panel's colour: taken as hue, saturation and value, shown in the RGB and hex
// entries, and told to the owner.
#include "quickdeck/colors/solid_color_panel.h"

#include "quickdeck/colors/saved_color.h"
#include "quickdeck/colors/saved_color_store.h"
#include "widgets/display/zorvik_hex_spinbox.h"

#include <QSpinBox>
#include <QStackedWidget>

namespace {
bool same_light(const QColor &a, int brightness_a, const saved_color_c *b)
{
    return a.toRgb().rgb() == b->color().toRgb().rgb() && brightness_a == b->brightness();
}
} // namespace

void solid_color_panel_c::take_hsv(const QColor &color)
{
    const QColor hsv = color.toHsv();
    m_hue = qMax(0.0, hsv.hsvHueF()); // grey shades have no hue
    m_saturation = hsv.hsvSaturationF();
    m_value = hsv.valueF();
}

void solid_color_panel_c::show_rgb_entries()
{
    const QSignalBlocker hex(sb_color_hex), r(sb_r), g(sb_g), b(sb_b);
    sb_color_hex->setValue(int(m_current.rgb() & 0xFFFFFF));
    sb_r->setValue(m_current.red());
    sb_g->setValue(m_current.green());
    sb_b->setValue(m_current.blue());
}

void solid_color_panel_c::repaint_controls()
{
    wg_canvas->update();
    wg_hue_slider->update();
    wg_brightness_slider->update();
    wg_color_widget->update();
}

void solid_color_panel_c::set_color(const QColor &color)
{
    m_current = color.toRgb();
    m_current.setAlpha(255);
    take_hsv(m_current);
    m_brightness = color.alpha();
    show_rgb_entries();
    repaint_controls();
}

void solid_color_panel_c::emit_color()
{
    // The owner gets the 8-bit colour that the entries show.
    QColor picked = QColor::fromRgb(QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value)).rgb());
    picked.setAlpha(m_brightness);
    if (m_owner)
        m_owner->color_changed(picked);
    wg_color_widget->update();
    for (auto *swatch : m_saved->swatches()) {
        if (!swatch->selected())
            continue;
        if (!same_light(picked, m_brightness, swatch)) {
            swatch->set_selected(false);
            swatch->show_unselected();
            wg_saved_colors_content->update();
        }
        break;
    }
}

void solid_color_panel_c::on_cb_value_type_currentIndexChanged(int index)
{
    tabWidget->setCurrentWidget(index == 0 ? wg_hex : wg_rgb);
}

void solid_color_panel_c::rgb_entry(int channel, int value)
{
    const int now[] = {m_current.red(), m_current.green(), m_current.blue()};
    if (value == now[channel])
        return;
    if (channel == 0)
        m_current.setRed(value);
    else if (channel == 1)
        m_current.setGreen(value);
    else
        m_current.setBlue(value);
    take_hsv(m_current);
    show_rgb_entries();
    repaint_controls();
    emit_color();
}

void solid_color_panel_c::on_sb_r_valueChanged(int value)
{
    rgb_entry(0, value);
}

void solid_color_panel_c::on_sb_g_valueChanged(int value)
{
    rgb_entry(1, value);
}

void solid_color_panel_c::on_sb_b_valueChanged(int value)
{
    rgb_entry(2, value);
}

void solid_color_panel_c::on_sb_color_hex_valueChanged(int value)
{
    if (QRgb(value) == (m_current.rgb() & 0xFFFFFF))
        return;
    m_current = QColor(QRgb(value) | 0xFF000000u);
    take_hsv(m_current);
    show_rgb_entries();
    repaint_controls();
    emit_color();
}
