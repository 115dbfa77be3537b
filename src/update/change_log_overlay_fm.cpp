#include "update/change_log_overlay_fm.h"
#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/paths.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_scaled_button.h"
#include "widgets/forms/version_widget.h"
#include "widgets/overlays/overlay_kit.h"

#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

using namespace overlay_kit;

namespace {

constexpr u32 text_ok = 0;
constexpr u32 text_title = 117;
constexpr int middle_height = 80;
constexpr int title_height = 40;
constexpr int bottom_height = 83;
constexpr int side_margin = 40;
constexpr int version_height = 24;
constexpr int version_gap = 6;
const QString note_style = QStringLiteral("color: rgba(255, 255, 255, 153);background-color: transparent;border:none;");

} // namespace

change_log_overlay_fm_c::change_log_overlay_fm_c(change_log_overlay_owner_i *owner, QWidget *parent)
    : overlay_form_c(owner, parent)
{
    build();
    add_text_item(m_title, QStringLiteral("KELVANE"), 24, 0.02);
    add_text_item(m_ok, QStringLiteral("KELVANE Light"), 14, 0.05);
    attach_to_kernel();
    install_fade(m_content);
}

change_log_overlay_fm_c::~change_log_overlay_fm_c()
{
    for (QWidget *widget : std::as_const(m_note_widgets)) {
        widget->setParent(nullptr);
        delete widget;
    }
    if (has_owner())
        report_close();
}

void change_log_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("change_log_overlay_fm"));
    resize(1080, 720);
    m_content = make_panel(this, QStringLiteral("wg_content"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setStyleSheet(QStringLiteral("QWidget#wg_content{background-color: rgb(18, 21, 26);"
                                            "border-top-left-radius: 3px; border-top-right-radius: 3px;"
                                            "border-bottom-left-radius: 6px; border-bottom-right-radius: 6px;}"));
    m_middle = make_panel(m_content, QStringLiteral("wg_middle"));
    m_middle->setFixedHeight(middle_height);
    m_title = make_label(m_middle, QStringLiteral("lb_title"), QStringLiteral("color: rgb(255, 255, 255);"),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("CHANGELOG"));
    m_title->setWordWrap(true);
    m_title->setFixedHeight(title_height);

    m_scroll = make_list_scroll(m_content, m_list);

    m_bottom = make_panel(m_content, QStringLiteral("wg_bottom"));
    m_bottom->setFixedHeight(bottom_height);
    m_ok =
        make_button(m_bottom, QStringLiteral("btn_ok"), QStringLiteral(":/icons/resource/graphic/icons/checkmark.png"),
                    zorvik_button_c::RIGHT, Qt::white, Qt::white, QStringLiteral("OK"));
    connect(m_ok, &QPushButton::clicked, this, &change_log_overlay_fm_c::on_btn_ok_clicked);
    m_close = make_scaled_close_button(m_content);
    connect(m_close, &QPushButton::clicked, this, &change_log_overlay_fm_c::on_btn_ok_clicked);
}

void change_log_overlay_fm_c::show_overlay(u16 product_type)
{
    m_product_type = product_type;
    QFile file(find_file(change_log_dir(), QStringLiteral("ReleaseNotes.json")));
    if (file.open(QIODevice::ReadOnly))
        m_notes = read_release_notes(QJsonDocument::fromJson(file.readAll()), product_type);
    show_in_host();
}

void change_log_overlay_fm_c::on_faded_in()
{
    fill_list();
}

void change_log_overlay_fm_c::fill_list()
{
    if (m_filled)
        return;
    auto *languages = kernel_part<language_mgr_i>();
    if (!languages)
        return;
    m_filled = true;
    for (const auto &[version, lines] : release_notes_for(m_notes, languages->language())) {
        auto *header = new version_widget_c(m_list);
        header->set_version_text(version.normalized().toString());
        header->show();
        m_note_widgets.append(header);
        for (const QString &line : lines) {
            auto *text = new QTextEdit(m_list);
            text->setReadOnly(true);
            text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text->setFrameShape(QFrame::NoFrame);
            add_text_item(text, QStringLiteral("KELVANE"), 14, 0.02);
            text->setText(line);
            text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            text->setStyleSheet(note_style);
            QTextCursor cursor(text->document());
            cursor.select(QTextCursor::Document);
            QTextBlockFormat spacing;
            spacing.setLineHeight(4.0, QTextBlockFormat::LineDistanceHeight);
            cursor.mergeBlockFormat(spacing);
            cursor.movePosition(QTextCursor::End);
            text->setTextCursor(cursor);
            text->show();
            m_note_widgets.append(text);
        }
    }
    stack_notes();
}

void change_log_overlay_fm_c::stack_notes()
{
    const int width = m_scroll->viewport()->width();
    int y = 0;
    for (QWidget *widget : std::as_const(m_note_widgets)) {
        if (auto *text = qobject_cast<QTextEdit *>(widget)) {
            text->setFixedWidth(width);
            text->document()->setTextWidth(width);
            const int height = int(text->document()->size().height());
            text->setFixedHeight(height);
            text->move(0, y);
            y += height;
        } else {
            widget->setFixedSize(width, version_height);
            const int top = widget == m_note_widgets.first() ? y : y + version_gap;
            widget->move(0, top);
            y = top + version_height + 8;
        }
    }
    m_list->setFixedHeight(y);
}

void change_log_overlay_fm_c::retranslate(u16)
{
    m_title->setText(get_translated_text(text_title));
    m_ok->setText(to_title_case(get_translated_text(text_ok)));
}

void change_log_overlay_fm_c::relayout()
{
    m_ok->setFixedWidth(text_width(m_ok->text(), m_ok->font()) + icon_button_padding);
}

void change_log_overlay_fm_c::place_widgets()
{
    const int w = width() / 2;
    const int h = int(height() * 0.5057471264367817);
    m_content->setFixedSize(w, h);
    m_content->move((width() - w) / 2, (height() - h) / 2);
    m_middle->setGeometry(0, 0, w, middle_height);
    m_title->setGeometry(side_margin, (middle_height - title_height) / 2, w - 2 * side_margin - m_close->width(),
                         title_height);
    m_bottom->setGeometry(0, h - bottom_height, w, bottom_height);
    m_scroll->setGeometry(side_margin, middle_height, w - side_margin, h - middle_height - bottom_height);
    m_ok->move(w - 30 - m_ok->width(), 13);
    m_close->move(w - 8 - m_close->width(), 8);
    m_close->raise();
}

void change_log_overlay_fm_c::resizeEvent(QResizeEvent *event)
{
    place_widgets();
    stack_notes();
    QWidget::resizeEvent(event);
}

void change_log_overlay_fm_c::showEvent(QShowEvent *event)
{
    place_widgets();
    stack_notes();
    QWidget::showEvent(event);
}

void change_log_overlay_fm_c::report_close()
{
    owner_as<change_log_overlay_owner_i>()->on_overlay_closed();
}

void change_log_overlay_fm_c::on_btn_ok_clicked()
{
    fade_out();
}
