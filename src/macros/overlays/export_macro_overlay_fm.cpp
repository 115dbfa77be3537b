#include "macros/overlays/export_macro_overlay_fm.h"

#include "macros/library/macro_library_file.h"
#include "macros/manager/library_menu_groups.h"
#include "macros/overlays/export_macro_group.h"
#include "macros/overlays/macro_file_dialog.h"
#include "macros/overlays/macro_import_list.h"
#include "shared/kernel_access.h"
#include "shared/log.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>

using namespace overlay_kit;

namespace {

// clang-format off
constexpr u32 text_cancel              = 3;
constexpr u32 text_done                = 14;
constexpr u32 text_export              = 82;
constexpr u32 text_exported            = 131;
constexpr u32 text_dialog_caption      = 133;
constexpr u32 text_title               = 171;
// clang-format on

constexpr int buttons_gap = 12;
constexpr int buttons_right = 24;
constexpr int final_block = 174;

}

export_macro_overlay_fm_c::export_macro_overlay_fm_c(export_macro_overlay_owner_i *owner, QWidget *parent)
    : overlay_form_c(owner, parent)
{
    build();
    install_fade(m_content);
}

export_macro_overlay_fm_c::~export_macro_overlay_fm_c()
{
    discard_macro_file_dialog(m_dialog, this);
    if (m_close_timer)
        m_close_timer->stop();
    if (!m_finished && has_owner()) {
        m_finished = true;
        report_close();
    }
}

void export_macro_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("export_macro_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(750, 870);
    m_content = make_panel(this, QStringLiteral("wg_content"));
    m_pages = make_page_stack(m_content);
    m_start_page = build_start_page();
    m_final_page = build_final_page();
    m_pages->addWidget(m_start_page);
    m_pages->addWidget(m_final_page);
    auto *fill = new QGridLayout(m_content);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_pages);
    connect(m_pages, &QStackedWidget::currentChanged, this, &export_macro_overlay_fm_c::on_tabWidget_currentChanged);
}

QWidget *export_macro_overlay_fm_c::build_start_page()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tab_start"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("QWidget#tab_start{background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                       " stop:0 rgba(24, 28, 34, 255), stop:1 rgba(32, 39, 49, 255));"
                                       " border-radius: 6px;}"));

    auto *header = make_panel(page, QStringLiteral("widget_2"));
    header->setFixedHeight(80);
    m_title = make_label(header, QStringLiteral("lb_title"), QStringLiteral("color: white;"),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("EXPORT MACROS"));
    m_title->setWordWrap(false);
    m_close = make_close_button(header);
    connect(m_close, &QPushButton::clicked, this, &export_macro_overlay_fm_c::on_btn_close_clicked);
    auto *header_grid = new QGridLayout(header);
    header_grid->setContentsMargins(0, 0, 20, 0);
    header_grid->addWidget(m_title, 0, 0);
    header_grid->addWidget(m_close, 0, 1);

    m_scroll = make_list_scroll(page, m_list);

    m_buttons = make_panel(page, QStringLiteral("wg_buttons_area"));
    m_buttons->setFixedHeight(46);
    m_cancel = make_button(m_buttons, QStringLiteral("btn_cancel"), QString(), zorvik_button_c::NO_ICON,
                           cancel_pink_pressed, cancel_pink, QStringLiteral("Cancel"));
    connect(m_cancel, &QPushButton::clicked, this, &export_macro_overlay_fm_c::on_btn_cancel_clicked);
    m_done = new zorvik_solid_button_c(m_buttons);
    m_done->setObjectName(QStringLiteral("btn_done"));
    m_done->setText(QStringLiteral("Export"));
    m_done->setFixedHeight(button_height);
    m_done->setIcon(QIcon(QStringLiteral(":/icons/resource/graphic/icons/checkmark.png")));
    m_done->setIconSize({24, 24});
    m_done->set_style(1);
    connect(m_done, &QPushButton::clicked, this, &export_macro_overlay_fm_c::on_btn_done_clicked);

    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 0, 0, 24);
    grid->setSpacing(0);
    grid->addWidget(header, 0, 0);
    grid->addWidget(m_scroll, 1, 0);
    grid->addWidget(m_buttons, 2, 0);
    return page;
}

QWidget *export_macro_overlay_fm_c::build_final_page()
{
    auto *page = make_panel(nullptr, QStringLiteral("tab_final"));
    m_success = make_success_mark(page);
    m_finish_title = make_label(page, QStringLiteral("lb_finish_title"), QStringLiteral("color: white;"),
                                Qt::AlignCenter, QStringLiteral("DONE!"));
    m_finish_description = make_label(page, QStringLiteral("lb_finish_description"), description_style, Qt::AlignCenter,
                                      QStringLiteral("Your macros have successfully \nbeen exported."));
    return page;
}

void export_macro_overlay_fm_c::show_overlay()
{
    macro_mgr_i *library = find_macro_mgr();
    for (const QString &name : library ? library->get_group_names() : QList<QString>()) {
        auto *group = new export_macro_group_c(this, m_list);
        m_groups.append(group);
        group->set_group_name(name);
        for (const QString &member : library->get_member_names(name))
            group->add_member(member);
        group->set_expanded(true, false);
    }
    add_text_item(m_title, QStringLiteral("KELVANE"), 18, 0.05);
    add_text_item(m_finish_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_finish_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    add_text_item(m_done, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_cancel, QStringLiteral("KELVANE Light"), 14, 0.05);
    for (export_macro_group_c *group : std::as_const(m_groups)) {
        add_text_item(group->group_box(), QStringLiteral("KELVANE Light"), 14, 0.05);
        for (zorvik_check_box_c *box : group->member_boxes())
            add_text_item(box, QStringLiteral("KELVANE Light"), 14, 0.05);
    }
    attach_to_kernel();
    enter_host();
    if (m_pages->currentWidget() != m_start_page)
        m_pages->setCurrentWidget(m_start_page);
    m_done->setEnabled(false);
    place_widgets();
    fade_in();
}

void export_macro_overlay_fm_c::retranslate(u16)
{
    m_title->setText(get_translated_text(text_title));
    m_done->setText(get_translated_text(text_export));
    m_cancel->setText(get_translated_text(text_cancel));
    m_finish_title->setText(get_translated_text(text_done) + u'!');
    m_finish_description->setText(get_translated_text(text_exported));
}

void export_macro_overlay_fm_c::relayout()
{
    m_done->setFixedWidth(text_width(m_done->text(), m_done->font()) + icon_button_padding);
    m_cancel->setFixedWidth(text_width(m_cancel->text(), m_done->font()) + icon_button_padding);
}

void export_macro_overlay_fm_c::place_widgets()
{
    const int w = width();
    const int h = height();
    m_content->setFixedSize(w * 230 / 750, h * 650 / 870);
    m_content->move(w * 260 / 750, (h - m_content->height()) / 2);
    m_content->layout()->activate();
    m_start_page->layout()->activate();

    m_done->move(m_buttons->width() - buttons_right - m_done->width(), 6);
    m_cancel->move(m_done->x() - buttons_gap - m_cancel->width(), 6);

    const int t = m_pages->width();
    const int y0 = (m_pages->height() - final_block) / 2;
    m_success->move((t - m_success->width()) / 2, y0);
    m_finish_title->setGeometry(0, y0 + 88, t, 30);
    m_finish_description->setGeometry(0, y0 + 138, t, 36);

    if (m_list->width() >= 1)
        restack_groups();
}

void export_macro_overlay_fm_c::restack_groups()
{
    int y = 0;
    for (export_macro_group_c *group : std::as_const(m_groups)) {
        group->move(0, y);
        group->setFixedWidth(m_list->width());
        group->relayout();
        y += group->height();
    }
    m_list->setFixedHeight(y);
}

void export_macro_overlay_fm_c::update_export_button()
{
    const bool any = std::any_of(m_groups.begin(), m_groups.end(),
                                 [](const export_macro_group_c *group) { return group->any_member_checked(); });
    if (m_done->isEnabled() != any)
        m_done->setEnabled(any);
}

void export_macro_overlay_fm_c::resizeEvent(QResizeEvent *event)
{
    place_widgets();
    QWidget::resizeEvent(event);
}

void export_macro_overlay_fm_c::showEvent(QShowEvent *event)
{
    place_widgets();
    QWidget::showEvent(event);
}

void export_macro_overlay_fm_c::on_faded_in()
{
    for (export_macro_group_c *group : std::as_const(m_groups))
        group->set_expanded(false, false);
    restack_groups();
}

void export_macro_overlay_fm_c::on_btn_done_clicked()
{
    if (!m_finished && !m_dialog && m_pages->currentWidget() == m_start_page)
        fade_out();
}

void export_macro_overlay_fm_c::on_faded_out()
{
    // Export was clicked and the list has faded: the user picks the file.
    if (m_finished || m_dialog)
        return;
    m_dialog = open_macro_file_dialog(this, get_translated_text(text_dialog_caption), macro_file_mode::save,
                                      [this](const QString &path) { on_file_chosen(path); });
}

void export_macro_overlay_fm_c::on_file_chosen(const QString &path)
{
    // The final page belongs to a written file only: a failed export closes as a cancelled one,
    // and the owner hears false.
    if (path.isEmpty() || !export_to_file(path)) {
        finish();
        return;
    }
    // The content reappears at once, on the final page.
    forget_fade();
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1.0);
    m_content->setGraphicsEffect(effect);
    m_pages->setCurrentWidget(m_final_page);
}

bool export_macro_overlay_fm_c::export_to_file(const QString &path)
{
    macro_group_list list;
    if (macro_mgr_i *library = find_macro_mgr()) {
        for (const export_macro_group_c *group : std::as_const(m_groups)) {
            for (const zorvik_check_box_c *box : group->member_boxes()) {
                if (!box->isChecked())
                    continue;
                macro_i *macro = library->find_macro(group->group_name(), box->text());
                if (!macro)
                    continue;
                macro_record record;
                macro->get_record(record);
                add_to_group_list(list, group->group_name(), record);
            }
        }
    }
    QString error;
    if (!write_macro_file_atomically(path, list, &error)) {
        log_line(QStringLiteral("Export macros to %1 failed: %2").arg(path, error), true);
        return false;
    }
    m_exported = true;
    return true;
}

void export_macro_overlay_fm_c::on_tabWidget_currentChanged(int)
{
    if (m_pages->currentWidget() != m_final_page)
        return;
    place_widgets();
    if (!m_close_timer) {
        m_close_timer = new QTimer(this);
        m_close_timer->setSingleShot(true);
        connect(m_close_timer, &QTimer::timeout, this, &export_macro_overlay_fm_c::finish);
    }
    m_close_timer->start(success_ms);
}

void export_macro_overlay_fm_c::on_btn_cancel_clicked()
{
    finish();
}

void export_macro_overlay_fm_c::on_btn_close_clicked()
{
    finish();
}

void export_macro_overlay_fm_c::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_close_timer)
        m_close_timer->stop();
    if (tell_owner())
        close_in_host();
}

void export_macro_overlay_fm_c::report_close()
{
    owner_as<export_macro_overlay_owner_i>()->on_export_overlay_closed(m_exported);
}
