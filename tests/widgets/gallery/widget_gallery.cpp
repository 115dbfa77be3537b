#include "widgets/gallery/widget_gallery.h"

#include "widgets/base/suite_palette.h"
#include "widgets/buttons/card_button.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/buttons/zorvik_retry_button.h"
#include "widgets/buttons/zorvik_rotation_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/display/battery_status.h"
#include "widgets/display/elide_label.h"
#include "widgets/display/status_indicator_label.h"
#include "widgets/display/zorvik_hex_spinbox.h"
#include "widgets/forms/version_widget.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/gamepad/gamepad_stick.h"
#include "widgets/gamepad/gamepad_stick_test_panel.h"
#include "widgets/gamepad/gamepad_trigger.h"
#include "widgets/gamepad/gamepad_trigger_test_panel.h"
#include "widgets/lists/zorvik_combobox.h"
#include "widgets/lists/zorvik_scrollbar.h"
#include "widgets/sliders/eq_slider.h"
#include "widgets/sliders/solid_color_slider.h"
#include "widgets/sliders/zorvik_dpislider.h"
#include "widgets/sliders/zorvik_slider.h"
#include "widgets/tabs/zorvik_choose_controls.h"
#include "widgets/tabs/zorvik_segmented_controler.h"
#include "widgets/tabs/zorvik_tab.h"
#include "widgets/tabs/zorvik_text_tab.h"
#include "widgets/toggles/zorvik_check_box.h"
#include "widgets/toggles/zorvik_radio_button.h"
#include "widgets/toggles/zorvik_switch_box.h"
#include "widgets/tooltips/custom_widget_tooltip.h"
#include "widgets/tooltips/image_tooltip.h"
#include "widgets/tooltips/medium_tooltip.h"
#include "widgets/tooltips/mini_tooltip.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFont>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QScrollArea>

namespace {

const QColor ground{0x12, 0x15, 0x1A};
const QColor card{0x1A, 0x20, 0x28};

QIcon picture(const char *name)
{
    return QIcon(QStringLiteral(":/gallery/%1.png").arg(QLatin1String(name)));
}

template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QHBoxLayout *row(QWidget *section)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    static_cast<QVBoxLayout *>(section->layout())->addLayout(line);
    return line;
}

}

void widget_gallery_c::apply_suite_look()
{
    QFont::insertSubstitution(QStringLiteral("KELVANE OX"), QStringLiteral("Roboto"));
    QFont::insertSubstitution(QStringLiteral("KELVANE OX Light"), QStringLiteral("Roboto Light"));
    QFont::insertSubstitution(QStringLiteral("KELVANE OX Medium"), QStringLiteral("Roboto Medium"));
    QFont::insertSubstitution(QStringLiteral("KELVANE"), QStringLiteral("Roboto"));
    QApplication::setPalette(suite_palette());
    QFont font(QStringLiteral("KELVANE OX"));
    font.setPixelSize(14);
    QApplication::setFont(font);
}

widget_gallery_c::widget_gallery_c(QWidget *parent) : frameless_window_c(parent)
{
    setObjectName(QStringLiteral("widget_gallery"));
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    build_title_bar();
    auto *scroller = named(new QScrollArea(this), "scroll_gallery");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBar(named(new zorvik_scrollbar_c, "scroll_gallery_bar"));
    scroller->setHorizontalScrollBar(named(new zorvik_scrollbar_c, "scroll_gallery_across"));
    scroller->setStyleSheet(QStringLiteral("QScrollArea{background: transparent;}"));
    outer->addWidget(scroller);
    m_body = named(new QWidget, "wg_gallery_body");
    m_grid = new QGridLayout(m_body);
    m_grid->setContentsMargins(16, 12, 16, 16);
    m_grid->setSpacing(12);
    build_buttons();
    build_toggles();
    build_tabs();
    build_choices();
    build_lists();
    build_sliders();
    build_display();
    build_gamepad();
    build_tooltips();
    scroller->setWidget(m_body);
    attach_to_kernel();
}

void widget_gallery_c::build_title_bar()
{
    auto *bar = named(new QWidget(this), "wg_title_bar");
    bar->setFixedHeight(40);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("QWidget#wg_title_bar{background-color: #0D0F13;}"));
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(16, 0, 8, 0);
    m_title = named(new QLabel(QStringLiteral("Widget gallery"), bar), "lb_title");
    line->addWidget(m_title);
    line->addStretch();
    auto *minimise = named(new zorvik_colorize_button_c(bar), "btn_minimise");
    minimise->set_pixmap(kit::picture(QStringLiteral(":/gallery/minimise.png")));
    minimise->setFixedSize(40, 40);
    minimise->set_icon_align_style(0);
    auto *close = named(new zorvik_colorize_button_c(bar), "btn_close");
    close->set_pixmap(kit::picture(QStringLiteral(":/gallery/close.png")));
    close->setFixedSize(40, 40);
    close->set_icon_align_style(0);
    close->set_hover_background_color(QColor(255, 38, 90, 204));
    line->addWidget(minimise);
    line->addWidget(close);
    connect(minimise, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout()->addWidget(bar);
    attach_title_bar(bar);
    add_caption_widget(m_title);
    add_text_item(m_title, QStringLiteral("KELVANE Medium"), 16, 0.05);
}

QWidget *widget_gallery_c::section(const QString &title, int r, int c, int span)
{
    auto *box = new QWidget(m_body);
    box->setObjectName(QStringLiteral("section_") + title.toLower().replace(u' ', u'_'));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("QWidget#%1{background-color: %2; border-radius: 6px;}").arg(box->objectName(), card.name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(10);
    auto *heading = new QLabel(title.toUpper(), box);
    heading->setObjectName(box->objectName() + QStringLiteral("_title"));
    add_text_item(heading, QStringLiteral("KELVANE Medium"), 12, 0.08);
    QPalette muted = heading->palette();
    muted.setColor(QPalette::WindowText, QColor(255, 255, 255, 153));
    heading->setPalette(muted);
    column->addWidget(heading);
    m_grid->addWidget(box, r, c, 1, span);
    return box;
}

void widget_gallery_c::build_buttons()
{
    QWidget *box = section(QStringLiteral("Buttons"), 0, 0, 2);
    auto *first = row(box);
    const auto outlined = [&](const char *name, const QString &text, int style, bool enabled) {
        auto *button = named(new zorvik_button_c(box), name);
        button->setText(text);
        button->set_style(style);
        button->setIcon(picture("check"));
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(140, 40);
        button->setEnabled(enabled);
        add_text_item(button, QStringLiteral("KELVANE"), 14, 0.05);
        first->addWidget(button);
        return button;
    };
    outlined("btn_outline", QStringLiteral("CANCEL"), zorvik_button_c::NO_ICON, true);
    outlined("btn_outline_icon", QStringLiteral("CONFIRM"), zorvik_button_c::LEFT, true)
        ->set_hover_color(QColor(0, 255, 119, 255));
    outlined("btn_outline_disabled", QStringLiteral("DISABLED"), zorvik_button_c::RIGHT, false);
    auto *retry = named(new zorvik_retry_button_c(box), "btn_retry");
    retry->setText(QStringLiteral("RETRY"));
    retry->set_style(zorvik_button_c::LEFT);
    retry->setIcon(picture("retry"));
    retry->setIconSize(QSize(20, 20));
    retry->setFixedSize(140, 40);
    retry->setEnabled(false);
    add_text_item(retry, QStringLiteral("KELVANE"), 14, 0.05);
    first->addWidget(retry);
    for (const auto &[name, text, enabled] :
         {std::tuple{"btn_solid", "SAVE", true}, {"btn_solid_disabled", "SAVE", false}}) {
        auto *solid = named(new zorvik_solid_button_c(box), name);
        solid->setText(QLatin1String(text));
        solid->setIcon(picture("check"));
        solid->setIconSize(QSize(20, 20));
        solid->setFixedSize(120, 40);
        solid->setEnabled(enabled);
        add_text_item(solid, QStringLiteral("KELVANE"), 14, 0.05);
        first->addWidget(solid);
    }
    first->addStretch();

    auto *second = row(box);
    auto *colorize = named(new zorvik_colorize_button_c(box), "btn_colorize");
    colorize->set_pixmap(kit::picture(QStringLiteral(":/gallery/home.png")));
    colorize->setText(QStringLiteral("HOME"));
    colorize->setFixedSize(120, 40);
    add_text_item(colorize, QStringLiteral("KELVANE"), 14, 0.05);
    second->addWidget(colorize);
    auto *scaled = named(new zorvik_scaled_button_c(box), "btn_scaled");
    scaled->setIcon(picture("gear"));
    scaled->setIconSize(QSize(24, 24));
    scaled->set_scaled_rate(1.25);
    scaled->set_hint_text(QStringLiteral("Settings"));
    scaled->setFixedSize(40, 40);
    second->addWidget(scaled);
    auto *rotation = named(new zorvik_rotation_button_c(box), "btn_rotation");
    rotation->set_pixmap(kit::picture(QStringLiteral(":/gallery/plus.png")));
    rotation->setText(QStringLiteral("ADD DEVICE"));
    rotation->set_style(zorvik_rotation_button_c::ICON_LEFT);
    rotation->setFixedSize(150, 40);
    add_text_item(rotation, QStringLiteral("KELVANE"), 14, 0.05);
    second->addWidget(rotation);
    auto *fade = named(new zorvik_fade_button_c(box), "btn_fade");
    fade->set_normal_pixmap(kit::picture(QStringLiteral(":/gallery/plus.png")));
    fade->set_hover_pixmap(kit::picture(QStringLiteral(":/gallery/plus_hover.png")));
    fade->set_press_pixmap(kit::picture(QStringLiteral(":/gallery/plus_hover.png")));
    fade->set_press_color(QColor(0x75, 0x38, 0xFF));
    fade->setFixedSize(40, 40);
    second->addWidget(fade);
    for (const auto &[name, text, checked] :
         {std::tuple{"btn_card", "KEYBOARD", false}, {"btn_card_checked", "MOUSE", true}}) {
        auto *card_button = named(new card_button_c(box), name);
        card_button->setCheckable(true);
        card_button->setChecked(checked);
        card_button->setText(QLatin1String(text));
        card_button->setIcon(picture(checked ? "mouse" : "keyboard"));
        card_button->setIconSize(QSize(24, 24));
        card_button->setFixedSize(120, 80);
        add_text_item(card_button, QStringLiteral("KELVANE"), 12, 0.05);
        second->addWidget(card_button);
    }
    second->addStretch();
}

void widget_gallery_c::build_toggles()
{
    QWidget *box = section(QStringLiteral("Toggles"), 3, 2);
    auto *switches = row(box);
    for (const auto &[name, checked, enabled] :
         {std::tuple{"sw_off", false, true}, {"sw_on", true, true}, {"sw_disabled", true, false}}) {
        auto *toggle = named(new zorvik_switch_box_c(box), name);
        toggle->setFixedSize(40, 20);
        toggle->set_checked_immediately(checked);
        toggle->setEnabled(enabled);
        switches->addWidget(toggle);
    }
    switches->addStretch();
    for (const auto &[name, text, checked, enabled] : {std::tuple{"cb_plain", "Show at start", false, true},
                                                       {"cb_checked", "Start minimised", true, true},
                                                       {"cb_disabled", "Not available", false, false}}) {
        auto *check = named(new zorvik_check_box_c(QLatin1String(text), box), name);
        check->setChecked(checked);
        check->setEnabled(enabled);
        check->setFixedSize(220, 24);
        add_text_item(check, QStringLiteral("KELVANE Light"), 14, 0.02);
        box->layout()->addWidget(check);
    }
    for (const auto &[name, text, checked] :
         {std::tuple{"rb_first", "Profile one", true}, {"rb_second", "Profile two", false}}) {
        auto *radio = named(new zorvik_radio_button_c(box), name);
        radio->setText(QLatin1String(text));
        radio->setChecked(checked);
        radio->setFixedSize(220, 24);
        add_text_item(radio, QStringLiteral("KELVANE Light"), 14, 0.02);
        box->layout()->addWidget(radio);
    }
}

void widget_gallery_c::build_tabs()
{
    QWidget *box = section(QStringLiteral("Tabs"), 1, 0);
    auto *line = row(box);
    auto *icons = named(new zorvik_tab_c(box), "tab_icons");
    icons->set_tab_count(4);
    const char *names[] = {"home", "lightning", "keyboard", "headset"};
    for (int i = 0; i < 4; ++i) {
        icons->set_tab_icon(i, ushort(100 + i), QStringLiteral(":/gallery/%1.png").arg(QLatin1String(names[i])));
        icons->set_tab_tooltip(ushort(100 + i), QLatin1String(names[i]));
    }
    icons->setFixedSize(56, 4 * 46);
    line->addWidget(icons);
    auto *texts = named(new zorvik_text_tab_c(box), "tab_texts");
    texts->set_tab_count(3);
    texts->set_tab_text(0, 1, QStringLiteral("GENERAL"));
    texts->set_tab_text(1, 2, QStringLiteral("UPDATES"), QStringLiteral(":/gallery/lightning.png"));
    texts->set_tab_text(2, 3, QStringLiteral("HELP"));
    texts->setFixedSize(200, 184);
    add_text_item(texts, QStringLiteral("KELVANE"), 14, 0.05);
    line->addWidget(texts);
    line->addStretch();
    auto *across = named(new zorvik_text_tab_c(box), "tab_texts_horizontal");
    across->set_edge(2);
    across->set_tab_count(3);
    across->set_tab_text(0, 1, QStringLiteral("DEVICES"));
    across->set_tab_text(1, 2, QStringLiteral("MACROS"));
    across->set_tab_text(2, 3, QStringLiteral("LIGHTING"));
    across->set_current_tab(1);
    across->setFixedSize(380, 40);
    add_text_item(across, QStringLiteral("KELVANE"), 14, 0.05);
    box->layout()->addWidget(across);
}

void widget_gallery_c::build_choices()
{
    QWidget *box = section(QStringLiteral("Choices"), 1, 1);
    auto *segments = named(new zorvik_segmented_controler_c(box), "seg_modes");
    segments->setFixedSize(330, 40);
    segments->set_item(0, QStringLiteral("GAME"), 0, true);
    segments->set_item(1, QStringLiteral("OFFICE"), 1, false);
    segments->set_item(2, QStringLiteral("MEDIA"), 2, false);
    segments->set_dot_color(0, QColor(0, 255, 119));
    add_text_item(segments, QStringLiteral("KELVANE"), 13, 0.05);
    box->layout()->addWidget(segments);
    auto *choose = named(new zorvik_choose_controls_c(box), "choose_stage");
    choose->set_item_count(5);
    choose->setFixedSize(240, 40);
    for (int i = 0; i < 5; ++i)
        choose->set_item(i, QString::number(i + 1), i + 1, i != 4);
    add_text_item(choose, QStringLiteral("KELVANE"), 13, 0);
    box->layout()->addWidget(choose);
    auto *status = named(new status_indicator_label_c(box), "lb_status");
    status->set_statuses({{QColor(0, 255, 119), QStringLiteral("CONNECTED"), 0},
                          {QColor(255, 38, 90), QStringLiteral("DISCONNECTED"), 1}});
    status->setFixedSize(200, 24);
    add_text_item(status, QStringLiteral("KELVANE"), 12, 0.05);
    box->layout()->addWidget(status);
    auto *battery = named(new battery_status_c(box), "battery");
    battery->set_level(64);
    battery->set_bar_color(QColor(0, 255, 119));
    battery->setFixedSize(240, 30);
    add_text_item(battery, QStringLiteral("KELVANE"), 12, 0.05);
    box->layout()->addWidget(battery);
}

void widget_gallery_c::build_lists()
{
    QWidget *box = section(QStringLiteral("Lists"), 1, 2);
    auto *combo = named(new zorvik_combobox_c(box), "combo_language");
    combo->addItems({QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Français")});
    combo->insertSeparator(2);
    combo->addItems({QStringLiteral("Español"), QStringLiteral("Italiano"), QStringLiteral("Polski"),
                     QStringLiteral("Português"), QStringLiteral("Svenska"), QStringLiteral("Suomi"),
                     QStringLiteral("Dansk")});
    combo->setFixedSize(220, 36);
    add_text_item(combo, QStringLiteral("KELVANE Light"), 14, 0.02);
    box->layout()->addWidget(combo);
    auto *list = named(new QListWidget(box), "list_scrolled");
    list->setVerticalScrollBar(named(new zorvik_scrollbar_c, "scroll_vertical"));
    list->setStyleSheet(
        QStringLiteral("QListWidget{background: transparent; border: none; color: rgba(255,255,255,204);}"));
    for (int i = 1; i <= 20; ++i)
        list->addItem(QStringLiteral("Macro %1").arg(i));
    list->setFixedSize(220, 110);
    box->layout()->addWidget(list);
    auto *hex = named(new zorvik_hex_spinbox_c(box), "spin_hex");
    hex->setValue(0x7538FF);
    hex->setFixedSize(120, 30);
    box->layout()->addWidget(hex);
    auto *version = named(new version_widget_c(box), "version");
    version->set_version_text(QStringLiteral("VERSION 2.0.0"));
    version->setFixedWidth(220);
    box->layout()->addWidget(version);
}

void widget_gallery_c::build_sliders()
{
    QWidget *box = section(QStringLiteral("Sliders"), 2, 0, 2);
    auto *line = row(box);
    auto *column = new QVBoxLayout;
    column->setSpacing(16);
    line->addLayout(column);
    auto *dpi = named(new zorvik_dpislider_c(box), "slider_dpi");
    dpi->set_min_dpi(100);
    dpi->set_max_dpi(16000);
    dpi->set_dpi_step(100);
    dpi->set_count(4);
    const int stages[] = {800, 1600, 3200, 6400};
    for (int i = 0; i < 4; ++i)
        dpi->set_stage_value(i, stages[i]);
    dpi->setFixedWidth(520);
    add_text_item(dpi, QStringLiteral("KELVANE"), 12, 0.02);
    column->addWidget(dpi);
    auto *slider = named(new zorvik_slider_c(box), "slider_value");
    slider->setMaximum(100);
    slider->setValue(40);
    slider->setFixedWidth(520);
    column->addWidget(slider);
    auto *disabled = named(new zorvik_slider_c(box), "slider_disabled");
    disabled->setValue(70);
    disabled->setEnabled(false);
    disabled->setFixedWidth(520);
    column->addWidget(disabled);
    for (const auto &[name, colour, value] : {std::tuple{"slider_red", QColor(255, 0, 0), 200.0},
                                              {"slider_green", QColor(0, 255, 0), 120.0},
                                              {"slider_blue", QColor(0, 0, 255), 40.0}}) {
        auto *channel = named(new solid_color_slider_c(box), name);
        channel->set_slider_color(colour);
        channel->set_value(value);
        channel->setFixedSize(520, 24);
        column->addWidget(channel);
    }
    line->addSpacing(24);
    for (int band = 0; band < 6; ++band) {
        auto *eq = named(new eq_slider_c(box), "eq_band");
        eq->setObjectName(QStringLiteral("eq_band_%1").arg(band));
        eq->setFixedHeight(220);
        eq->setValue((band - 2) * 20);
        line->addWidget(eq);
    }
    line->addStretch();
}

void widget_gallery_c::build_display()
{
    QWidget *box = section(QStringLiteral("Labels"), 2, 2);
    for (const auto &[name, lines] : {std::pair{"lb_elide_one", 1}, {"lb_elide_two", 2}}) {
        auto *label = named(new elide_label_c(box), name);
        label->setText(QStringLiteral("A long description of the device that does not fit on one line of the label"));
        label->set_elide_enable(true);
        label->set_max_line(lines);
        label->setFixedSize(220, lines * 22);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        add_text_item(label, QStringLiteral("KELVANE Light"), 14, 0.02);
        box->layout()->addWidget(label);
    }
    auto *menu_button = named(new zorvik_button_c(box), "btn_menu");
    menu_button->setText(QStringLiteral("MENU"));
    menu_button->setFixedSize(120, 36);
    add_text_item(menu_button, QStringLiteral("KELVANE"), 14, 0.05);
    box->layout()->addWidget(menu_button);
    auto *menu = named(new zorvik_context_menu_c(QStringLiteral("Macro"), this), "menu_macro");
    menu->addAction(picture("copy"), QStringLiteral("Duplicate"));
    menu->addAction(picture("trash"), QStringLiteral("Delete"));
    menu->addAction(QStringLiteral("Rename"));
    connect(menu_button, &QPushButton::clicked, menu,
            [menu, menu_button] { menu->popup(menu_button->mapToGlobal(QPoint(0, menu_button->height()))); });
    static_cast<QVBoxLayout *>(box->layout())->addStretch();
}

void widget_gallery_c::build_gamepad()
{
    QWidget *box = section(QStringLiteral("Gamepad"), 3, 0, 2);
    auto *line = row(box);
    auto *stick = named(new gamepad_stick_c(box), "pad_stick");
    stick->set_stick_name(QStringLiteral("L"));
    stick->set_stick_position(QPoint(16384, 16384));
    stick->setFixedSize(150, 150);
    line->addWidget(stick);
    auto *trigger = named(new gamepad_trigger_c(box), "pad_trigger");
    trigger->set_trigger_value(600);
    trigger->setFixedSize(80, 230);
    line->addWidget(trigger);
    auto *sweep = named(new gamepad_stick_test_panel_c(box), "pad_stick_test");
    sweep->set_background_visible(true);
    sweep->set_handle_outline_visible(true);
    sweep->setFixedSize(170, 170);
    line->addWidget(sweep);
    auto *pull = named(new gamepad_trigger_test_panel_c(box), "pad_trigger_test");
    pull->set_trigger_value(400);
    pull->setFixedSize(110, 200);
    line->addWidget(pull);
    line->addStretch();
}

void widget_gallery_c::build_tooltips()
{
    QWidget *box = section(QStringLiteral("Tooltips"), 0, 2);
    auto *medium_target = named(new zorvik_button_c(box), "btn_medium_tip");
    medium_target->setText(QStringLiteral("INFO"));
    medium_target->setFixedSize(120, 36);
    add_text_item(medium_target, QStringLiteral("KELVANE"), 14, 0.05);
    box->layout()->addWidget(medium_target);
    auto *medium = named(new medium_tooltip_c(this), "tip_medium");
    medium->set_target(medium_target, Qt::BottomEdge, Qt::AlignRight);
    medium->set_background_color(QColor(32, 39, 49));
    medium->set_texts(QStringLiteral("Start with the system"),
                      QStringLiteral("The suite starts in the tray when you sign in, so that your devices keep "
                                     "their settings from the first moment."));
    auto *mini_target = named(new zorvik_button_c(box), "btn_mini_tip");
    mini_target->setText(QStringLiteral("HINT"));
    mini_target->setFixedSize(120, 36);
    add_text_item(mini_target, QStringLiteral("KELVANE"), 14, 0.05);
    box->layout()->addWidget(mini_target);
    auto *mini = named(new mini_tooltip_c(this), "tip_mini");
    mini->set_target(mini_target, Qt::TopEdge, Qt::AlignCenter);
    mini->set_text(QStringLiteral("Notifications"));
    auto *line = row(box);
    auto *custom_target = named(new zorvik_button_c(box), "btn_custom_tip");
    custom_target->setText(QStringLiteral("DEVICE"));
    custom_target->setFixedSize(120, 36);
    add_text_item(custom_target, QStringLiteral("KELVANE"), 14, 0.05);
    line->addWidget(custom_target);
    auto *image_target = named(new zorvik_button_c(box), "btn_image_tip");
    image_target->setText(QStringLiteral("NEWS"));
    image_target->setFixedSize(120, 36);
    add_text_item(image_target, QStringLiteral("KELVANE"), 14, 0.05);
    line->addWidget(image_target);
    line->addStretch();
    auto *custom = named(new custom_widget_tooltip_c(this), "tip_custom");
    custom->set_target(custom_target, Qt::LeftEdge, Qt::AlignLeft);
    custom->set_background_color(QColor(32, 39, 49));
    auto *content = new QWidget;
    content->resize(220, 90);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const char *text : {"CONNECTED", "Battery 64 %", "Firmware 1.2.3"}) {
        auto *label = new QLabel(QLatin1String(text), content);
        add_text_item(label, QStringLiteral("KELVANE Light"), 14, 0.02);
        rows->addWidget(label);
    }
    custom->set_content_widget(content);
    custom->set_content_margins(12, 16);
    auto *image = named(new image_tooltip_c(this), "tip_image");
    image->set_target(image_target, Qt::TopEdge, Qt::AlignCenter);
    static_cast<QVBoxLayout *>(box->layout())->addStretch();
}

void widget_gallery_c::retranslate(u16 language)
{
    ++m_retranslated;
    m_title->setText(QStringLiteral("Widget gallery"));
}

void widget_gallery_c::relayout()
{
    ++m_relayouts;
}

QString widget_gallery_c::layout_report() const
{
    QString report;
    for (const char *name : {"wg_title_bar", "lb_title", "btn_close", "btn_minimise", "btn_medium_tip", "btn_mini_tip",
                             "btn_custom_tip", "sw_off", "combo_language"}) {
        const auto *widget = findChild<QWidget *>(QLatin1String(name));
        if (!widget)
            continue;
        const QPoint at = widget->mapTo(this, QPoint(0, 0));
        report += QStringLiteral("%1 %2 %3 %4 %5\n")
                      .arg(QLatin1String(name))
                      .arg(at.x())
                      .arg(at.y())
                      .arg(widget->width())
                      .arg(widget->height());
    }
    return report;
}
