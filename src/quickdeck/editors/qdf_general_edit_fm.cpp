#include "quickdeck/editors/qdf_general_edit_fm.h"

#include "quickdeck/editors/editor_frame.h"
#include "quickdeck/keys/bound_keys_fm.h"
#include "shared/kernel_access.h"
#include "widgets/buttons/card_button.h"
#include "widgets/sliders/solid_color_slider.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int header_height = 48;
constexpr int card_area_height = 200;
constexpr int color_area_height = 152;
constexpr int slider_area_height = 56;
const QString header_font = QStringLiteral("KELVANE Light");
const QString card_font = QStringLiteral("KELVANE");
const QString label_style = QStringLiteral("QLabel{color: rgb(255, 255, 255);}"
                                           "QLabel:disabled{color: rgba(255, 255, 255, 153);}");

/// The translated text of each label and button, by its object name.
struct text_row {
    const char *name;
    u32 text;
};
constexpr text_row texts[] = {
    {"lb_key_binded", 454},       {"lb_led2_option", 455},    {"btn_always_light_up", 456}, {"btn_follow_led_1", 457},
    {"btn_no_light_effect", 458}, {"lb_color_settings", 459}, {"lb_effect_settings", 460},  {"btn_fully_lit", 89},
    {"btn_breathing", 110},       {"btn_blinking", 109},      {"lb_brightness", 461},       {"lb_speed", 462},
};
} // namespace

qdf_general_edit_fm_c::qdf_general_edit_fm_c(qdf_general_edit_owner_i *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner)
{
    setObjectName(QStringLiteral("qdf_general_edit_fm_c"));
    setWindowTitle(QStringLiteral("Form"));
    setup_form();
    const std::pair<card_button_c *, int> options[] = {
        {btn_always_light_up, 0}, {btn_follow_led_1, 1}, {btn_no_light_effect, 2}};
    for (auto [button, option] : options) {
        button->setProperty("Option", option);
        m_option_group.addButton(button);
    }
    const std::pair<card_button_c *, int> effects[] = {{btn_fully_lit, 1}, {btn_breathing, 3}, {btn_blinking, 2}};
    for (auto [button, effect] : effects) {
        button->setProperty("Effect", effect);
        m_effect_group.addButton(button);
    }
    m_option_group.setExclusive(true);
    m_effect_group.setExclusive(true);
    connect(&m_option_group, &QButtonGroup::buttonToggled, this, &qdf_general_edit_fm_c::led2_options_Toggled);
    connect(&m_effect_group, &QButtonGroup::buttonToggled, this, &qdf_general_edit_fm_c::effect_Toggled);
    connect(slider_brightness, &solid_color_slider_c::slider_value_changed, this,
            &qdf_general_edit_fm_c::on_slider_brightness_slider_value_changed);
    connect(slider_speed, &solid_color_slider_c::slider_value_changed, this,
            &qdf_general_edit_fm_c::on_slider_speed_slider_value_changed);

    m_color_list = new solid_color_list_panel_c(this, wg_color_container);
    auto *grid = qobject_cast<QGridLayout *>(wg_color_container->layout());
    if (!grid) {
        grid = new QGridLayout(wg_color_container);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
    }
    if (grid->indexOf(m_color_list) < 0)
        grid->addWidget(m_color_list, 0, 0);

    for (QLabel *label :
         {lb_key_binded, lb_led2_option, lb_color_settings, lb_effect_settings, lb_brightness, lb_speed})
        add_text_item(label, header_font, 14, 0.05);
    for (QWidget *button : std::initializer_list<QWidget *>{btn_always_light_up, btn_follow_led_1, btn_no_light_effect,
                                                            btn_fully_lit, btn_breathing, btn_blinking})
        add_text_item(button, card_font, 12, 0.08);
    attach_to_kernel();
}

qdf_general_edit_fm_c::~qdf_general_edit_fm_c()
{
    // The groups go before the buttons, so that no toggle reaches a half-destroyed form.
    disconnect(&m_option_group, nullptr, this, nullptr);
    disconnect(&m_effect_group, nullptr, this, nullptr);
}

QWidget *qdf_general_edit_fm_c::header(const QString &name, QLabel *&label, const QString &text, int side_margin)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    row->setFixedHeight(header_height);
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(
        QStringLiteral("#%1{border-bottom: 1px solid rgba(255, 255, 255, 13); background: transparent;}").arg(name));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(side_margin, 0, side_margin, 0);
    label = new QLabel(text, row);
    label->setObjectName(QStringLiteral("lb_") + name.mid(3));
    label->setStyleSheet(label_style);
    layout->addWidget(label);
    return row;
}

card_button_c *qdf_general_edit_fm_c::card(const QString &name, const QString &text)
{
    auto *button = new card_button_c;
    button->setObjectName(name);
    button->setText(text);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

QWidget *qdf_general_edit_fm_c::card_grid(const QString &name, const QList<QPair<card_button_c *, QPoint>> &cards,
                                          bool filler)
{
    auto *area = new QWidget;
    area->setObjectName(name);
    area->setFixedHeight(card_area_height);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setSpacing(8);
    for (const auto &[button, at] : cards)
        grid->addWidget(button, at.y(), at.x());
    if (filler)
        grid->addWidget(new QWidget(area), 1, 1);
    return area;
}

QWidget *qdf_general_edit_fm_c::slider_row(const QString &name, solid_color_slider_c *&slider,
                                           const QString &slider_name)
{
    auto *area = new QWidget;
    area->setObjectName(name);
    area->setFixedHeight(slider_area_height);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(18, 16, 18, 16);
    grid->setSpacing(0);
    slider = new solid_color_slider_c(area);
    slider->setObjectName(slider_name);
    grid->addWidget(slider, 0, 0);
    return area;
}

void qdf_general_edit_fm_c::setup_form()
{
    QGridLayout *center_grid = make_editor_center(this, 0.5, 0.5);
    QWidget *contents = nullptr;
    scrollArea = make_editor_scroll_area(center_grid->parentWidget(), contents);
    center_grid->addWidget(scrollArea, 0, 0);
    auto *rows = new QVBoxLayout(contents);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    rows->addWidget(header(QStringLiteral("wg_key_binded"), lb_key_binded, QStringLiteral("KEY BINDED")));
    wg_key_container = new bound_keys_fm_c;
    rows->addWidget(wg_key_container);
    rows->addWidget(header(QStringLiteral("wg_led2_option"), lb_led2_option, QStringLiteral("LED 2 DISPLAY OPTIONS")));
    btn_always_light_up = card(QStringLiteral("btn_always_light_up"), QStringLiteral("ALWAYS LIGHT UP"));
    btn_follow_led_1 = card(QStringLiteral("btn_follow_led_1"), QStringLiteral("FOLLOW LED 1"));
    btn_no_light_effect = card(QStringLiteral("btn_no_light_effect"), QStringLiteral("NO LIGHT EFFECTS"));
    rows->addWidget(
        card_grid(QStringLiteral("wg_led2_option_container"),
                  {{btn_always_light_up, {0, 0}}, {btn_follow_led_1, {1, 0}}, {btn_no_light_effect, {0, 1}}}, false));
    wg_color_settings =
        header(QStringLiteral("wg_color_settings"), lb_color_settings, QStringLiteral("COLOR SETTINGS"));
    rows->addWidget(wg_color_settings);
    wg_color_container = new QWidget;
    wg_color_container->setObjectName(QStringLiteral("wg_color_container"));
    wg_color_container->setMinimumHeight(color_area_height);
    rows->addWidget(wg_color_container);
    wg_effect_settings =
        header(QStringLiteral("wg_effect_settings"), lb_effect_settings, QStringLiteral("EFFECT SETTINGS"));
    rows->addWidget(wg_effect_settings);
    btn_fully_lit = card(QStringLiteral("btn_fully_lit"), QStringLiteral("FULLY LIT"));
    btn_breathing = card(QStringLiteral("btn_breathing"), QStringLiteral("BREATHING"));
    btn_blinking = card(QStringLiteral("btn_blinking"), QStringLiteral("BLINKING"));
    wg_effect_container = card_grid(QStringLiteral("wg_effect_container"),
                                    {{btn_fully_lit, {0, 0}}, {btn_breathing, {1, 0}}, {btn_blinking, {0, 1}}}, true);
    rows->addWidget(wg_effect_container);
    wg_brightness = header(QStringLiteral("wg_brightness"), lb_brightness, QStringLiteral("BRIGHTNESS"), 16);
    rows->addWidget(wg_brightness);
    wg_brightness_container =
        slider_row(QStringLiteral("wg_brightness_container"), slider_brightness, QStringLiteral("slider_brightness"));
    rows->addWidget(wg_brightness_container);
    wg_speed = header(QStringLiteral("wg_speed"), lb_speed, QStringLiteral("SPEED"), 16);
    rows->addWidget(wg_speed);
    wg_speed_container = slider_row(QStringLiteral("wg_speed_container"), slider_speed, QStringLiteral("slider_speed"));
    slider_speed->set_min_value(0);
    slider_speed->set_max_value(10);
    slider_speed->set_value(6);
    rows->addWidget(wg_speed_container);
    rows->addStretch(1);
}

void qdf_general_edit_fm_c::retranslate(u16)
{
    for (const auto &row : texts) {
        auto *target = findChild<QWidget *>(QLatin1String(row.name));
        const QString text = get_translated_text(row.text);
        if (auto *label = qobject_cast<QLabel *>(target))
            label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(target))
            button->setText(text);
    }
}

void qdf_general_edit_fm_c::set_function_id(int function_id)
{
    wg_key_container->set_function_id(function_id);
}

void qdf_general_edit_fm_c::set_brightness(int brightness)
{
    const QSignalBlocker quiet(slider_brightness);
    slider_brightness->set_value(brightness);
}

void qdf_general_edit_fm_c::set_speed(int speed)
{
    const QSignalBlocker quiet(slider_speed);
    slider_speed->set_value(speed);
}

void qdf_general_edit_fm_c::set_color(QColor color)
{
    m_color_list->set_current_color(color);
}

void qdf_general_edit_fm_c::set_effect(int effect)
{
    card_button_c *button = effect == 1   ? btn_fully_lit
                            : effect == 2 ? btn_blinking
                            : effect == 3 ? btn_breathing
                                          : nullptr;
    if (!button)
        return;
    const QSignalBlocker quiet(&m_effect_group);
    button->setChecked(true);
}

void qdf_general_edit_fm_c::set_display_option(int option)
{
    {
        const QSignalBlocker quiet(&m_option_group);
        card_button_c *button = option == 0   ? btn_always_light_up
                                : option == 1 ? btn_follow_led_1
                                : option == 2 ? btn_no_light_effect
                                              : nullptr;
        if (button) {
            button->setChecked(true);
        } else if (QAbstractButton *on = m_option_group.checkedButton()) {
            // No option of this form: none is on.
            m_option_group.setExclusive(false);
            on->setChecked(false);
            m_option_group.setExclusive(true);
        }
    }
    apply_display_option(option);
}

void qdf_general_edit_fm_c::set_effect_enabled(bool on)
{
    m_effect_enabled = on;
    wg_effect_container->setEnabled(on);
}

void qdf_general_edit_fm_c::set_speed_enabled(bool on)
{
    m_speed_enabled = on;
    wg_speed_container->setEnabled(on);
}

void qdf_general_edit_fm_c::set_brightness_enabled(bool on)
{
    m_brightness_enabled = on;
    wg_brightness_container->setEnabled(on);
}

void qdf_general_edit_fm_c::apply_display_option(int option)
{
    const std::tuple<QWidget *, QWidget *, bool> pairs[] = {
        {wg_color_settings, wg_color_container, m_color_enabled},
        {wg_effect_settings, wg_effect_container, m_effect_enabled},
        {wg_brightness, wg_brightness_container, m_brightness_enabled},
        {wg_speed, wg_speed_container, m_speed_enabled},
    };
    for (auto [head, container, enabled] : pairs) {
        const bool on = option == 0 && enabled;
        head->setEnabled(on);
        container->setEnabled(on);
    }
}

void qdf_general_edit_fm_c::color_selected(const QColor &color)
{
    if (m_owner)
        m_owner->color_changed(color);
}

void qdf_general_edit_fm_c::open_color_panel()
{
    if (m_owner)
        m_owner->open_color_panel();
}

void qdf_general_edit_fm_c::on_slider_brightness_slider_value_changed(double f_value)
{
    if (m_owner)
        m_owner->brightness_changed(int(f_value));
}

void qdf_general_edit_fm_c::on_slider_speed_slider_value_changed(double f_value)
{
    if (m_owner)
        m_owner->speed_changed(int(f_value));
}

void qdf_general_edit_fm_c::led2_options_Toggled(QAbstractButton *f_btn, bool f_toggled)
{
    if (!isVisible() || !f_btn || !f_toggled)
        return;
    bool ok = false;
    const int option = f_btn->property("Option").toInt(&ok);
    if (!ok)
        return;
    if (m_owner)
        m_owner->display_option_changed(option);
    apply_display_option(option);
}

void qdf_general_edit_fm_c::effect_Toggled(QAbstractButton *f_btn, bool f_toggled)
{
    if (!isVisible() || !f_btn || !f_toggled)
        return;
    bool ok = false;
    const int effect = f_btn->property("Effect").toInt(&ok);
    if (ok && m_owner)
        m_owner->effect_changed(effect);
}

void qdf_general_edit_fm_c::showEvent(QShowEvent *event)
{
    adjustSize();
    wg_key_container->layout_key_containers();
    QWidget::showEvent(event);
}
