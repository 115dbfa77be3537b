#include "quickdeck/panels/qdf_panel_fm_base.h"

#include "quickdeck/keys/bound_keys_fm.h"
#include "shared/kernel_access.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/display/elide_label.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/tooltips/medium_tooltip.h"

#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr u32 text_color_title = 411, text_color_tip_title = 412, text_color_tip_text = 413;
constexpr int title_x = 24;
constexpr int info_margin = 20;
constexpr int info_y = 28;
const QColor tooltip_background(32, 39, 49, 255);

qdf_editor_builders builders;
} // namespace

void set_qdf_editor_builders(const qdf_editor_builders &installed)
{
    builders = installed;
}

const qdf_editor_builders &qdf_editor_builders_now()
{
    return builders;
}

qdf_panel_fm_base_c::qdf_panel_fm_base_c(QWidget *parent) : QWidget(parent)
{
    setup_form();
    lb_title->setText(m_title);
    m_tooltip = new medium_tooltip_c;
    m_tooltip->set_target(btn_info, Qt::BottomEdge, 2);
    m_tooltip->set_hover_delay(0);
    m_tooltip->set_background_color(tooltip_background);
    m_tooltip->set_texts(m_tooltip_title, m_tooltip_text);
    wg_top_bar->installEventFilter(this);
    add_text_item(lb_title, QStringLiteral("KELVANE"), 18, 0.05);
    attach_to_kernel();

    m_placeholder = new QWidget;
    m_placeholder->setObjectName(QStringLiteral("wg_main_placeholder"));
    auto *column = new QVBoxLayout(m_placeholder);
    column->setContentsMargins(0, 0, 0, 0);
    m_bound_keys = new bound_keys_fm_c(m_placeholder);
    column->addWidget(m_bound_keys);
    column->addStretch(1);
    add_page(m_placeholder);
    m_main_page = m_placeholder;
    set_current_page(m_placeholder);
}

qdf_panel_fm_base_c::~qdf_panel_fm_base_c()
{
    delete m_tooltip;
}

void qdf_panel_fm_base_c::setup_form()
{
    setObjectName(QStringLiteral("qdf_panel_fm_base_c"));
    resize(352, 574);
    setWindowTitle(QStringLiteral("Form"));
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("#qdf_panel_fm_base_c{background: transparent;}"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    grid->setContentsMargins(0, 0, 0, 0);

    wg_top_bar = new QWidget(this);
    wg_top_bar->setObjectName(QStringLiteral("wg_top_bar"));
    wg_top_bar->setFixedHeight(80);
    btn_back = new zorvik_fade_button_c(wg_top_bar);
    btn_back->setObjectName(QStringLiteral("btn_back"));
    btn_back->setGeometry(8, 16, 48, 48);
    const QPixmap pressed = kit::picture(QStringLiteral(":/resource/graphic/settings/back_press.png"));
    btn_back->setProperty("HoverPixmap", pressed);
    btn_back->setProperty("PressPixmap", pressed);
    btn_back->setProperty("NormalPixmap", kit::picture(QStringLiteral(":/resource/graphic/settings/back_normal.png")));
    btn_info = new zorvik_fade_button_c(wg_top_bar);
    btn_info->setObjectName(QStringLiteral("btn_info"));
    btn_info->setEnabled(false);
    btn_info->setGeometry(309, 28, 24, 24);
    btn_info->setMinimumWidth(24);
    btn_info->setMaximumSize(24, 24);
    btn_info->setProperty("HoverPixmap", kit::picture(QStringLiteral(":/resource/graphic/icons/question_hover.png")));
    btn_info->setProperty("NormalPixmap", kit::picture(QStringLiteral(":/resource/graphic/icons/question_normal.png")));
    lb_title = new elide_label_c(wg_top_bar);
    lb_title->setObjectName(QStringLiteral("lb_title"));
    lb_title->setGeometry(56, 0, 251, 80);
    lb_title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    lb_title->setProperty("ElideEnable", true);
    lb_title->setProperty("MaxLine", 2);
    lb_title->setProperty("elide_right", true);
    grid->addWidget(wg_top_bar, 0, 0);

    tabWidget = overlay_kit::make_page_stack(this);
    tabWidget->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(tabWidget, 1, 0);

    connect(btn_back, &QPushButton::clicked, this, &qdf_panel_fm_base_c::on_btn_back_clicked);
}

void qdf_panel_fm_base_c::add_page(QWidget *page)
{
    if (page)
        tabWidget->addWidget(page);
}

QWidget *qdf_panel_fm_base_c::current_page() const
{
    return tabWidget->currentWidget();
}

void qdf_panel_fm_base_c::set_current_page(QWidget *page)
{
    if (!page)
        return;
    tabWidget->setCurrentWidget(page);
    tabWidget->adjustSize();
    // The page fits its contents, and the panel's grid gives it the panel's width again: a page
    // narrower than the panel, as the colour picker is, would leave a bare strip beside it.
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
}

void qdf_panel_fm_base_c::set_back_visible(bool visible)
{
    btn_back->setVisible(visible);
    layout_top_bar();
}

void qdf_panel_fm_base_c::set_title(const QString &title)
{
    m_title = title;
    lb_title->setText(title);
}

void qdf_panel_fm_base_c::show_title(const QString &title)
{
    lb_title->setText(title);
}

void qdf_panel_fm_base_c::set_tooltip(const QString &title, const QString &text)
{
    if (!m_tooltip)
        return;
    m_tooltip_title = title;
    m_tooltip_text = text;
    m_tooltip->set_texts(title, text);
}

void qdf_panel_fm_base_c::show_tooltip(const QString &title, const QString &text)
{
    if (m_tooltip)
        m_tooltip->set_texts(title, text);
}

void qdf_panel_fm_base_c::restore_title()
{
    show_title(m_title);
    show_tooltip(m_tooltip_title, m_tooltip_text);
}

void qdf_panel_fm_base_c::show_bound_keys(int function_id)
{
    if (m_bound_keys)
        m_bound_keys->set_function_id(function_id);
}

void qdf_panel_fm_base_c::on_btn_back_clicked()
{
    go_back();
}

void qdf_panel_fm_base_c::place_into_parent()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    auto *grid = qobject_cast<QGridLayout *>(parent->layout());
    if (!grid) {
        if (parent->layout())
            return;
        grid = new QGridLayout(parent);
        grid->setSpacing(0);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    if (grid->indexOf(this) < 0)
        grid->addWidget(this, 0, 0);
}

void qdf_panel_fm_base_c::install_main_page(QWidget *page)
{
    if (!page)
        return;
    tabWidget->insertWidget(0, page);
    if (m_placeholder) {
        tabWidget->removeWidget(m_placeholder);
        delete m_placeholder;
        m_placeholder = nullptr;
        m_bound_keys = nullptr;
    }
    m_main_page = page;
    set_current_page(page);
}

void qdf_panel_fm_base_c::open_color_picker()
{
    if (!m_color_picker) {
        const auto &build = qdf_editor_builders_now().color_picker;
        m_color_picker = build ? build(&m_picker_link, this) : nullptr;
        if (!m_color_picker)
            return;
        add_page(m_color_picker);
    }
    set_current_page(m_color_picker);
    set_back_visible(true);
    show_title(get_translated_text(text_color_title));
    show_tooltip(get_translated_text(text_color_tip_title), get_translated_text(text_color_tip_text));
}

void qdf_panel_fm_base_c::layout_top_bar()
{
    const int x = btn_back->isVisibleTo(this) ? btn_back->x() + btn_back->width() : title_x;
    lb_title->move(x, 0);
    btn_info->move(wg_top_bar->width() - btn_info->width() - info_margin, info_y);
}

void qdf_panel_fm_base_c::retranslate(u16)
{
    layout_top_bar();
}

bool qdf_panel_fm_base_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == wg_top_bar && event->type() == QEvent::Paint)
        paint_top_bar();
    return QWidget::eventFilter(watched, event);
}

void qdf_panel_fm_base_c::paint_top_bar()
{
    QPainter painter(wg_top_bar);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int w = wg_top_bar->width(), h = wg_top_bar->height();
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(0, 0, w, h), 6, 6);
    path.addRect(QRectF(0, h / 2, w, h / 2));
    path = path.simplified();

    QRadialGradient glow(QPointF(w / 2.0, h), w / 2.0);
    glow.setColorAt(0, QColor(32, 39, 49, 255));
    glow.setColorAt(1, QColor(24, 28, 34, 255));
    painter.fillPath(path, glow);
    QRadialGradient shade(QPointF(0.6974 * w, h / 2.0), 0.6974 * w);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 128));
    painter.fillPath(path, shade);
    QLinearGradient tint(QPointF(0, 0), QPointF(w, 0));
    tint.setColorAt(0, QColor(1, 11, 24, 128));
    tint.setColorAt(0.652, QColor(32, 39, 49, 0));
    tint.setColorAt(1, QColor(32, 39, 49, 0));
    painter.fillPath(path, tint);
}

void qdf_panel_fm_base_c::showEvent(QShowEvent *event)
{
    tabWidget->adjustSize();
    layout_top_bar();
    QWidget::showEvent(event);
}
