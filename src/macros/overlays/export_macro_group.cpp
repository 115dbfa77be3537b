#include "macros/overlays/export_macro_group.h"

#include "macros/overlays/export_macro_overlay_fm.h"
#include "widgets/base/paint_kit.h"
#include "widgets/base/run_value_animation.h"
#include "widgets/toggles/zorvik_check_box.h"

#include <QKeySequence>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

namespace {
const QString chevron_picture = QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-down.png");
constexpr int animation_ms = 200;
constexpr int member_indent = 28;
constexpr QColor ticked_text{79, 106, 255};
constexpr QColor unticked_text{255, 255, 255};
constexpr QColor arrow_hovered{255, 255, 255, 255};
constexpr QColor arrow_resting{255, 255, 255, 204};
}

export_macro_group_c::export_macro_group_c(export_macro_overlay_fm_c *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner), m_chevron(kit::picture(chevron_picture))
{
    setObjectName(QStringLiteral("export_macro_group"));
    m_arrow = new QPushButton(this);
    m_arrow->setObjectName(QStringLiteral("btn_arrow"));
    m_arrow->setCheckable(true);
    m_arrow->setChecked(true);
    m_arrow->setStyleSheet(QStringLiteral("border:none; background:transparent;"));
    m_arrow->setFixedSize(row_height, row_height);
    connect(m_arrow, &QPushButton::clicked, this, &export_macro_group_c::btn_arrow_clicked);

    m_angle_animation = new QVariantAnimation(this);
    m_angle_animation->setDuration(animation_ms);
    connect(m_angle_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toDouble();
        if (isVisible())
            update();
    });
    m_colour_animation = new QVariantAnimation(this);
    m_colour_animation->setDuration(animation_ms);
    connect(m_colour_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (!isVisible())
            return;
        m_arrow_colour = value.value<QColor>();
        update();
    });

    m_group_box = make_box(QString());
    m_group_box->setObjectName(QStringLiteral("ckb_group"));
    connect(m_group_box, &QCheckBox::toggled, this, &export_macro_group_c::group_ckb_toggled);
}

zorvik_check_box_c *export_macro_group_c::make_box(const QString &name)
{
    auto *box = new zorvik_check_box_c(this);
    box->setFixedHeight(row_height);
    box->setText(name);
    // A name is shown as it is stored: an '&' in it is no keyboard shortcut.
    box->setShortcut(QKeySequence());
    box->set_text_color(unticked_text);
    return box;
}

QString export_macro_group_c::group_name() const
{
    return m_group_box->text();
}

void export_macro_group_c::set_group_name(const QString &name)
{
    m_group_box->setText(name);
    m_group_box->setShortcut(QKeySequence());
}

void export_macro_group_c::add_member(const QString &name)
{
    for (const zorvik_check_box_c *box : std::as_const(m_members))
        if (box->text() == name)
            return;
    zorvik_check_box_c *box = make_box(name);
    box->setObjectName(QStringLiteral("ckb_member"));
    connect(box, &QCheckBox::toggled, this, &export_macro_group_c::member_ckb_toggled);
    m_members.append(box);
}

bool export_macro_group_c::any_member_checked() const
{
    return std::any_of(m_members.begin(), m_members.end(),
                       [](const zorvik_check_box_c *box) { return box->isChecked(); });
}

void export_macro_group_c::btn_arrow_clicked(bool checked)
{
    set_expanded(checked, true);
}

void export_macro_group_c::group_ckb_toggled(bool checked)
{
    for (zorvik_check_box_c *box : std::as_const(m_members)) {
        box->setChecked(checked);
        recolour_check_box(box);
    }
    recolour_check_box(m_group_box);
    m_owner->update_export_button();
}

void export_macro_group_c::member_ckb_toggled(bool checked)
{
    if (auto *box = qobject_cast<zorvik_check_box_c *>(sender()))
        recolour_check_box(box);
    // Its own handler unticks no member: none is ticked.
    if (!checked && !any_member_checked() && m_group_box->isChecked())
        m_group_box->setChecked(false);
    m_owner->update_export_button();
}

void export_macro_group_c::recolour_check_box(zorvik_check_box_c *box)
{
    box->set_text_color(box->isChecked() ? ticked_text : unticked_text);
    box->update();
}

void export_macro_group_c::set_expanded(bool expanded, bool animated)
{
    m_expanded = expanded;
    m_arrow->setChecked(expanded);
    const int full = int(m_members.size() + 1) * row_height;
    const int target = expanded ? full : row_height;
    if (!animated) {
        m_angle_animation->stop();
        m_angle = expanded ? 180.0 : 0.0;
        setFixedHeight(target);
        relayout();
        update();
        return;
    }
    auto *height = new QVariantAnimation(this);
    height->setDuration(animation_ms);
    height->setStartValue(this->height());
    height->setEndValue(target);
    connect(height, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        setFixedHeight(value.toInt());
        m_owner->restack_groups();
    });
    height->start(QAbstractAnimation::DeleteWhenStopped);
    relayout();
    run_value_animation(m_angle_animation, expanded ? 0.0 : 180.0, expanded ? 180.0 : 0.0);
}

void export_macro_group_c::relayout()
{
    const int w = width();
    m_group_box->show();
    m_arrow->show();
    m_group_box->setFixedWidth(std::max(w - row_height, 0));
    m_group_box->move(0, 0);
    m_arrow->move(w - row_height, 0);
    for (qsizetype k = 0; k < m_members.size(); ++k) {
        zorvik_check_box_c *box = m_members[k];
        box->setVisible(m_expanded);
        box->setFixedWidth(std::max(w - member_indent, 0));
        box->move(member_indent, int(k + 1) * row_height);
    }
}

void export_macro_group_c::enterEvent(QEnterEvent *event)
{
    run_value_animation(m_colour_animation, m_arrow_colour, arrow_hovered);
    QWidget::enterEvent(event);
}

void export_macro_group_c::leaveEvent(QEvent *event)
{
    run_value_animation(m_colour_animation, m_arrow_colour, arrow_resting);
    QWidget::leaveEvent(event);
}

void export_macro_group_c::paintEvent(QPaintEvent *event)
{
    if (!m_chevron.isNull()) {
        const QPixmap tinted = kit::tinted(m_chevron, m_arrow_colour);
        const QSize shown = kit::shown_size(tinted);
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(width() - row_height + shown.width() / 2.0, row_height / 2.0);
        painter.rotate(m_angle);
        painter.drawPixmap(QPointF(-shown.width() / 2.0, -shown.height() / 2.0), tinted);
    }
    QWidget::paintEvent(event);
}
