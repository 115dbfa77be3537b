// The trigger cards, the recording options with their settings file, and the lock while a
// recording runs.
#include "macros/editor/macro_recording_fm.h"
#include "macros/page/macro_mgr_fm.h"
#include "macros/page/recording_options_file.h"
#include "macros/page/trigger_mode.h"
#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/display/elide_label.h"
#include "widgets/toggles/zorvik_switch_box.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVariantAnimation>

namespace {

/// HID usage of Escape: recording clicks needs a key to stop.
constexpr u8 usage_escape = 0x29;

struct card_row {
    u32 text;
    const char *caption;
    u16 value;
    const char *icon;
};
constexpr card_row cards[] = {
    {173, "ON PRESS", 0, ":/icons/resource/graphic/arrows/arrow-dotted-down.png"},
    {174, "WHILE HOLDING", 1, ":/icons/resource/graphic/icons/functions/key-os-reboot.png"},
    {175, "TOGGLE", 2, "://resource/graphic/icons/macro/macro-toggle.png"},
};

} // namespace

// The trigger cards.

void macro_mgr_fm_c::create_trigger_modes()
{
    for (const card_row &row : cards) {
        auto *card = new trigger_mode_c(wg_trigger_mode);
        card->text = QLatin1String(row.caption);
        card->value = row.value;
        card->icon_path = QLatin1String(row.icon);
        m_trigger_modes.append(card);
    }
    m_trigger_modes.first()->selected = true;
    m_trigger_modes.first()->start_select_animation();
}

void macro_mgr_fm_c::layout_trigger_modes()
{
    const int w = wg_trigger_mode->width();
    for (int k = 0; k < m_trigger_modes.size(); ++k)
        m_trigger_modes[k]->rect = QRectF(20, 20 + 88 * k, w - 40, 80);
    wg_trigger_mode->update();
}

u16 macro_mgr_fm_c::selected_trigger_mode() const
{
    for (const trigger_mode_c *card : m_trigger_modes)
        if (card->selected)
            return card->value;
    return 0;
}

void macro_mgr_fm_c::select_trigger_mode(u16 value)
{
    for (trigger_mode_c *card : std::as_const(m_trigger_modes)) {
        if (card->value == value) {
            card->selected = true;
            card->start_select_animation();
        } else if (card->selected) {
            card->selected = false;
            if (card->hovered)
                run_value_animation(card->shade_animation, card->shade, card->normal_shade);
            else
                card->start_deselect_animation();
        }
    }
}

void macro_mgr_fm_c::click_trigger_mode(QPointF position)
{
    for (trigger_mode_c *card : std::as_const(m_trigger_modes))
        if (card->rect.contains(position)) {
            select_trigger_mode(card->value);
            return;
        }
}

void macro_mgr_fm_c::hover_trigger_modes(QPointF position)
{
    for (trigger_mode_c *card : std::as_const(m_trigger_modes)) {
        const bool inside = card->rect.contains(position);
        if (inside == card->hovered)
            continue;
        card->hovered = inside;
        run_value_animation(card->shade_animation, card->shade, inside ? card->normal_shade : card->idle_shade);
    }
}

void macro_mgr_fm_c::paint_trigger_modes()
{
    QPainter painter(wg_trigger_mode);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    for (const trigger_mode_c *card : std::as_const(m_trigger_modes)) {
        const QRectF r = card->rect;
        if (r.width() <= 0)
            continue;
        painter.save();
        painter.setPen(Qt::NoPen);
        QPainterPath path;
        path.addRoundedRect(r, 4.0, 4.0);
        painter.setClipPath(path);
        QLinearGradient band(r.topLeft(), r.topRight());
        band.setColorAt(0.0, QColor(1, 11, 24, 128));
        band.setColorAt(0.5, QColor(32, 39, 49, 0));
        band.setColorAt(1.0, QColor(32, 39, 49, 0));
        painter.fillPath(path, band);
        for (int alpha : {102, int(card->shade * 255)}) {
            QRadialGradient vignette(r.center(), r.width() * 0.6974);
            vignette.setColorAt(0.0, QColor(0, 0, 0, 0));
            vignette.setColorAt(1.0, QColor(0, 0, 0, alpha));
            painter.fillPath(path, vignette);
        }
        painter.setClipping(false);
        const QPixmap icon = kit::picture(card->icon_path);
        if (!icon.isNull())
            painter.drawPixmap(
                QPoint(int(r.x() + (r.width() - kit::shown_size(icon).width()) * 0.5), int(r.y() + r.height() * 0.2)),
                icon);
        if (card->selected) {
            painter.setPen(QPen(QBrush(card->border_color), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRect(int(r.x() - 3), int(r.y() - 3), int(r.width() + 6), int(r.height() + 6)), 5.0,
                                    5.0);
        }
        if (m_font_carrier)
            painter.setFont(m_font_carrier->font());
        painter.setPen(QColor(255, 255, 255, 204));
        painter.drawText(QRect(int(r.x()), int(r.y() + r.height() * 0.6), int(r.width()), 16), Qt::AlignCenter,
                         card->text);
        painter.restore();
    }
}

void macro_mgr_fm_c::show_macro_options(macro_i *macro)
{
    select_trigger_mode(macro->trigger_mode());
    // Saving writes the repeat count that the page shows.
    const int repeats = macro->repeat_count();
    switch_repeat_macro->set_checked_immediately(repeats > 1);
    lb_repeat_macro->setEnabled(repeats > 1);
    sb_repeat_macro->setEnabled(repeats > 1);
    sb_repeat_macro->setValue(std::max(repeats, 1));
}

// The recording options.

void macro_mgr_fm_c::read_recording_options()
{
    const std::optional<recording_options_file> read = ::read_recording_options(recording_options_path());
    if (!read)
        return;
    // The setters emit nothing: the linked widgets follow here.
    const std::pair<zorvik_switch_box_c *, bool> switches[] = {
        {switch_kb_event, read->keyboard_events},  {switch_mouse_clicks, read->mouse_clicks},
        {switch_wheel_scroll, read->wheel_scroll}, {switch_record_delays, read->record_delays},
        {switch_shortcut, read->shortcut_enabled}, {switch_custom_delays, read->custom_delays},
        {switch_fixed_delays, read->fixed_delays},
    };
    for (auto [box, on] : switches)
        box->set_checked(on);
    lb_kb_events->setEnabled(read->keyboard_events);
    lb_mouse_clicks->setEnabled(read->mouse_clicks);
    lb_mouse_sheel_scroll->setEnabled(read->wheel_scroll);
    lb_record_delays->setEnabled(read->record_delays);
    lb_shortcut_key->setEnabled(read->shortcut_enabled);
    lb_custom_delays->setEnabled(read->custom_delays);
    lb_fixed_delay->setEnabled(read->fixed_delays);
    m_saved_shortcut = read->shortcut;
    sb_delay->setValue(read->delay_ms);
    wg_shortcut_editor->setEnabled(read->shortcut_enabled);
    apply_delay_enabling();
}

void macro_mgr_fm_c::apply_delay_enabling()
{
    const bool delays = switch_record_delays->is_checked();
    switch_custom_delays->setEnabled(delays);
    switch_fixed_delays->setEnabled(delays);
    sb_delay->setEnabled(delays && switch_fixed_delays->is_checked());
    btn_random_delay->setEnabled(delays && switch_custom_delays->is_checked());
}

void macro_mgr_fm_c::save_recording_options()
{
    recording_options_file options;
    options.keyboard_events = switch_kb_event->is_checked();
    options.mouse_clicks = switch_mouse_clicks->is_checked();
    options.wheel_scroll = switch_wheel_scroll->is_checked();
    options.record_delays = switch_record_delays->is_checked();
    options.shortcut_enabled = switch_shortcut->is_checked();
    options.shortcut = m_saved_shortcut;
    options.custom_delays = switch_custom_delays->is_checked();
    options.fixed_delays = switch_fixed_delays->is_checked();
    options.delay_ms = sb_delay->value();
    if (!write_recording_options(recording_options_path(), options))
        qDebug("The recording options could not be written");
}

void macro_mgr_fm_c::on_switch_custom_delays_checkedStatusChanged(bool onoff)
{
    if (!onoff)
        return;
    switch_fixed_delays->set_checked(false);
    lb_fixed_delay->setEnabled(false);
    sb_delay->setEnabled(false);
}

void macro_mgr_fm_c::on_switch_fixed_delays_checkedStatusChanged(bool onoff)
{
    if (onoff) {
        switch_custom_delays->set_checked(false);
        lb_custom_delays->setEnabled(false);
        btn_random_delay->setEnabled(false);
        // The fixed delay overwrites the delays only when it is switched on.
        if (m_recording_form)
            m_recording_form->set_all_delays(u32(sb_delay->value()));
    }
}

void macro_mgr_fm_c::on_sb_delay_editingFinished()
{
    if (m_recording_form && switch_fixed_delays->is_checked())
        m_recording_form->set_all_delays(u32(sb_delay->value()));
}

void macro_mgr_fm_c::on_btn_random_delay_clicked()
{
    if (m_recording_form)
        m_recording_form->randomize_delays();
}

void macro_mgr_fm_c::on_switch_record_delays_checkedStatusChanged(bool onoff)
{
    apply_delay_enabling();
    if (m_recording_form)
        m_recording_form->show_delays(onoff);
}

void macro_mgr_fm_c::on_switch_mouse_clicks_checkedStatusChanged(bool onoff)
{
    if (!onoff)
        return;
    switch_shortcut->set_checked_immediately(true);
    lb_shortcut_key->setEnabled(true);
    if (m_saved_shortcut.isEmpty()) {
        m_saved_shortcut = {usage_escape};
        wg_shortcut_editor->update();
    }
}

void macro_mgr_fm_c::on_tab_macro_pages_selectingTabChanged(int f_tab, ushort)
{
    QWidget *const pages[] = {tab_trigger, tab_options, tab_delays, tab_actions};
    tabWidget_edit->setCurrentWidget(f_tab >= 0 && f_tab < 4 ? pages[f_tab] : tab_trigger);
}

void macro_mgr_fm_c::set_editing_locked(bool locked)
{
    for (QWidget *widget : {wg_delay_content, wg_macro_repeat_content, wg_options, wg_shortcut, wg_trigger_mode,
                            static_cast<QWidget *>(btn_import), static_cast<QWidget *>(btn_export)})
        widget->setEnabled(!locked);
}

void macro_mgr_fm_c::lock_for_recording()
{
    remove_capture_hook();
    set_editing_locked(true);
}

void macro_mgr_fm_c::unlock_editing()
{
    set_editing_locked(false);
}

bool macro_mgr_fm_c::is_keyboard_events()
{
    return switch_kb_event->is_checked();
}

bool macro_mgr_fm_c::is_mouse_clicks()
{
    return switch_mouse_clicks->is_checked();
}

bool macro_mgr_fm_c::is_record_delays()
{
    return switch_record_delays->is_checked();
}

bool macro_mgr_fm_c::is_fixed_delays()
{
    return switch_fixed_delays->is_checked();
}

int macro_mgr_fm_c::fixed_delay()
{
    return sb_delay->value();
}

bool macro_mgr_fm_c::is_shortcut_enabled()
{
    return switch_shortcut->is_checked();
}

u16 macro_mgr_fm_c::repeat_count()
{
    return switch_repeat_macro->is_checked() ? u16(sb_repeat_macro->value()) : u16(1);
}

macro_recording_options macro_mgr_fm_c::recording_options()
{
    return {is_keyboard_events(),  is_mouse_clicks(), is_record_delays(),
            is_shortcut_enabled(), is_fixed_delays(), repeat_count()};
}
