#include "macros/overlays/import_macro_overlay_fm.h"

#include "macros/library/macro.h"
#include "macros/library/macro_library_file.h"
#include "macros/overlays/macro_file_dialog.h"
#include "macros/overlays/macro_import_list.h"
#include "shared/byte_reader.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QDebug>
#include <QEvent>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QTimer>
#include <QVariantAnimation>

using namespace overlay_kit;

namespace {

// clang-format off
constexpr u32 text_cancel              = 3;
constexpr u32 text_oops                = 4;
constexpr u32 text_please_wait         = 10;
constexpr u32 text_done                = 14;
constexpr u32 text_replacing           = 134;
constexpr u32 text_imported            = 135;
constexpr u32 text_keep_both           = 136;
constexpr u32 text_replace             = 137;
constexpr u32 text_apply_all           = 138;
constexpr u32 text_conflict            = 139;
constexpr u32 text_dialog_caption      = 140;
// clang-format on

constexpr int content_height = 442;
constexpr int button_gap = 12;

}

import_macro_overlay_fm_c::import_macro_overlay_fm_c(import_macro_overlay_owner_i *owner, QWidget *parent)
    : overlay_form_c(owner, parent)
{
    build();
    m_rotate->installEventFilter(this);
    install_fade(m_content);
    fade_effect()->setOpacity(1.0);
    add_text_item(m_start_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_process_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_finish_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_start_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    add_text_item(m_process_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    add_text_item(m_finish_description, QStringLiteral("KELVANE Light"), 14, 0.02);
    add_text_item(m_keep_both, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_replace, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_cancel, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_apply_all, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
}

import_macro_overlay_fm_c::~import_macro_overlay_fm_c()
{
    unsubscribe_messages(this);
    discard_macro_file_dialog(m_dialog, this);
    if (m_spinner)
        m_spinner->stop();
    if (m_processing_timer)
        m_processing_timer->stop();
    if (m_final_timer)
        m_final_timer->stop();
    if (!m_finished && has_owner()) {
        m_finished = true;
        report_close();
    }
}

void *import_macro_overlay_fm_c::query_interface(const iid &asked)
{
    if (asked == msg_observer_i::id)
        return static_cast<msg_observer_i *>(this);
    return form_base_c::query_interface(asked);
}

void import_macro_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("import_macro_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(828, 639);
    m_content = make_panel(this, QStringLiteral("wg_content"));
    m_content->setFixedHeight(content_height);
    m_pages = make_page_stack(m_content);
    m_start_page = build_start_page();
    m_processing_page = build_processing_page();
    m_final_page = build_final_page();
    m_pages->addWidget(m_start_page);
    m_pages->addWidget(m_processing_page);
    m_pages->addWidget(m_final_page);
    m_pages->setCurrentWidget(m_start_page);
    auto *fill = new QGridLayout(m_content);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(m_pages);
    connect(m_pages, &QStackedWidget::currentChanged, this, &import_macro_overlay_fm_c::on_tabWidget_currentChanged);
}

QWidget *import_macro_overlay_fm_c::build_start_page()
{
    auto *page = make_panel(nullptr, QStringLiteral("tab_start"));
    m_warning = make_picture(page, QStringLiteral("wg_warning"),
                             QStringLiteral("://resource/graphic/icons/warning-l.png"), 48, 48);
    m_start_title = make_label(page, QStringLiteral("lb_start_title"), title_style, Qt::AlignHCenter | Qt::AlignTop,
                               QStringLiteral("OOPS!"));
    m_start_description =
        make_label(page, QStringLiteral("lb_start_description"), description_style, Qt::AlignCenter, QString());
    // The names come from a file.
    m_start_description->setTextFormat(Qt::PlainText);
    m_cancel = make_button(page, QStringLiteral("btn_cancel"),
                           QStringLiteral(":/icons/resource/graphic/icons/cross_small.png"), zorvik_button_c::LEFT,
                           cancel_pink_pressed, cancel_pink, QStringLiteral("Cancel"));
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    m_replace =
        make_button(page, QStringLiteral("btn_replace"), QStringLiteral(":/icons/resource/graphic/icons/checkmark.png"),
                    zorvik_button_c::RIGHT, confirm_green, confirm_green, QStringLiteral("Replace"));
    m_keep_both = make_button(page, QStringLiteral("btn_keep_both"),
                              QStringLiteral(":/icons/resource/graphic/icons/checkmark.png"), zorvik_button_c::RIGHT,
                              confirm_green, confirm_green, QStringLiteral("Keep both"));
    m_apply_all = new zorvik_check_box_c(QStringLiteral("Apply to all"), page);
    m_apply_all->setObjectName(QStringLiteral("cb_apply_all"));
    m_apply_all->setFixedHeight(20);
    m_apply_all->setChecked(false);
    connect(m_cancel, &QPushButton::clicked, this, &import_macro_overlay_fm_c::on_btn_cancel_clicked);
    connect(m_replace, &QPushButton::clicked, this, &import_macro_overlay_fm_c::on_btn_replace_clicked);
    connect(m_keep_both, &QPushButton::clicked, this, &import_macro_overlay_fm_c::on_btn_keep_both_clicked);
    return page;
}

QWidget *import_macro_overlay_fm_c::build_processing_page()
{
    auto *page = make_panel(nullptr, QStringLiteral("tab_processing"));
    m_rotate = new QWidget(page);
    m_rotate->setObjectName(QStringLiteral("wg_rotate"));
    m_rotate->setFixedSize(48, 48);
    m_process_title = make_label(page, QStringLiteral("lb_process_title"), QStringLiteral("color: white;"),
                                 Qt::AlignCenter, QStringLiteral("REPLACING MACROS"));
    m_process_description = make_label(page, QStringLiteral("lb_process_description"), description_style,
                                       Qt::AlignCenter, QStringLiteral("This may take a few moments. \nPlease wait."));
    return page;
}

QWidget *import_macro_overlay_fm_c::build_final_page()
{
    auto *page = make_panel(nullptr, QStringLiteral("tab_final"));
    m_success = make_success_mark(page);
    m_finish_title = make_label(page, QStringLiteral("lb_finish_title"), QStringLiteral("color: white;"),
                                Qt::AlignCenter, QStringLiteral("DONE!"));
    m_finish_description = make_label(page, QStringLiteral("lb_finish_description"), description_style, Qt::AlignCenter,
                                      QStringLiteral("Your macros have successfully \nbeen imported."));
    return page;
}

void import_macro_overlay_fm_c::show_overlay()
{
    enter_host();
    if (m_pages->currentWidget() != m_start_page)
        m_pages->setCurrentWidget(m_start_page);
    m_content->hide();
}

void import_macro_overlay_fm_c::showEvent(QShowEvent *event)
{
    place_widgets();
    QWidget::showEvent(event);
    // The host shows the overlay again whenever a form above it closes: the file is asked for once.
    if (std::exchange(m_dialog_asked, true))
        return;
    QTimer::singleShot(dialog_delay_ms, this, &import_macro_overlay_fm_c::choose_file);
}

void import_macro_overlay_fm_c::resizeEvent(QResizeEvent *event)
{
    place_widgets();
    QWidget::resizeEvent(event);
}

void import_macro_overlay_fm_c::choose_file()
{
    if (m_finished || m_finishing)
        return;
    m_dialog = open_macro_file_dialog(this, get_translated_text(text_dialog_caption), macro_file_mode::open,
                                      [this](const QString &path) { on_file_chosen(path); });
}

void import_macro_overlay_fm_c::on_file_chosen(const QString &path)
{
    if (path.isEmpty() || !load_file(path)) {
        finish_now();
        return;
    }
    m_content->show();
    place_widgets();
}

bool import_macro_overlay_fm_c::load_file(const QString &path)
{
    macro_file_contents file = read_macro_file(path);
    switch (file.status) {
    case macro_file_status::missing:
    case macro_file_status::unreadable:
        return false;
    // A file damaged after its magic is no more a macro file than one of another magic.
    case macro_file_status::wrong_magic:
    case macro_file_status::damaged:
        qDebug().noquote() << "File is not correct";
        return false;
    case macro_file_status::loaded:
        break;
    }
    auto *owner = owner_as<import_macro_overlay_owner_i>();
    if (!owner)
        return false;
    for (const macro_group &group : std::as_const(file.groups)) {
        for (const macro_record &record : group.macros) {
            if (owner->macro_is_identical(group.name, record))
                continue;
            if (owner->macro_exists(group.name, macro_record_name(record)))
                add_to_group_list(m_conflicts, group.name, record);
            else
                add_to_group_list(m_imports, group.name, record);
        }
    }
    if (m_conflicts.isEmpty()) {
        m_pages->setCurrentWidget(m_processing_page);
        return true;
    }
    if (m_pages->currentWidget() != m_start_page)
        m_pages->setCurrentWidget(m_start_page);
    m_group_index = 0;
    m_record_index = 0;
    show_conflict();
    return true;
}

void import_macro_overlay_fm_c::show_conflict()
{
    if (m_group_index >= m_conflicts.size() || m_record_index >= m_conflicts[m_group_index].macros.size())
        return;
    const macro_group &entry = m_conflicts[m_group_index];
    m_start_description->setText(
        get_translated_text(text_conflict).arg(macro_record_name(entry.macros[m_record_index]), entry.name));
}

bool import_macro_overlay_fm_c::answering() const
{
    return !m_finishing && !m_finished && m_content->isVisible() && m_pages->currentWidget() == m_start_page &&
           fade_animation()->state() != QAbstractAnimation::Running;
}

macro_record *import_macro_overlay_fm_c::current_conflict(bool keep_both)
{
    if (m_group_index >= m_conflicts.size()) {
        qDebug().noquote() << (keep_both ? "Macro group index is not correct! Keep, "
                                         : "Macro group index is not correct! Replace, ")
                           << m_conflicts.size() << m_group_index;
        return nullptr;
    }
    macro_group &entry = m_conflicts[m_group_index];
    if (m_record_index >= entry.macros.size()) {
        qDebug().noquote() << (keep_both ? "Macro member index is not correct! Keep, "
                                         : "Macro member index is not correct! Replace, ")
                           << entry.macros.size() << m_record_index;
        return nullptr;
    }
    return &entry.macros[m_record_index];
}

void import_macro_overlay_fm_c::on_btn_replace_clicked()
{
    if (!answering())
        return;
    macro_record *record = current_conflict(false);
    if (!record)
        return;
    if (!m_apply_all->isChecked()) {
        add_to_group_list(m_imports, m_conflicts[m_group_index].name, *record);
        fade_out();
        return;
    }
    answer_rest(false);
}

void import_macro_overlay_fm_c::on_btn_keep_both_clicked()
{
    if (!answering())
        return;
    macro_record *record = current_conflict(true);
    if (!record)
        return;
    if (!m_apply_all->isChecked()) {
        keep_both(m_conflicts[m_group_index].name, *record, true);
        fade_out();
        return;
    }
    answer_rest(true);
}

void import_macro_overlay_fm_c::answer_rest(bool keep)
{
    for (; m_group_index < m_conflicts.size(); ++m_group_index, m_record_index = 0) {
        macro_group &entry = m_conflicts[m_group_index];
        for (; m_record_index < entry.macros.size(); ++m_record_index) {
            if (keep)
                keep_both(entry.name, entry.macros[m_record_index], false);
            else
                add_to_group_list(m_imports, entry.name, entry.macros[m_record_index]);
        }
    }
    m_pages->setCurrentWidget(m_processing_page);
}

void import_macro_overlay_fm_c::keep_both(const QString &group, macro_record &record, bool single)
{
    const QString old_name = macro_record_name(record);
    const QString new_name = unique_name(group, old_name);
    if (single)
        qDebug().noquote() << "Rename macro from " << old_name << "to" << new_name;
    set_macro_record_name(record, new_name);
    add_to_group_list(m_imports, group, record);
}

QString import_macro_overlay_fm_c::unique_name(const QString &group, const QString &name)
{
    auto *owner = owner_as<import_macro_overlay_owner_i>();
    return unique_macro_name(name, [&](const QString &candidate) {
        return (owner && owner->macro_exists(group, candidate)) || list_has_macro(group, candidate);
    });
}

bool import_macro_overlay_fm_c::list_has_macro(const QString &group, const QString &name) const
{
    return group_list_has_macro(m_conflicts, group, name) || group_list_has_macro(m_imports, group, name);
}

void import_macro_overlay_fm_c::on_faded_in()
{
    if (m_finishing)
        return;
    show_conflict();
}

void import_macro_overlay_fm_c::on_faded_out()
{
    if (m_finishing) {
        finish_now();
        return;
    }
    // A single answer has faded the question out: on to the next one.
    if (m_group_index < m_conflicts.size() && ++m_record_index >= m_conflicts[m_group_index].macros.size()) {
        ++m_group_index;
        m_record_index = 0;
    }
    if (m_group_index >= m_conflicts.size())
        m_pages->setCurrentWidget(m_processing_page);
    else
        show_conflict();
    fade_in();
}

void import_macro_overlay_fm_c::on_btn_cancel_clicked()
{
    if (m_finishing || m_finished || m_pages->currentWidget() != m_start_page)
        return;
    m_imports.clear();
    fade_out_and_finish();
}

void import_macro_overlay_fm_c::on_tabWidget_currentChanged(int)
{
    QWidget *page = m_pages->currentWidget();
    if (page == m_processing_page) {
        if (!m_spinner)
            m_spinner = make_turn_animation(this, m_rotate, m_angle);
        m_spinner->start();
        if (!m_processing_timer) {
            m_processing_timer = new QTimer(this);
            m_processing_timer->setSingleShot(true);
            connect(m_processing_timer, &QTimer::timeout, this, &import_macro_overlay_fm_c::on_processing_timeout);
        }
        // A module unloaded while it takes up the library never reports the end.
        subscribe_messages(this, {MSG_MACRO_TARGET_ADDED, MSG_MACRO_TARGET_REMOVED, MSG_MODULE_UNLOADED});
        auto *owner = owner_as<import_macro_overlay_owner_i>();
        m_kept = owner && owner->import_macros(m_imports);
        m_processing_timer->start(processing_ms);
    } else if (page == m_final_page) {
        if (m_spinner)
            m_spinner->stop();
        place_widgets();
        if (!m_final_timer) {
            m_final_timer = new QTimer(this);
            m_final_timer->setSingleShot(true);
            connect(m_final_timer, &QTimer::timeout, this, &import_macro_overlay_fm_c::fade_out_and_finish);
        }
        m_final_timer->start(final_ms);
    }
}

void import_macro_overlay_fm_c::on_processing_timeout()
{
    if (!m_busy.isEmpty() || m_pages->currentWidget() != m_processing_page)
        return;
    // An import the library could not keep is no success: the overlay closes without "done".
    if (m_kept)
        m_pages->setCurrentWidget(m_final_page);
    else
        fade_out_and_finish();
}

void import_macro_overlay_fm_c::on_msg_notify(u32 msg_id, QByteArray payload)
{
    if (m_pages->currentWidget() != m_processing_page)
        return;
    const std::optional<qint16> type = byte_reader(payload).i16();
    if (!type)
        return;
    const u16 device_type = static_cast<u16>(*type);
    if (msg_id == MSG_MACRO_TARGET_ADDED) {
        if (!m_busy.contains(device_type))
            m_busy.append(device_type);
        m_processing_timer->stop();
    } else if (msg_id == MSG_MACRO_TARGET_REMOVED || msg_id == MSG_MODULE_UNLOADED) {
        release_type(device_type);
    }
}

void import_macro_overlay_fm_c::release_type(u16 type)
{
    if (!m_busy.removeOne(type) || !m_busy.isEmpty())
        return;
    // Another device may be about to begin: "done" waits for a quiet moment.
    m_processing_timer->start(processing_ms);
}

void import_macro_overlay_fm_c::fade_out_and_finish()
{
    if (m_finishing || m_finished)
        return;
    m_finishing = true;
    fade_out();
}

void import_macro_overlay_fm_c::finish_now()
{
    if (m_finished)
        return;
    m_finished = true;
    unsubscribe_messages(this);
    if (tell_owner())
        close_in_host();
}

void import_macro_overlay_fm_c::report_close()
{
    owner_as<import_macro_overlay_owner_i>()->on_import_overlay_closed();
}

void import_macro_overlay_fm_c::retranslate(u16)
{
    m_start_title->setText(get_translated_text(text_oops));
    m_cancel->setText(get_translated_text(text_cancel));
    m_replace->setText(get_translated_text(text_replace));
    m_keep_both->setText(get_translated_text(text_keep_both));
    m_apply_all->setText(get_translated_text(text_apply_all));
    m_process_title->setText(get_translated_text(text_replacing));
    m_process_description->setText(get_translated_text(text_please_wait));
    m_finish_title->setText(get_translated_text(text_done) + u'!');
    m_finish_description->setText(get_translated_text(text_imported));
    show_conflict();
}

void import_macro_overlay_fm_c::relayout()
{
    for (zorvik_button_c *button : {m_cancel, m_replace, m_keep_both})
        button->setFixedWidth(text_width(button->text(), m_cancel->font()) + icon_button_padding);
    m_apply_all->setFixedWidth(text_width(m_apply_all->text(), m_apply_all->font()) + check_box_padding);
    place_widgets();
}

void import_macro_overlay_fm_c::place_widgets()
{
    const int w = width();
    m_content->setFixedWidth(w);
    m_content->move(0, (height() - m_content->height()) / 2);
    m_content->layout()->activate();
    const int s = m_pages->width();
    const int h = m_pages->height();

    const int y1 = (h - 318) / 2;
    m_warning->move((s - m_warning->width()) / 2, y1);
    m_start_title->setGeometry(0, y1 + 88, s, 60);
    m_start_description->setGeometry(0, y1 + 138, s, 54);
    int x = (s - m_cancel->width() - m_replace->width() - m_keep_both->width() - 2 * button_gap) / 2;
    for (zorvik_button_c *button : {m_cancel, m_replace, m_keep_both}) {
        button->move(x, y1 + 214);
        x += button->width() + button_gap;
    }
    m_apply_all->move((s - m_apply_all->width()) / 2, y1 + 294);

    const int y2 = (h - 204) / 2;
    m_rotate->move((s - m_rotate->width()) / 2, y2);
    m_process_title->setGeometry(0, y2 + 88, s, 30);
    m_process_description->setGeometry(0, y2 + 168, s, 36);

    const int y3 = (h - 174) / 2;
    m_success->move((s - m_success->width()) / 2, y3);
    m_finish_title->setGeometry(0, y3 + 88, s, 30);
    m_finish_description->setGeometry(0, y3 + 138, s, 36);
}

bool import_macro_overlay_fm_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_rotate && event->type() == QEvent::Paint)
        paint_turned_picture(m_rotate, m_angle);
    return QWidget::eventFilter(watched, event);
}
