#include "quickdeck/colors/solid_color_panel.h"

#include "quickdeck/colors/saved_color.h"
#include "quickdeck/colors/solid_color_list_panel.h"
#include "quickdeck/editors/editor_frame.h"
#include "shared/kernel_access.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/display/zorvik_hex_spinbox.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/lists/zorvik_combobox.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QVariantAnimation>

namespace {
constexpr int canvas_margin = 10;
constexpr int bar_margin = 10;
constexpr int handle_ms = 200;
constexpr double outline_normal = 2, outline_hover = 3;
constexpr double canvas_radius_normal = 7, canvas_radius_pressed = 11;
constexpr int swatches_per_row = 7;
constexpr int swatch_first = 16, swatch_step_x = 34, swatch_step_y = 36;
constexpr int add_size = 24;
constexpr int fade_band = 32;
constexpr int menu_offset = 16;
constexpr u32 text_saved_colors = 97, text_reset = 98, text_duplicate = 83, text_delete = 62;
constexpr u32 text_hue_tip = 1094, text_brightness_tip = 1095, text_add_tip = 1096;
const QColor field_text_dim(255, 255, 255, 153);
const QColor preview_outline(255, 255, 255, 25);
const QColor band_color(29, 34, 42);
const QString font_role = QStringLiteral("KELVANE Light");
const QString field_style = QStringLiteral("background: rgba(18, 21, 26, 255); border: none; border-radius: 2px;"
                                           "color: rgb(255, 255, 255); padding-right: 6px;");
const QString dim_label_style = QStringLiteral("color: rgba(255, 255, 255, 153);");

QPointF swatch_place(qsizetype i)
{
    return {double(swatch_first + swatch_step_x * (i % swatches_per_row)),
            double(swatch_first + swatch_step_y * (i / swatches_per_row))};
}

bool same_light(const QColor &a, int brightness_a, const saved_color_c *b)
{
    return a.toRgb().rgb() == b->color().toRgb().rgb() && brightness_a == b->brightness();
}

QSpinBox *make_channel_box(const QString &name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, 255);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // A typed value counts when it is committed, not at every digit.
    box->setKeyboardTracking(false);
    box->setFixedHeight(28);
    box->setStyleSheet(field_style);
    return box;
}
} // namespace

solid_color_panel_c::solid_color_panel_c(solid_color_panel_owner_i *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("solid_color_panel_c"));
    setup_form();
    for (QWidget *watched : {wg_canvas, wg_hue_slider, wg_brightness_slider, wg_saved_colors_content}) {
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    scrollArea->installEventFilter(this);
    wg_color_widget->installEventFilter(this);
    set_color(QColor(84, 51, 255));

    m_menu = new zorvik_context_menu_c(QStringLiteral("Color menu"), this);
    m_saved = std::make_unique<saved_color_store_c>(wg_saved_colors_content, [this] {
        layout_swatches();
        wg_saved_colors_content->update();
    });
    layout_swatches();
    for (QWidget *text : std::initializer_list<QWidget *>{
             cb_value_type, cb_value_type->view(), lb_hashtag, sb_color_hex,
             findChild<QLabel *>(QStringLiteral("lb_r")), findChild<QLabel *>(QStringLiteral("lb_g")),
             findChild<QLabel *>(QStringLiteral("lb_b")), sb_r, sb_g, sb_b, lb_saved_colors, m_menu})
        add_text_item(text, font_role, 14, 0.05);
    m_save_timer.setSingleShot(true);
    m_save_timer.setInterval(save_delay_ms);
    connect(&m_save_timer, &QTimer::timeout, this, &solid_color_panel_c::save_colors_timer_triggered);

    connect(cb_value_type, &QComboBox::currentIndexChanged, this,
            &solid_color_panel_c::on_cb_value_type_currentIndexChanged);
    connect(sb_r, &QSpinBox::valueChanged, this, &solid_color_panel_c::on_sb_r_valueChanged);
    connect(sb_g, &QSpinBox::valueChanged, this, &solid_color_panel_c::on_sb_g_valueChanged);
    connect(sb_b, &QSpinBox::valueChanged, this, &solid_color_panel_c::on_sb_b_valueChanged);
    connect(sb_color_hex, &QSpinBox::valueChanged, this, &solid_color_panel_c::on_sb_color_hex_valueChanged);
    connect(btn_add_color, &QPushButton::clicked, this, &solid_color_panel_c::on_btn_add_color_clicked);
    connect(scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, wg_saved_colors_content,
            qOverload<>(&QWidget::update));
    cb_value_type->setCurrentIndex(1);
    tabWidget->setCurrentWidget(wg_rgb);
    attach_to_kernel();
}

solid_color_panel_c::~solid_color_panel_c()
{
    // A change made just before the panel closes is kept.
    if (m_save_timer.isActive()) {
        m_save_timer.stop();
        m_saved->save_saved_colors();
    }
    for (QWidget *watched : {wg_canvas, wg_hue_slider, wg_brightness_slider, wg_saved_colors_content,
                             static_cast<QWidget *>(scrollArea), wg_color_widget})
        watched->removeEventFilter(this);
}

void solid_color_panel_c::setup_form()
{
    setStyleSheet(QStringLiteral("#solid_color_panel_c{background: transparent;}"));
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    wg_content = new QWidget(this);
    wg_content->setObjectName(QStringLiteral("wg_content"));
    outer->addWidget(wg_content, 0, 0);
    auto *grid = new QGridLayout(wg_content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    wg_canvas = new QWidget(wg_content);
    wg_canvas->setObjectName(QStringLiteral("wg_canvas"));
    wg_canvas->setFixedHeight(160);
    grid->addWidget(wg_canvas, 0, 0);
    grid->addWidget(build_properties(), 1, 0);
    auto *header = new QWidget(wg_content);
    header->setObjectName(QStringLiteral("wg_saved_colors"));
    header->setFixedHeight(30);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(
        QStringLiteral("#wg_saved_colors{border-bottom: 1px solid rgba(255, 255, 255, 13); background: transparent;}"));
    auto *header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(16, 0, 16, 0);
    lb_saved_colors = new QLabel(QStringLiteral("SAVED COLORS:"), header);
    lb_saved_colors->setObjectName(QStringLiteral("lb_saved_colors"));
    lb_saved_colors->setStyleSheet(dim_label_style);
    header_row->addWidget(lb_saved_colors);
    grid->addWidget(header, 2, 0);
    grid->addWidget(build_saved_colors(), 3, 0);
    grid->setRowStretch(3, 1);
}

QWidget *solid_color_panel_c::build_properties()
{
    auto *properties = new QWidget(wg_content);
    properties->setObjectName(QStringLiteral("wg_properties"));
    properties->setFixedHeight(136);
    auto *rows = new QGridLayout(properties);
    rows->setContentsMargins(16, 17, 16, 18);
    rows->setSpacing(0);

    auto *sliders = new QWidget(properties);
    sliders->setObjectName(QStringLiteral("wg_color_sliders"));
    sliders->setFixedHeight(48);
    auto *slider_grid = new QGridLayout(sliders);
    slider_grid->setContentsMargins(0, 0, 0, 0);
    slider_grid->setSpacing(0);
    wg_color_widget = new QWidget(sliders);
    wg_color_widget->setObjectName(QStringLiteral("wg_color_widget"));
    wg_color_widget->setFixedSize(48, 48);
    wg_hue_slider = new QWidget(sliders);
    wg_hue_slider->setObjectName(QStringLiteral("wg_hue_slider"));
    wg_hue_slider->setMaximumHeight(24);
    wg_brightness_slider = new QWidget(sliders);
    wg_brightness_slider->setObjectName(QStringLiteral("wg_brightness_slider"));
    wg_brightness_slider->setMaximumHeight(24);
    slider_grid->addWidget(wg_color_widget, 0, 0, 2, 1);
    slider_grid->addWidget(wg_hue_slider, 0, 1);
    slider_grid->addWidget(wg_brightness_slider, 1, 1);
    rows->addWidget(sliders, 0, 0);
    rows->setRowStretch(1, 1);

    auto *values = new QWidget(properties);
    values->setObjectName(QStringLiteral("wg_color_values"));
    values->setFixedHeight(28);
    auto *value_row = new QHBoxLayout(values);
    value_row->setContentsMargins(0, 0, 0, 0);
    value_row->setSpacing(8);
    cb_value_type = new zorvik_combobox_c(values);
    cb_value_type->setObjectName(QStringLiteral("cb_value_type"));
    cb_value_type->setFixedSize(68, 28);
    cb_value_type->addItems({QStringLiteral("HEX"), QStringLiteral("RGB")});
    cb_value_type->set_dropdown_icon(QPixmap(QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-down.png")));
    cb_value_type->set_on_color(QColor(255, 255, 255, 0));
    cb_value_type->set_off_color(QColor(255, 255, 255, 13));
    cb_value_type->set_padding_left(6);
    value_row->addWidget(cb_value_type);

    tabWidget = new QTabWidget(values);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->tabBar()->setFixedHeight(0);
    tabWidget->setStyleSheet(QStringLiteral("QTabWidget::pane{border: none; background: transparent;}"));
    wg_hex = new QWidget;
    wg_hex->setObjectName(QStringLiteral("wg_hex"));
    lb_hashtag = new QLabel(QStringLiteral("#"), wg_hex);
    lb_hashtag->setObjectName(QStringLiteral("lb_hashtag"));
    lb_hashtag->setGeometry(0, 0, 16, 28);
    lb_hashtag->setStyleSheet(dim_label_style);
    sb_color_hex = new zorvik_hex_spinbox_c(wg_hex);
    sb_color_hex->setObjectName(QStringLiteral("sb_color_hex"));
    sb_color_hex->setButtonSymbols(QAbstractSpinBox::NoButtons);
    sb_color_hex->setKeyboardTracking(false);
    sb_color_hex->setStyleSheet(field_style);
    sb_color_hex->setGeometry(16, 0, 120, 28);
    wg_rgb = new QWidget;
    wg_rgb->setObjectName(QStringLiteral("wg_rgb"));
    auto *rgb_row = new QHBoxLayout(wg_rgb);
    rgb_row->setContentsMargins(0, 0, 0, 0);
    rgb_row->setSpacing(6);
    QSpinBox **boxes[] = {&sb_r, &sb_g, &sb_b};
    const char *channels[] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i) {
        auto *field = new QWidget(wg_rgb);
        field->setObjectName(QStringLiteral("wg_%1_field").arg(QLatin1String(channels[i])));
        auto *field_row = new QHBoxLayout(field);
        field_row->setContentsMargins(0, 0, 0, 0);
        field_row->setSpacing(0);
        auto *label = new QLabel(QString(QLatin1String(channels[i])).toUpper(), field);
        label->setObjectName(QStringLiteral("lb_%1").arg(QLatin1String(channels[i])));
        label->setFixedSize(16, 28);
        label->setStyleSheet(dim_label_style);
        *boxes[i] = make_channel_box(QStringLiteral("sb_%1").arg(QLatin1String(channels[i])), field);
        field_row->addWidget(label);
        field_row->addWidget(*boxes[i]);
        rgb_row->addWidget(field);
    }
    tabWidget->addTab(wg_hex, QStringLiteral("HEX"));
    tabWidget->addTab(wg_rgb, QStringLiteral("RGB"));
    value_row->addWidget(tabWidget, 1);
    rows->addWidget(values, 2, 0);
    return properties;
}

QWidget *solid_color_panel_c::build_saved_colors()
{
    auto *holder = new QWidget(wg_content);
    holder->setObjectName(QStringLiteral("wg_scrollArea"));
    holder->setMinimumHeight(126);
    auto *holder_grid = new QGridLayout(holder);
    holder_grid->setContentsMargins(0, 14, 0, 0);
    holder_grid->setSpacing(0);
    QWidget *contents = nullptr;
    scrollArea = make_editor_scroll_area(holder, contents);
    contents->setFixedWidth(304);
    auto *contents_grid = new QGridLayout(contents);
    contents_grid->setContentsMargins(16, 0, 16, 0);
    contents_grid->setSpacing(0);
    wg_saved_colors_content = new QWidget(contents);
    wg_saved_colors_content->setObjectName(QStringLiteral("wg_saved_colors_content"));
    contents_grid->addWidget(wg_saved_colors_content, 0, 0, Qt::AlignTop);
    btn_add_color = new zorvik_fade_button_c(wg_saved_colors_content);
    btn_add_color->setObjectName(QStringLiteral("btn_add_color"));
    btn_add_color->resize(add_size, add_size);
    set_add_swatch_pictures(btn_add_color);
    holder_grid->addWidget(scrollArea, 0, 0);
    return holder;
}

void solid_color_panel_c::retranslate(u16)
{
    lb_saved_colors->setText(get_translated_text(text_saved_colors) + QLatin1Char(':'));
    wg_hue_slider->setToolTip(get_translated_text(text_hue_tip));
    wg_brightness_slider->setToolTip(get_translated_text(text_brightness_tip));
    btn_add_color->setToolTip(get_translated_text(text_add_tip));
    wg_color_widget->setToolTip(get_translated_text(text_add_tip));
}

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

void solid_color_panel_c::changed_saved_list()
{
    m_save_timer.start();
    wg_saved_colors_content->update();
}

void solid_color_panel_c::on_btn_add_color_clicked()
{
    m_saved->append(QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value)), m_brightness);
    layout_swatches();
    changed_saved_list();
}

int solid_color_panel_c::action_index() const
{
    auto *action = qobject_cast<QAction *>(sender());
    bool ok = false;
    const int i = action ? action->property("ColorIndex").toInt(&ok) : -1;
    return ok && i >= 0 && i < m_saved->size() ? i : -1;
}

void solid_color_panel_c::reset_color_clicked()
{
    const int i = action_index();
    const QList<QColor> &palette = default_saved_palette();
    if (i < 0 || i >= palette.size())
        return;
    m_saved->at(i)->set_color(palette[i]);
    m_saved->at(i)->set_ring_color(palette[i]);
    changed_saved_list();
}

void solid_color_panel_c::duplicate_color_clicked()
{
    const int i = action_index();
    if (i < 0)
        return;
    m_saved->append(m_saved->at(i)->color(), m_saved->at(i)->brightness());
    layout_swatches();
    changed_saved_list();
}

void solid_color_panel_c::delete_color_clicked()
{
    const int i = action_index();
    if (i < palette_places)
        return;
    m_saved->remove(i);
    layout_swatches();
    changed_saved_list();
}

void solid_color_panel_c::save_colors_timer_triggered()
{
    m_saved->save_saved_colors();
}

void solid_color_panel_c::open_context_menu(int i)
{
    if (i < 0 || i >= m_saved->size())
        return;
    m_menu->clear();
    auto add = [&](const char *name, u32 text, const char *picture, void (solid_color_panel_c::*slot)()) {
        QAction *action = m_menu->addAction(QIcon(QString::fromLatin1(picture)), get_translated_text(text));
        action->setObjectName(QLatin1String(name));
        action->setProperty("ColorIndex", i);
        connect(action, &QAction::triggered, this, slot);
    };
    if (i < palette_places) {
        add("reset", text_reset, ":/resource/graphic/icons/edit.png", &solid_color_panel_c::reset_color_clicked);
        add("duplicate", text_duplicate, ":/resource/graphic/icons/Duplicate.png",
            &solid_color_panel_c::duplicate_color_clicked);
    } else {
        add("duplicate", text_duplicate, ":/resource/graphic/icons/Duplicate.png",
            &solid_color_panel_c::duplicate_color_clicked);
        add("delete", text_delete, ":/resource/graphic/icons/trash.png", &solid_color_panel_c::delete_color_clicked);
    }
    const QPoint centre = m_saved->at(i)->center();
    const QPoint at = scrollArea->mapToGlobal(QPoint(0, 0)) +
                      QPoint(centre.x() + menu_offset, centre.y() - scrollArea->verticalScrollBar()->value());
    // Not a nested event loop: the menu is the panel's child and goes with it, should the panel
    // be closed while the menu is open.
    m_menu->popup(at);
}

void solid_color_panel_c::layout_swatches()
{
    const qsizetype n = m_saved->size();
    const qsizetype rows = (n + 1 + swatches_per_row - 1) / swatches_per_row;
    const int height = int(swatch_step_y * rows - 4);
    wg_saved_colors_content->setMinimumHeight(height);
    if (QWidget *contents = scrollArea->widget())
        contents->setMinimumHeight(height);
    for (qsizetype i = 0; i < n; ++i)
        m_saved->at(i)->set_center(int(swatch_place(i).x()), int(swatch_place(i).y()));
    btn_add_color->move((swatch_place(n) - QPointF(add_size / 2.0, add_size / 2.0)).toPoint());
    wg_saved_colors_content->update();
}

QRectF solid_color_panel_c::canvas_inner() const
{
    return QRectF(wg_canvas->rect()).adjusted(canvas_margin, canvas_margin, -canvas_margin, -canvas_margin);
}

QRectF solid_color_panel_c::track(QWidget *bar) const
{
    return {double(bar_margin), bar->height() / 4.0, double(bar->width() - 2 * bar_margin), bar->height() / 2.0};
}

QWidget *solid_color_panel_c::widget_of(control which) const
{
    return which == control::canvas ? wg_canvas : which == control::hue ? wg_hue_slider : wg_brightness_slider;
}

solid_color_panel_c::handle_state &solid_color_panel_c::state_of(control which)
{
    return which == control::canvas ? m_canvas : which == control::hue ? m_hue_handle : m_brightness_handle;
}

QRectF solid_color_panel_c::handle_rect(control which) const
{
    QPointF centre;
    double radius = 0;
    if (which == control::canvas) {
        const QRectF inner = canvas_inner();
        centre = {canvas_margin + inner.width() * m_saturation, canvas_margin + inner.height() * (1 - m_value)};
        radius = m_canvas.radius;
    } else {
        QWidget *bar = widget_of(which);
        const QRectF t = track(bar);
        const double x =
            which == control::hue ? bar_margin + t.width() * m_hue : bar_margin + m_brightness * (t.width() / 255.0);
        centre = {x, bar->height() / 2.0};
        radius = which == control::hue ? m_hue_handle.radius : m_brightness_handle.radius;
    }
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

void solid_color_panel_c::pick(control which, const QPointF &at)
{
    if (which == control::canvas) {
        const QRectF inner = canvas_inner();
        auto fraction = [](double offset, double span) {
            const double clipped = qMin(span, offset);
            return clipped < 1 || span <= 0 ? 0.0 : qBound(0.0, clipped / span, 1.0);
        };
        m_saturation = fraction(at.x() - canvas_margin, inner.width());
        m_value = 1 - fraction(at.y() - canvas_margin, inner.height());
    } else {
        const QRectF t = track(widget_of(which));
        const double x = qBound(t.left(), at.x(), t.right());
        const double along = t.width() > 0 ? (x - bar_margin) / t.width() : 0;
        if (which == control::brightness) {
            m_brightness = int(along * 255);
            wg_brightness_slider->update();
            emit_color();
            return;
        }
        m_hue = int(along * 360) / 360.0;
    }
    m_current = QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value)).toRgb();
    show_rgb_entries();
    repaint_controls();
    emit_color();
}

void solid_color_panel_c::animate_handle(control which, double handle_state::*member, double from, double to)
{
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(handle_ms);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QWidget *target = widget_of(which);
    handle_state &state = state_of(which);
    connect(animation, &QVariantAnimation::valueChanged, this, [&state, member, target](const QVariant &value) {
        state.*member = value.toDouble();
        target->update();
    });
    state.*member = from;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool solid_color_panel_c::handle_event(control which, QEvent *event)
{
    handle_state &state = state_of(which);
    QWidget *target = widget_of(which);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        state.dragging = true;
        pick(which, mouse->position());
        if (which == control::canvas) {
            animate_handle(which, &handle_state::outline, outline_hover, outline_normal);
            animate_handle(which, &handle_state::radius, canvas_radius_normal, canvas_radius_pressed);
        } else if (state.hovered) {
            animate_handle(which, &handle_state::outline, outline_hover, outline_normal);
        }
        state.hovered = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        state.dragging = false;
        if (state.hovered && target->rect().contains(mouse->position().toPoint())) {
            animate_handle(which, &handle_state::outline, outline_normal, outline_hover);
            if (which == control::canvas)
                animate_handle(which, &handle_state::radius, canvas_radius_pressed, canvas_radius_normal);
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (state.dragging) {
            pick(which, mouse->position());
            return true;
        }
        const bool inside = handle_rect(which).contains(mouse->position());
        if (inside && !state.hovered) {
            state.hovered = true;
            animate_handle(which, &handle_state::outline, outline_normal, outline_hover);
        } else if (!inside && state.hovered) {
            state.hovered = false;
            animate_handle(which, &handle_state::outline, outline_hover, outline_normal);
        }
        return false;
    }
    case QEvent::Paint:
        if (which == control::canvas)
            paint_canvas();
        else
            paint_bar(which);
        return true;
    default:
        return false;
    }
}

void solid_color_panel_c::paint_canvas()
{
    QPainter painter(wg_canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = canvas_inner();
    QLinearGradient colours(QPointF(canvas_margin, inner.height()), QPointF(inner.width(), inner.height() / 2));
    colours.setColorAt(0, QColor::fromHsvF(float(m_hue), 0, 1));
    colours.setColorAt(1, QColor::fromHsvF(float(m_hue), 1, 1));
    painter.fillRect(wg_canvas->rect(), colours);
    QLinearGradient shade(QPointF(inner.width() / 2, inner.height()), QPointF(inner.width() / 2, canvas_margin));
    shade.setColorAt(0, QColor(0, 0, 0, 255));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(wg_canvas->rect(), shade);
    const QRectF handle = handle_rect(control::canvas);
    painter.setPen(QPen(Qt::white, m_canvas.outline));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(handle);
}

void solid_color_panel_c::paint_bar(control which)
{
    QWidget *bar = widget_of(which);
    QPainter painter(bar);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(2, bar->height() / 4.0, bar->width() - 4, bar->height() / 2.0);
    QLinearGradient fill(QPointF(bar_margin, shape.height() / 2), QPointF(shape.width() - bar_margin, shape.height()));
    if (which == control::hue) {
        for (int i = 0; i < 360; ++i)
            fill.setColorAt(i / 360.0, QColor::fromHsv(i, 255, 255));
    } else {
        fill.setColorAt(0, Qt::black);
        fill.setColorAt(1, QColor::fromHsvF(float(m_hue), 1, 1));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    const handle_state &state = which == control::hue ? m_hue_handle : m_brightness_handle;
    painter.setPen(QPen(Qt::white, state.outline));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(handle_rect(which));
}

void solid_color_panel_c::paint_preview()
{
    QPainter painter(wg_color_widget);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame = QRectF(wg_color_widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(preview_outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 4, 4);
    QColor fill = m_current;
    fill.setAlpha(m_brightness);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    const QRectF inside = QRectF(wg_color_widget->rect()).adjusted(4, 4, -4, -4);
    painter.drawRoundedRect(inside, 2, 2);
    bool any_selected = false;
    for (const auto *swatch : m_saved->swatches())
        any_selected = any_selected || swatch->selected();
    paint_mark(painter, inside,
               any_selected ? check_mark_picture : QStringLiteral(":/icons/resource/graphic/icons/Add-Swatch-Btn.png"),
               m_current);
}

void solid_color_panel_c::paint_swatch_area()
{
    QPainter painter(wg_saved_colors_content);
    m_saved->paint(painter);
    QScrollBar *bar = scrollArea->verticalScrollBar();
    if (!bar->isVisible())
        return;
    // Bands that say more colours lie above or below the visible part.
    const int top = bar->value() - wg_saved_colors_content->y();
    const int bottom = top + scrollArea->viewport()->height();
    const int width = wg_saved_colors_content->width();
    QColor clear = band_color;
    clear.setAlpha(0);
    if (bar->value() > bar->minimum()) {
        QLinearGradient band(0, top, 0, top + fade_band);
        band.setColorAt(0, band_color);
        band.setColorAt(1, clear);
        painter.fillRect(QRect(0, top, width, fade_band), band);
    }
    if (bar->value() < bar->maximum()) {
        QLinearGradient band(0, bottom, 0, bottom - fade_band);
        band.setColorAt(0, band_color);
        band.setColorAt(1, clear);
        painter.fillRect(QRect(0, bottom - fade_band, width, fade_band), band);
    }
}

void solid_color_panel_c::press_preview()
{
    saved_color_c *selected = nullptr;
    for (auto *swatch : m_saved->swatches())
        if (swatch->selected()) {
            selected = swatch;
            break;
        }
    const QColor picked = QColor::fromHsvF(float(m_hue), float(m_saturation), float(m_value));
    if (selected) {
        selected->set_color(picked);
        selected->set_brightness(m_brightness);
        selected->show_selected();
    } else {
        m_saved->append(picked, m_brightness);
        layout_swatches();
    }
    changed_saved_list();
}

void solid_color_panel_c::press_swatch(const QPoint &at)
{
    const int hit = m_saved->index_at(at);
    if (hit < 0) {
        for (auto *swatch : m_saved->swatches())
            if (swatch->selected()) {
                swatch->set_selected(false);
                swatch->show_unselected();
            }
        wg_saved_colors_content->update();
        wg_color_widget->update();
        return;
    }
    saved_color_c *chosen = m_saved->at(hit);
    if (chosen->selected()) {
        chosen->set_selected(false);
        chosen->show_unselected();
    } else {
        set_color(chosen->rgb_with_brightness());
        chosen->set_selected(true);
        chosen->show_selected();
        emit_color();
    }
    for (auto *swatch : m_saved->swatches())
        if (swatch != chosen && swatch->selected()) {
            swatch->set_selected(false);
            swatch->show_unselected();
        }
    wg_saved_colors_content->update();
    wg_color_widget->update();
}

bool solid_color_panel_c::swatch_area_event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        paint_swatch_area();
        return true;
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        for (auto *swatch : m_saved->swatches()) {
            const bool inside = swatch->hit_rect().contains(at);
            if (inside && !swatch->hovered()) {
                swatch->set_hovered(true);
                if (!swatch->selected())
                    swatch->hover_in();
            } else if (!inside && swatch->hovered()) {
                swatch->set_hovered(false);
                if (!swatch->selected())
                    swatch->hover_out();
            }
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        press_swatch(mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::RightButton)
            return false;
        open_context_menu(m_saved->index_at(mouse->position().toPoint()));
        return true;
    }
    default:
        return false;
    }
}

bool solid_color_panel_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == wg_canvas)
        return handle_event(control::canvas, event);
    if (watched == wg_hue_slider)
        return handle_event(control::hue, event);
    if (watched == wg_brightness_slider)
        return handle_event(control::brightness, event);
    if (watched == wg_saved_colors_content && m_saved)
        return swatch_area_event(event);
    if (watched == wg_color_widget) {
        if (event->type() == QEvent::Paint && m_saved) {
            paint_preview();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            press_preview();
            return true;
        }
    }
    if (watched == scrollArea && event->type() == QEvent::Resize)
        wg_saved_colors_content->update();
    return QWidget::eventFilter(watched, event);
}
