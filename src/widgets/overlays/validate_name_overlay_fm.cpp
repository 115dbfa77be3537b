#include "widgets/overlays/validate_name_overlay_fm.h"

#include "shared/kernel_access.h"
#include "widgets/buttons/zorvik_button.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/buttons/zorvik_solid_button.h"
#include "widgets/overlays/overlay_kit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace overlay_kit;

namespace {
constexpr u32 text_cancel = 3;
constexpr u32 text_done = 926;
constexpr int default_max_length = 128;
const QString accepted_sign = QStringLiteral(":/resource/graphic/icons/checkmark_green.png");
const QString refused_sign = QStringLiteral(":/resource/graphic/icons/crossmark_red.png");
const QString accepted_border = QStringLiteral("255, 255, 255, 25");
const QString accepted_hint = QStringLiteral("255, 255, 255, 153");
const QString refused_colour = QStringLiteral("255, 68, 131, 255");
}

validate_name_overlay_fm_c::validate_name_overlay_fm_c(validate_name_overlay_fm_owner_i *owner, QWidget *parent)
    : overlay_form_c(owner, parent)
{
    build();
    install_fade(nullptr);
    m_hint->clear();
    add_text_item(m_title, QStringLiteral("KELVANE"), 18, 0.05);
    add_text_item(m_edit, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_cancel, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_done, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_hint, QStringLiteral("KELVANE Light"), 12, 0.02);
    attach_to_kernel();
    apply_state_style();
    m_sign->hide();
}

validate_name_overlay_fm_c::~validate_name_overlay_fm_c()
{
    if (has_owner())
        report_close();
}

void validate_name_overlay_fm_c::build()
{
    setObjectName(QStringLiteral("validate_name_overlay_fm"));
    setWindowTitle(QStringLiteral("Form"));
    resize(777, 569);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("wg_content"));
    m_content->setAttribute(Qt::WA_StyledBackground);
    m_content->setFixedSize(368, 220);
    m_content->setStyleSheet(
        QStringLiteral("QWidget#wg_content{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 rgba(24, 28, 34, 255), stop:1 rgba(32, 39, 49, 255)); border-radius:6px}"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_content, 0, 0, Qt::AlignCenter);

    m_title = make_label(m_content, QStringLiteral("lb_title"), QStringLiteral("color: rgba(255, 255, 255, 255);"),
                         Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RENAME"));
    m_title->setWordWrap(false);
    m_title->setGeometry(24, 30, 281, 22);
    m_edit = new QLineEdit(m_content);
    m_edit->setObjectName(QStringLiteral("edit_name"));
    m_edit->setFixedHeight(40);
    m_edit->setMaxLength(default_max_length);
    m_hint = make_label(m_content, QStringLiteral("lb_hint"), QString(), Qt::AlignLeft | Qt::AlignVCenter,
                        QStringLiteral("Name already exists"));
    m_hint->setWordWrap(false);
    m_sign = new QWidget(m_content);
    m_sign->setObjectName(QStringLiteral("wg_validate_sign"));
    m_sign->setAttribute(Qt::WA_StyledBackground);
    m_sign->setFixedSize(24, 24);

    m_done = new zorvik_solid_button_c(m_content);
    m_done->setObjectName(QStringLiteral("btn_done"));
    m_done->setText(QStringLiteral("Done"));
    m_done->setFixedHeight(button_height);
    m_done->setIcon(QIcon(QStringLiteral(":/icons/resource/graphic/icons/checkmark.png")));
    m_done->setIconSize({24, 24});
    m_done->set_style(1);
    m_cancel = make_button(m_content, QStringLiteral("btn_cancel"), QString(), zorvik_button_c::NO_ICON,
                           QColor(255, 255, 255, 204), QColor(255, 255, 255, 255), QStringLiteral("Cancel"));
    m_close = make_close_button(m_content);

    connect(m_edit, &QLineEdit::textChanged, this, &validate_name_overlay_fm_c::on_edit_name_textChanged);
    connect(m_done, &QPushButton::clicked, this, &validate_name_overlay_fm_c::on_btn_done_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &validate_name_overlay_fm_c::on_btn_cancel_clicked);
    connect(m_close, &QPushButton::clicked, this, &validate_name_overlay_fm_c::on_btn_close_clicked);
}

void validate_name_overlay_fm_c::set_max_length(qint32 length)
{
    m_edit->setMaxLength(std::max(1, length));
}

void validate_name_overlay_fm_c::show_overlay(const QString &title, const QString &name)
{
    m_name = name;
    m_accepted = true;
    m_title->setText(title);
    m_edit->setText(name);
    show_in_host();
}

void validate_name_overlay_fm_c::retranslate(u16)
{
    m_cancel->setText(get_translated_text(text_cancel));
    m_done->setText(get_translated_text(text_done));
}

void validate_name_overlay_fm_c::relayout()
{
    m_cancel->setFixedWidth(text_width(m_cancel->text(), m_cancel->font()) + 48);
    m_done->setFixedWidth(text_width(m_done->text(), m_cancel->font()) + icon_button_padding);
}

void validate_name_overlay_fm_c::place_widgets()
{
    const int w = m_content->width();
    const int x = w - m_cancel->width() - m_done->width() - 36;
    m_cancel->move(x, 156);
    m_done->move(x + m_cancel->width() + 12, 156);
    m_close->move(w - m_close->width() - 12, 20);
    m_sign->move(w - m_sign->width() - 32, 88);
    m_edit->setGeometry(24, 80, w - 48, 40);
    m_hint->setGeometry(30, 124, w - 60, 16);
    m_sign->raise();
}

void validate_name_overlay_fm_c::resizeEvent(QResizeEvent *event)
{
    place_widgets();
    QWidget::resizeEvent(event);
}

void validate_name_overlay_fm_c::showEvent(QShowEvent *event)
{
    place_widgets();
    m_edit->setFocus();
    QWidget::showEvent(event);
}

void validate_name_overlay_fm_c::keyPressEvent(QKeyEvent *event)
{
    // Esc reaches the form when no shortcut took it, as within the name field.
    if (event->key() == Qt::Key_Escape) {
        m_close->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void validate_name_overlay_fm_c::report_close()
{
    owner_as<validate_name_overlay_fm_owner_i>()->on_validate_name_overlay_close(this);
}

void validate_name_overlay_fm_c::on_edit_name_textChanged(const QString &text)
{
    // The answer is frozen once a closing button was pressed.
    if (!has_owner() || !m_edit->isVisible() || is_fading_out())
        return;
    QString hint;
    owner_as<validate_name_overlay_fm_owner_i>()->validate_name(text, m_accepted, hint);
    if (m_accept_old_name && text == m_old_name) {
        m_accepted = true;
        hint.clear();
    }
    if (m_accepted)
        m_name = text;
    m_hint->setText(hint);
    refresh_state();
}

void validate_name_overlay_fm_c::on_btn_done_clicked()
{
    if (is_fading_out())
        return;
    QString hint;
    if (has_owner())
        owner_as<validate_name_overlay_fm_owner_i>()->validate_name(m_name, m_accepted, hint);
    m_hint->setText(hint);
    refresh_state();
    if (m_accepted)
        fade_out();
}

void validate_name_overlay_fm_c::on_btn_cancel_clicked()
{
    m_accepted = false;
    fade_out();
}

void validate_name_overlay_fm_c::on_btn_close_clicked()
{
    on_btn_cancel_clicked();
}

void validate_name_overlay_fm_c::refresh_state()
{
    apply_state_style();
    m_sign->setVisible(m_name != m_old_name);
    m_done->setEnabled(m_accepted && (!m_accept_old_name || m_name != m_old_name));
}

void validate_name_overlay_fm_c::apply_state_style()
{
    const QString &sign = m_accepted ? accepted_sign : refused_sign;
    const QString &border = m_accepted ? accepted_border : refused_colour;
    const QString &hint = m_accepted ? accepted_hint : refused_colour;
    m_sign->setStyleSheet(QStringLiteral("background-image: url(%1); background-position:center;"
                                         " background-repeat: no-repeat;")
                              .arg(sign));
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom:1px solid rgba(%1);"
                                         " border-radius:3px; padding-left:10px; padding-bottom:1px;"
                                         " background-color: rgba(255, 255, 255, 8);"
                                         " color: rgba(255, 255, 255, 204); padding-right:32px; }")
                              .arg(border));
    m_hint->setStyleSheet(QStringLiteral("color:rgba(%1)").arg(hint));
}
