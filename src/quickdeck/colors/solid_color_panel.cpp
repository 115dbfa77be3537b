// The solid colour panel's form: the picker, the RGB and hex entries and the saved colours' area.
#include "quickdeck/colors/solid_color_panel.h"

#include "shared/kernel_access.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/display/zorvik_hex_spinbox.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/lists/zorvik_combobox.h"
#include "widgets/overlays/overlay_kit.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>

namespace {
constexpr u32 text_saved_colors = 97;
constexpr u32 text_hue_tip = 1094, text_brightness_tip = 1095, text_add_tip = 1096;
const QString font_role = QStringLiteral("KELVANE Light");
const QString field_style = QStringLiteral("background: rgba(18, 21, 26, 255); border: none; border-radius: 2px;"
                                           "color: rgb(255, 255, 255); padding-right: 6px;");
const QString dim_label_style = QStringLiteral("color: rgba(255, 255, 255, 153);");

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

/// A channel's entry: its letter and its box.
QWidget *make_channel_field(QLatin1String channel, QWidget *parent, QSpinBox *&box)
{
    auto *field = new QWidget(parent);
    field->setObjectName(QStringLiteral("wg_%1_field").arg(channel));
    auto *field_row = new QHBoxLayout(field);
    field_row->setContentsMargins(0, 0, 0, 0);
    field_row->setSpacing(0);
    auto *label = new QLabel(QString(channel).toUpper(), field);
    label->setObjectName(QStringLiteral("lb_%1").arg(channel));
    label->setFixedSize(16, 28);
    label->setStyleSheet(dim_label_style);
    box = make_channel_box(QStringLiteral("sb_%1").arg(channel), field);
    field_row->addWidget(label);
    field_row->addWidget(box);
    return field;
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
    rows->addWidget(build_sliders(properties), 0, 0);
    rows->setRowStretch(1, 1);
    rows->addWidget(build_values(properties), 2, 0);
    return properties;
}

QWidget *solid_color_panel_c::build_sliders(QWidget *properties)
{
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
    return sliders;
}

QWidget *solid_color_panel_c::build_values(QWidget *properties)
{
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
    cb_value_type->set_dropdown_icon(
        kit::picture(QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-down.png")));
    cb_value_type->set_on_color(QColor(255, 255, 255, 0));
    cb_value_type->set_off_color(QColor(255, 255, 255, 13));
    cb_value_type->set_padding_left(6);
    value_row->addWidget(cb_value_type);

    tabWidget = overlay_kit::make_page_stack(values);
    build_hex_entry();
    build_rgb_entry();
    tabWidget->addWidget(wg_hex);
    tabWidget->addWidget(wg_rgb);
    value_row->addWidget(tabWidget, 1);
    return values;
}

void solid_color_panel_c::build_hex_entry()
{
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
}

void solid_color_panel_c::build_rgb_entry()
{
    wg_rgb = new QWidget;
    wg_rgb->setObjectName(QStringLiteral("wg_rgb"));
    auto *rgb_row = new QHBoxLayout(wg_rgb);
    rgb_row->setContentsMargins(0, 0, 0, 0);
    rgb_row->setSpacing(6);
    QSpinBox **boxes[] = {&sb_r, &sb_g, &sb_b};
    const char *channels[] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i)
        rgb_row->addWidget(make_channel_field(QLatin1String(channels[i]), wg_rgb, *boxes[i]));
}

void solid_color_panel_c::retranslate(u16)
{
    lb_saved_colors->setText(get_translated_text(text_saved_colors) + QLatin1Char(':'));
    wg_hue_slider->setToolTip(get_translated_text(text_hue_tip));
    wg_brightness_slider->setToolTip(get_translated_text(text_brightness_tip));
    btn_add_color->setToolTip(get_translated_text(text_add_tip));
    wg_color_widget->setToolTip(get_translated_text(text_add_tip));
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
