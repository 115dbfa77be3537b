#include "macros/editor/macro_recording_fm.h"
#include "macros/editor/macro_recording_fm_impl.h"

#include "keys/key_prints.h"
#include "macros/editor/macro_event_panel.h"
#include "macros/editor/macro_input.h"
#include "macros/editor/macro_record_button.h"
#include "macros/events/macro_recorder.h"
#include "shared/kernel_access.h"
#include "shared/language_index.h"
#include "shared/log.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/forms/form_base.h"
#include "widgets/forms/zorvik_context_menu.h"
#include "widgets/lists/zorvik_scrollbar.h"
#include "widgets/overlays/confirm_overlay_fm.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/overlays/remap_overlay_fm.h"
#include "widgets/overlays/validate_name_overlay_fm.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVariantAnimation>

namespace {

const QString dim_style = QStringLiteral("color: rgba(255, 255, 255, 153);");
const QString bright_style = QStringLiteral("color: rgba(255, 255, 255, 255);");

macro_input_c::backend &input_backend()
{
    static macro_input_c::backend backend = macro_input_c::platform_backend();
    return backend;
}

/// A toolkit pill button at its place, in the toolkit's colours until the caller sets its own.
zorvik_button_c *make_button(QWidget *parent, const QString &name, const QString &icon, int style,
                             const QRect &geometry, const QString &text)
{
    const zorvik_button_c plain;
    zorvik_button_c *button =
        overlay_kit::make_button(parent, name, icon, style, plain.press_color(), plain.hover_color(), text);
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *make_label(QWidget *parent, const QString &name, const QRect &geometry, const QString &style,
                   const QString &text)
{
    QLabel *label = overlay_kit::make_label(parent, name, style, Qt::AlignLeft | Qt::AlignVCenter, text);
    label->setGeometry(geometry);
    return label;
}

int advance(const QWidget *widget, const QString &text)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

}

QString editor_text(u32 id)
{
    return get_translated_text(id);
}

void macro_recording_fm_c::set_input_backend(macro_input_c::backend backend)
{
    input_backend() = std::move(backend);
}

macro_recording_fm_c::impl::impl(macro_recording_fm_c *form, macro_editor_page_i *page_)
    : q(form), page(page_), recorder(events, *page_)
{}

macro_recording_fm_c::impl::~impl()
{
    for (remap_overlay_fm_c *overlay : {edit_key_overlay.data(), insert_key_overlay.data()}) {
        if (overlay) {
            overlay->close_overlay();
            delete overlay;
        }
    }
    delete confirm_overlay.data();
    delete rename_overlay.data();
}

void macro_recording_fm_c::impl::build()
{
    q->setObjectName("macro_recording_fm_c");
    q->resize(747, 612);
    auto *grid = new QGridLayout(q);
    grid->setObjectName("gridLayout");
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    build_top_panel(grid);
    build_editor_panel(grid);
    build_tab_controls();
    build_start_hint();

    keys_menu = new zorvik_context_menu_c("Macro keys menu", q);
    insert_menu = new zorvik_context_menu_c("Macro insert menu", q);
    edit_menu = new zorvik_context_menu_c("Macro edit menu", q);
    key_font_carrier = new QWidget(q);
    key_font_carrier->hide();
    delay_font_carrier = new QWidget(q);
    delay_font_carrier->hide();

    panel->installEventFilter(this);
    wg_top_panel->installEventFilter(this);
    wg_macro_name_area->installEventFilter(this);

    record_button = new macro_record_button_c(tab_record);
    record_button->setGeometry(20, 30, 121, 40);
    record_button->setCheckable(true);
    record_button->setCursor(Qt::PointingHandCursor);
    record_button->show();

    edit_icon = kit::picture(":/resource/graphic/icons/edit.png");
    edit_macro_name->setText(macro_name);
    edit_macro_name->setPlaceholderText(macro_name);
    key_prints = key_print_map(system_ui_language_index());
    panel->set_key_prints(key_prints);
    input = new macro_input_c(
        input_backend(), [this](const macro_input_event &e) { on_input(e); }, this);

    connect_controls();
    build_menus();
}

void macro_recording_fm_c::impl::build_top_panel(QGridLayout *grid)
{
    wg_top_panel = new QWidget(q);
    wg_top_panel->setObjectName("wg_top_panel");
    wg_top_panel->setFixedHeight(80);
    wg_top_panel->setFocusPolicy(Qt::ClickFocus);
    wg_macro_name_area = new QWidget(wg_top_panel);
    wg_macro_name_area->setObjectName("wg_macro_name_area");
    wg_macro_name_area->setGeometry(20, 10, 113, 24);
    wg_macro_name_area->setCursor(Qt::PointingHandCursor);
    edit_macro_name = new QLineEdit(wg_top_panel);
    edit_macro_name->setObjectName("edit_macro_name");
    edit_macro_name->setGeometry(20, 10, 113, 23);
    edit_macro_name->setMaxLength(78);
    edit_macro_name->setStyleSheet("QLineEdit { background: transparent; border: none; color: white;"
                                   " border-bottom: 1px solid rgb(43, 46, 49); }");
    edit_macro_name->hide();
    btn_close_macro = new zorvik_scaled_button_c(wg_top_panel);
    btn_close_macro->setObjectName("btn_close_macro");
    btn_close_macro->setGeometry(700, 20, 24, 24);
    btn_close_macro->setIcon(QIcon(":/resource/graphic/icons/cross_med.png"));
    btn_close_macro->setIconSize(QSize(24, 24));
    btn_close_macro->set_scaled_rate(1.15);
    btn_close_macro->setCursor(Qt::PointingHandCursor);
    grid->addWidget(wg_top_panel, 0, 0);
}

void macro_recording_fm_c::impl::build_editor_panel(QGridLayout *grid)
{
    auto *editor_panel = new QWidget(q);
    editor_panel->setObjectName("wg_macro_editor_panel");
    editor_panel->setMinimumHeight(100);
    auto *grid3 = new QGridLayout(editor_panel);
    grid3->setObjectName("gridLayout_3");
    grid3->setContentsMargins(0, 0, 0, 0);
    grid3->setSpacing(0);
    grid->addWidget(editor_panel, 1, 0);

    scroll_area = new QScrollArea(editor_panel);
    scroll_area->setObjectName("scrollArea");
    scroll_area->setWidgetResizable(true);
    scroll_area->setFrameShape(QFrame::NoFrame);
    scroll_area->setStyleSheet("QScrollArea { background: transparent; border: none; }");
    scroll_area->viewport()->setAutoFillBackground(false);
    scroll_area->viewport()->setStyleSheet("background: transparent;");
    auto *bar = new zorvik_scrollbar_c(scroll_area);
    scroll_area->setVerticalScrollBar(bar);
    scroll_contents = new QWidget;
    scroll_contents->setObjectName("scrollAreaWidgetContents");
    scroll_contents->setGeometry(0, 0, 747, 448);
    scroll_contents->setStyleSheet("QWidget#scrollAreaWidgetContents { background: transparent; }");
    auto *grid2 = new QGridLayout(scroll_contents);
    grid2->setObjectName("gridLayout_2");
    grid2->setContentsMargins(0, 0, 0, 0);
    panel = new macro_event_panel_c(events, *page, scroll_contents);
    grid2->addWidget(panel, 0, 0);
    scroll_area->setWidget(scroll_contents);
    grid3->addWidget(scroll_area, 0, 0);

    tab_widget = overlay_kit::make_page_stack(editor_panel);
    tab_widget->setFixedHeight(84);
    tab_record = new QWidget;
    tab_record->setObjectName("tab_record");
    tab_record->setStyleSheet("background: transparent;");
    tab_edit = new QWidget;
    tab_edit->setObjectName("tab_edit");
    tab_edit->setAttribute(Qt::WA_StyledBackground);
    tab_edit->setStyleSheet("QWidget#tab_edit { background-color: rgba(21, 26, 33, 255);"
                            " border-bottom-left-radius: 4px; border-bottom-right-radius: 4px; }");
    tab_widget->addWidget(tab_record);
    tab_widget->addWidget(tab_edit);
    grid3->addWidget(tab_widget, 1, 0);
}

void macro_recording_fm_c::impl::build_tab_controls()
{
    btn_cancel = make_button(tab_record, "btn_cancel", ":/icons/resource/graphic/icons/cross_small.png", 1,
                             {20, 30, 121, 40}, "Cancel");
    btn_cancel->set_hover_color(QColor(255, 68, 131, 255));
    btn_save = make_button(tab_record, "btn_save", ":/icons/resource/graphic/icons/checkmark.png", 2,
                           {570, 20, 121, 40}, "Save");
    btn_save->set_press_color(QColor(0, 255, 119, 255));
    btn_save->set_hover_color(QColor(0, 255, 119, 255));
    btn_edit =
        make_button(tab_edit, "btn_edit", ":/icons/resource/graphic/icons/edit.png", 1, {590, 20, 121, 40}, "Edit");
    btn_edit->set_hover_color(Qt::white);
    lb_trigger = make_label(tab_edit, "lb_trigger", {50, 20, 95, 16}, dim_style, "TRIGGER");
    lb_delay = make_label(tab_edit, "lb_delay", {150, 20, 95, 16}, dim_style, "DELAY");
    lb_repeat = make_label(tab_edit, "lb_repeat", {230, 20, 95, 16}, dim_style, "REPEAT");
    lb_trigger_type = make_label(tab_edit, "lb_trigger_type", {50, 50, 95, 24}, bright_style, "On Press");
    lb_delay_type = make_label(tab_edit, "lb_delay_type", {140, 50, 95, 24}, bright_style, "Custom");
    lb_repeat_type = make_label(tab_edit, "lb_repeat_type", {230, 50, 95, 24}, bright_style, "None");
    btn_delete_macro =
        make_button(tab_edit, "btn_delete_macro", ":/icons/resource/graphic/icons/Basics/trash_Default.png", 1,
                    {480, 20, 40, 40}, QString());
    btn_delete_macro->set_icon_gap(8.0);
    btn_duplicate_macro =
        make_button(tab_edit, "btn_duplicate_macro", ":/icons/resource/graphic/icons/Basics/Duplicate.png", 1,
                    {530, 20, 40, 40}, QString());
    btn_duplicate_macro->set_icon_gap(8.0);
}

void macro_recording_fm_c::impl::build_start_hint()
{
    btn_record = make_button(panel, "btn_record", ":/icons/resource/graphic/icons/macro-record.png", 1,
                             {170, 300, 121, 40}, "Record");
    btn_record->set_hover_color(QColor(255, 68, 131, 255));
    lb_record_description = make_label(
        panel, "lb_record_description", {160, 190, 381, 81}, dim_style,
        "Create your own macros with recording keyboard and mouse inputs. After recording, you can duplicate "
        "or delete group inputs and also modify each inputs and delay time by left or right clicking on "
        "your mouse. ");
    lb_record_description->setAlignment(Qt::AlignCenter);
    lb_record_description->setWordWrap(true);
    lb_start_creating =
        make_label(panel, "lb_start_creating", {160, 120, 340, 60}, "color: rgb(255, 255, 255);", "START CREATING");
    lb_start_creating->setAlignment(Qt::AlignCenter);
    tab_widget->setCurrentIndex(1);
}

void macro_recording_fm_c::impl::connect_controls()
{
    connect(btn_record, &QPushButton::clicked, this, [this] { on_btn_record_clicked(); });
    connect(record_button, &QPushButton::clicked, this, [this](bool checked) { btn_pause_record_clicked(checked); });
    connect(btn_cancel, &QPushButton::clicked, this, [this] { on_btn_cancel_clicked(); });
    connect(btn_save, &QPushButton::clicked, this, [this] { on_btn_save_clicked(); });
    connect(btn_edit, &QPushButton::clicked, this, [this] { on_btn_edit_clicked(); });
    connect(btn_close_macro, &QPushButton::clicked, this, [this] { page->close_macro(); });
    connect(btn_duplicate_macro, &QPushButton::clicked, this, [this] { page->duplicate_current_macro(); });
    connect(btn_delete_macro, &QPushButton::clicked, this, [this] { page->delete_current_macro(); });
    connect(panel, &macro_event_panel_c::edit_menu_asked, this, [this](int i, QPoint at) {
        menu_target = i;
        edit_menu->popup(at);
    });
    connect(panel, &macro_event_panel_c::insert_menu_asked, this, [this](int i, QPoint at) {
        menu_target = i;
        insert_menu->popup(at);
    });
    connect(panel, &macro_event_panel_c::group_menu_asked, this, [this](int g, QPoint at) {
        menu_target = g;
        keys_menu->popup(at);
    });
    connect(panel, &macro_event_panel_c::delay_edited, this, [this](int i, u32 ms) {
        events.set_delay(i, ms);
        refresh_panel();
    });
}

void macro_recording_fm_c::impl::register_fonts()
{
    add_text_item(lb_start_creating, "KELVANE", 24, 0.02);
    add_text_item(lb_record_description, "KELVANE", 14, 0.02);
    for (QWidget *w : std::initializer_list<QWidget *>{btn_record, btn_save, btn_cancel, btn_edit, record_button})
        add_text_item(w, "KELVANE Light", 14, 0.05);
    add_text_item(key_font_carrier, "KELVANE", 12, 0.08);
    add_text_item(delay_font_carrier, "KELVANE", 10, 0.02);
    add_text_item(edit_macro_name, "KELVANE", 18, 0.09);
    for (QWidget *w : std::initializer_list<QWidget *>{keys_menu, insert_menu, edit_menu})
        add_text_item(w, "KELVANE Light", 14, 0.05);
    for (QWidget *w : std::initializer_list<QWidget *>{lb_trigger, lb_delay, lb_repeat})
        add_text_item(w, "KELVANE Light", 12, 0.08);
    for (QWidget *w : std::initializer_list<QWidget *>{lb_trigger_type, lb_delay_type, lb_repeat_type})
        add_text_item(w, "KELVANE Light", 14, 0.05);
    attach_to_kernel();
    panel->set_fonts(key_font_carrier->font(), delay_font_carrier->font());
}

void macro_recording_fm_c::impl::retranslate(u16)
{
    lb_trigger->setText(editor_text(735));
    lb_delay->setText(editor_text(736));
    lb_repeat->setText(editor_text(737));
    btn_save->setText(editor_text(517));
    btn_cancel->setText(editor_text(3));
    lb_start_creating->setText(editor_text(1028));
    lb_record_description->setText(editor_text(886));
    btn_record->setText(editor_text(193));
    btn_edit->setText(to_title_case(editor_text(61)));
    btn_duplicate_macro->setToolTip(editor_text(83));
    btn_delete_macro->setToolTip(editor_text(62));
    record_button->setText(record_button->isChecked() ? editor_text(193) : editor_text(284) + "...");
    show_summary();
}

void macro_recording_fm_c::impl::show_summary()
{
    if (summary_trigger <= MACRO_TOGGLE)
        lb_trigger_type->setText(to_title_case(editor_text(173 + summary_trigger)));
    if (summary_various_delays)
        lb_delay_type->setText(to_title_case(editor_text(252)));
    else if (summary_first_delay != 0)
        lb_delay_type->setText(QStringLiteral("%1ms").arg(summary_first_delay));
    if (summary_trigger != 0xFFFF)
        lb_repeat_type->setText(summary_repeat == 1 ? editor_text(260) : QStringLiteral("%1x").arg(summary_repeat));
}

void macro_recording_fm_c::impl::relayout()
{
    for (QWidget *w : std::initializer_list<QWidget *>{btn_record, record_button, btn_save, btn_cancel, btn_edit})
        w->setFixedWidth(QFontMetrics(btn_record->font()).horizontalAdvance(static_cast<QPushButton *>(w)->text()) +
                         70);
    const std::pair<QLabel *, QLabel *> columns[] = {
        {lb_trigger, lb_trigger_type}, {lb_delay, lb_delay_type}, {lb_repeat, lb_repeat_type}};
    for (auto [header, value] : columns) {
        const int w = std::max({95, advance(header, header->text()), advance(value, value->text())});
        header->setFixedWidth(w);
        value->setFixedWidth(w);
    }
    panel->set_fonts(key_font_carrier->font(), delay_font_carrier->font());
    layout_panel();
    layout_name_area();
    refresh_panel();
}

void macro_recording_fm_c::impl::layout_panel()
{
    const int w = panel->width();
    const int h = panel->height();
    lb_start_creating->setGeometry((w - (w - 200)) / 2, h * 124 / 430, w - 200, 30);
    const int dw = std::max(0, w - 380);
    const int dh = lb_record_description->heightForWidth(dw);
    lb_record_description->setGeometry((w - dw) / 2, h * 174 / 430, dw, std::max(dh, 0));
    btn_record->move((w - btn_record->width()) / 2,
                     std::max(h * 250 / 430, lb_record_description->geometry().bottom() + 1 + 40));
    // The bottom controls line up with the key panel above them, whichever of their pages shows.
    btn_save->move(w - btn_save->width() - 24, 22);
    record_button->move(btn_save->x() - record_button->width() - 16, 22);
    btn_edit->move(w - btn_edit->width() - 24, 22);
    btn_duplicate_macro->move(btn_edit->x() - btn_duplicate_macro->width() - 10, 22);
    btn_delete_macro->move(btn_duplicate_macro->x() - btn_delete_macro->width() - 10, 22);
    lb_trigger->move(20, 24);
    lb_trigger_type->move(20, 40);
    const int delay_x = lb_trigger->x() + lb_trigger->width() + 12;
    lb_delay->move(delay_x, 24);
    lb_delay_type->move(delay_x, 40);
    const int repeat_x = delay_x + lb_delay->width() + 12;
    lb_repeat->move(repeat_x, 24);
    lb_repeat_type->move(repeat_x, 40);
    btn_close_macro->move(wg_top_panel->width() - btn_close_macro->width() - 20, 28);
}

void macro_recording_fm_c::impl::layout_name_area()
{
    const int w14 = QFontMetrics(edit_macro_name->font()).horizontalAdvance("NEW MACRO 0001");
    edit_macro_name->setFixedWidth(w14);
    edit_macro_name->move(26, 25);
    wg_macro_name_area->setFixedWidth(w14);
    wg_macro_name_area->move(24, 24);
}

void macro_recording_fm_c::impl::paint_name_area()
{
    QPainter painter(wg_top_panel);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(edit_macro_name->font());
    const int w = QFontMetrics(edit_macro_name->font()).horizontalAdvance(macro_name);
    const QRectF name_rect(28 + name_offset, 24, w, 24);
    painter.setPen(Qt::white);
    painter.drawText(name_rect, Qt::AlignLeft | Qt::AlignVCenter, macro_name);
    if (edit_icon.isNull())
        return;
    const QPixmap tinted = kit::tinted(edit_icon, QColor(81, 83, 86, int(name_icon_alpha * 255)));
    painter.drawPixmap(QPointF(name_rect.right() + 4, 24), tinted);
}

void macro_recording_fm_c::impl::name_hover(bool in)
{
    auto run = [this](double from, double to, double &field) {
        auto *animation = new QVariantAnimation(this);
        animation->setDuration(200);
        animation->setStartValue(from);
        animation->setEndValue(to);
        connect(animation, &QVariantAnimation::valueChanged, this, [this, &field](const QVariant &v) {
            field = v.toDouble();
            wg_top_panel->update();
        });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    };
    run(in ? 0 : 1, in ? 1 : 0, name_icon_alpha);
    run(in ? 0 : 2, in ? 2 : 0, name_offset);
}

bool macro_recording_fm_c::impl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == wg_top_panel && event->type() == QEvent::Paint) {
        paint_name_area();
    } else if (watched == wg_macro_name_area) {
        if (event->type() == QEvent::Enter) {
            name_hover(true);
        } else if (event->type() == QEvent::Leave) {
            name_hover(false);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && !rename_overlay) {
            rename_overlay = new validate_name_overlay_fm_c(this, q);
            rename_overlay->set_old_name(macro_name);
            rename_overlay->set_max_length(78);
            rename_overlay->show_overlay(editor_text(177), macro_name);
        }
    } else if (watched == panel && event->type() == QEvent::Resize) {
        layout_panel();
        // The events' places follow the panel's width alone: a panel that grew taller with the
        // events keeps them, and Qt paints what it uncovers.
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().width() != resize->oldSize().width())
            refresh_panel();
    }
    return QObject::eventFilter(watched, event);
}

void macro_recording_fm_c::impl::refresh_panel(int from)
{
    panel->layout_from(from);
    // The scrolled contents grow with the panel: their own minimum would otherwise hold the scroll
    // range at the height a new macro started from.
    scroll_contents->setMinimumHeight(panel->minimumHeight());
    if (from > 0)
        panel->update(panel->changed_area());
    else
        panel->update();
}

void macro_recording_fm_c::impl::scroll_to_end()
{
    QScrollBar *bar = scroll_area->verticalScrollBar();
    if (bar->isVisible())
        bar->setValue(bar->maximum());
}

void macro_recording_fm_c::impl::show_recording_look()
{
    lb_start_creating->hide();
    lb_record_description->hide();
    btn_record->hide();
    record_button->show();
    btn_cancel->show();
    btn_save->show();
    tab_widget->setCurrentWidget(tab_record);
}

void macro_recording_fm_c::impl::show_view_look()
{
    lb_start_creating->hide();
    lb_record_description->hide();
    btn_record->hide();
    record_button->hide();
    btn_cancel->hide();
    btn_save->hide();
    tab_widget->setCurrentWidget(tab_edit);
    btn_close_macro->setVisible(!edit_mode);
}

// The form.

macro_recording_fm_c::macro_recording_fm_c(macro_editor_page_i *page, QWidget *parent)
    : QWidget(parent), d(std::make_unique<impl>(this, page))
{
    d->build();
    d->register_fonts();
    d->relayout();
}

macro_recording_fm_c::~macro_recording_fm_c()
{
    d->unhook();
}

void macro_recording_fm_c::start_new_macro(const QString &name)
{
    d->events.clear();
    d->recorder.start();
    d->panel->setMinimumHeight(100);
    d->scroll_contents->setMinimumHeight(100);
    d->macro_name = name;
    d->edit_macro_name->setText(name);
    d->edit_mode = true;
    d->panel->set_edit_mode(true);
    d->lb_start_creating->show();
    d->lb_record_description->show();
    d->btn_record->show();
    d->record_button->hide();
    d->btn_cancel->hide();
    d->btn_save->hide();
    d->tab_widget->setCurrentWidget(d->tab_record);
    d->btn_close_macro->show();
    d->refresh_panel();
    d->wg_top_panel->update();
    // A form that its parent's layout places keeps the size the layout gives it: only its hint follows
    // the contents, else the start screen would shrink it to the width of its widest control.
    if (QWidget *host = parentWidget(); host && host->layout() && host->layout()->indexOf(this) >= 0)
        updateGeometry();
    else
        adjustSize();
}

void macro_recording_fm_c::show_macro(macro_i *macro)
{
    d->lb_start_creating->hide();
    d->lb_record_description->hide();
    d->btn_record->hide();
    d->events.clear();
    if (!macro) {
        d->refresh_panel();
        return;
    }
    d->macro_name = macro->name();
    d->edit_macro_name->setText(d->macro_name);
    macro_record record;
    macro->get_record(record);
    d->events.load(record);
    d->refresh_panel();
    d->show_view_look();
    d->summary_trigger = macro->trigger_mode();
    d->summary_first_delay = 0;
    d->summary_various_delays = false;
    for (int i = 0; i < d->events.size(); ++i) {
        const u32 delay = d->events.at(i).delay;
        if (d->summary_first_delay == 0) {
            d->summary_first_delay = delay;
        } else if (delay != d->summary_first_delay && i != d->events.size() - 1) {
            d->summary_various_delays = true;
            break;
        }
    }
    d->summary_repeat = macro->repeat_count();
    d->show_summary();
    d->relayout();
    d->wg_top_panel->update();
    update();
}

void macro_recording_fm_c::ask_discard_changes(u32 reason)
{
    d->discard_reason = reason;
    stop_recording();
    auto *overlay = new confirm_overlay_fm_c(d.get(), this);
    d->confirm_overlay = overlay;
    overlay->set_texts(editor_text(278), editor_text(1152));
    overlay->set_warning_image(":/resource/graphic/icons/warning-l.png");
    overlay->set_ok_button_text(editor_text(3), ":/resource/graphic/icons/checkmark_green.png");
    overlay->set_cancel_button_text(editor_text(830), ":/resource/graphic/icons/crossmark_red.png");
    overlay->show_overlay();
    d->edit_mode = false;
    d->panel->set_edit_mode(false);
}

macro_record macro_recording_fm_c::build_macro_record()
{
    return d->events.to_record(d->macro_name, d->page->trigger_mode(), d->page->repeat_count());
}

QString macro_recording_fm_c::macro_name() const
{
    return d->macro_name;
}

const macro_event_list_c &macro_recording_fm_c::events() const
{
    return d->events;
}

bool macro_recording_fm_c::is_recording_macro() const
{
    return d->input->keyboard_hooked();
}

void macro_recording_fm_c::stop_recording()
{
    log_line(QStringLiteral("Macro record: User press stop record button"), true);
    d->unhook();
    if (isVisible())
        d->panel->update();
}

void macro_recording_fm_c::resume_recording()
{
    d->recorder.resume(macro_recorder_c::now_ms());
    d->hook();
}

void macro_recording_fm_c::remove_keyboard_hook()
{
    d->input->unhook_keyboard();
}

void macro_recording_fm_c::remove_mouse_hook()
{
    d->input->unhook_mouse();
}

void macro_recording_fm_c::randomize_delays()
{
    if (d->events.empty())
        return;
    d->events.set_delays([] { return 50 + u32((quint64(QRandomGenerator::global()->generate()) * 950) >> 32); });
    d->refresh_panel();
}

void macro_recording_fm_c::set_all_delays(u32 ms)
{
    if (d->events.empty())
        return;
    d->events.set_delays([ms] { return ms; });
    d->refresh_panel();
}

void macro_recording_fm_c::show_delays(bool show)
{
    if (d->events.empty())
        return;
    if (!show)
        d->events.set_delays([] { return 10u; });
    d->refresh_panel();
}

void macro_recording_fm_c::resizeEvent(QResizeEvent *event)
{
    d->layout_panel();
    d->layout_name_area();
    QWidget::resizeEvent(event);
}

void macro_recording_fm_c::showEvent(QShowEvent *event)
{
    d->layout_panel();
    d->layout_name_area();
    QWidget::showEvent(event);
}
