#include "quickdeck/page/quickdeck_group_fm.h"

#include "quickdeck/page/quickdeck_button.h"
#include "widgets/base/paint_kit.h"
#include "widgets/buttons/zorvik_fade_button.h"
#include "widgets/buttons/zorvik_rotation_button.h"
#include "widgets/tooltips/medium_tooltip.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

namespace {
constexpr int button_side = 48;
constexpr int button_gap = 12;
constexpr int card_margin = 30;
constexpr int least_side_margin = 10;
constexpr int header_spacing = 20;
constexpr int header_button_width = 24;
const QColor tooltip_background(32, 39, 49, 255);
constexpr int tooltip_edge = Qt::BottomEdge;
constexpr int tooltip_alignment = 2;
} // namespace

quickdeck_group_fm_c::quickdeck_group_fm_c(quickdeck_group_owner_i *owner, QWidget *parent)
    : QWidget(parent), m_owner(owner)
{
    setup_form();
    m_tooltip = new medium_tooltip_c;
    m_tooltip->set_target(btn_info, tooltip_edge, tooltip_alignment);
    m_tooltip->set_hover_delay(0);
    m_tooltip->set_background_color(tooltip_background);
    add_text_item(lb_func_name, QStringLiteral("KELVANE"), 18, 0.05);
    attach_to_kernel();
}

quickdeck_group_fm_c::~quickdeck_group_fm_c()
{
    delete m_tooltip;
    for (auto *button : std::as_const(m_buttons)) {
        button->setParent(nullptr);
        delete button;
    }
    m_buttons.clear();
}

void quickdeck_group_fm_c::setup_form()
{
    setObjectName(QStringLiteral("quickdeck_group_fm_c"));
    resize(450, 194);
    setWindowTitle(QStringLiteral("Form"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    wg_main = new QWidget(this);
    wg_main->setObjectName(QStringLiteral("wg_main"));
    wg_main->setAttribute(Qt::WA_StyledBackground);
    wg_main->setStyleSheet(QStringLiteral(
        "#wg_main{background-color: qradialgradient(spread:pad, cx:0.5, cy:0.8996, radius:1, fx:0.5, fy:1, "
        "stop:0 rgba(32, 39, 49, 255), stop:1 rgba(22, 25, 31, 255)); border-radius: 6px;}"));
    grid->addWidget(wg_main);

    auto *main_grid = new QGridLayout(wg_main);
    main_grid->setObjectName(QStringLiteral("gridLayout_3"));
    main_grid->setVerticalSpacing(30);
    main_grid->setContentsMargins(card_margin, card_margin, card_margin, card_margin);

    auto *header = new QWidget(wg_main);
    header->setObjectName(QStringLiteral("widget"));
    header->setMinimumHeight(22);
    header->setMaximumHeight(24);
    auto *header_grid = new QGridLayout(header);
    header_grid->setObjectName(QStringLiteral("gridLayout_2"));
    header_grid->setHorizontalSpacing(header_spacing);
    header_grid->setVerticalSpacing(0);
    header_grid->setContentsMargins(0, 0, 0, 0);
    lb_func_name = new QLabel(QStringLiteral("FUNCTION"), header);
    lb_func_name->setObjectName(QStringLiteral("lb_func_name"));
    lb_func_name->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    header_grid->addWidget(lb_func_name, 0, 0);
    btn_reset = new zorvik_rotation_button_c(header);
    btn_reset->setObjectName(QStringLiteral("btn_reset"));
    btn_reset->setMaximumWidth(24);
    btn_reset->setMinimumHeight(24);
    btn_reset->set_pixmap(kit::picture(QStringLiteral("://resource/graphic/icons/reset.png")));
    header_grid->addWidget(btn_reset, 0, 1);
    btn_info = new zorvik_fade_button_c(header);
    btn_info->setObjectName(QStringLiteral("btn_info"));
    btn_info->setEnabled(false);
    btn_info->setFixedWidth(24);
    btn_info->set_normal_pixmap(kit::picture(QStringLiteral("://resource/graphic/icons/question_normal.png")));
    btn_info->set_hover_pixmap(kit::picture(QStringLiteral("://resource/graphic/icons/question_hover.png")));
    header_grid->addWidget(btn_info, 0, 2);
    main_grid->addWidget(header, 0, 0);

    wg_content = new QWidget(wg_main);
    wg_content->setObjectName(QStringLiteral("wg_content"));
    auto *content_grid = new QGridLayout(wg_content);
    content_grid->setObjectName(QStringLiteral("gridLayout_4"));
    content_grid->setSpacing(0);
    content_grid->setContentsMargins(0, 0, 0, 0);
    wg_btn_area = new QWidget(wg_content);
    wg_btn_area->setObjectName(QStringLiteral("wg_btn_area"));
    content_grid->addWidget(wg_btn_area);
    main_grid->addWidget(wg_content, 1, 0);

    connect(btn_reset, &QPushButton::clicked, this, &quickdeck_group_fm_c::on_btn_reset_clicked);
}

void quickdeck_group_fm_c::add_button(int function_id, const QString &icon, QButtonGroup *group)
{
    auto *button = new quickdeck_button_c(wg_btn_area);
    button->setProperty("Function", function_id);
    button->set_icon(kit::picture(icon));
    button->setFixedSize(button_side, button_side);
    button->setCheckable(true);
    m_buttons.append(button);
    if (group)
        group->addButton(button, function_id);
}

QList<int> quickdeck_group_fm_c::function_ids() const
{
    QList<int> ids;
    for (auto *button : m_buttons) {
        bool ok = false;
        const int id = button->property("Function").toInt(&ok);
        if (ok)
            ids.append(id);
    }
    return ids;
}

void quickdeck_group_fm_c::set_title(const QString &title)
{
    lb_func_name->setText(title);
    fit_side_margins();
}

int quickdeck_group_fm_c::content_width() const
{
    const int count = int(m_buttons.size());
    const int keys = count * (button_side + button_gap) - button_gap;
    const int header = lb_func_name->fontMetrics().horizontalAdvance(lb_func_name->text()) +
                       2 * (header_button_width + header_spacing);
    return std::max(keys, header);
}

int quickdeck_group_fm_c::least_width() const
{
    return content_width() + 2 * least_side_margin;
}

void quickdeck_group_fm_c::fit_side_margins()
{
    // At the window's least width a card is narrower than its design: its side margins give way, down to
    // a least one, so that the title and the row of keys stay whole.
    const int margin = std::clamp((width() - content_width()) / 2, least_side_margin, card_margin);
    wg_main->layout()->setContentsMargins(margin, card_margin, margin, card_margin);
    // The row is centred in the area as the new margins leave it.
    wg_main->layout()->activate();
}

void quickdeck_group_fm_c::set_tooltip(const QString &title, const QString &text)
{
    if (m_tooltip)
        m_tooltip->set_texts(title, text);
}

void quickdeck_group_fm_c::on_btn_reset_clicked()
{
    if (m_owner)
        m_owner->reset_group(this);
}

void quickdeck_group_fm_c::layout_buttons()
{
    const int count = int(m_buttons.size());
    int x = (wg_btn_area->width() - (button_side + button_gap) * count + button_gap) / 2;
    const int y = (wg_btn_area->height() - button_side) / 2;
    for (auto *button : std::as_const(m_buttons)) {
        button->move(x, y);
        x += button->width() + button_gap;
    }
}

void quickdeck_group_fm_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit_side_margins();
    layout_buttons();
}

void quickdeck_group_fm_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layout_buttons();
}
