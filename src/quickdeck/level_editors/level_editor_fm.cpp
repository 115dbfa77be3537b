#include "quickdeck/level_editors/level_editor_fm.h"

#include "quickdeck/keys/color_chevron_button.h"
#include "quickdeck/level_editors/add_to_container.h"
#include "shared/kernel_access.h"
#include "widgets/base/paint_kit.h"
#include "widgets/display/elide_label.h"
#include "widgets/lists/zorvik_combobox.h"
#include "widgets/overlays/overlay_kit.h"
#include "widgets/sliders/zorvik_slider.h"
#include "widgets/toggles/zorvik_switch_box.h"

#include <QAbstractItemView>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {
const QString chevron_right = QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-right.png");
const QString chevron_down = QStringLiteral(":/icons/resource/graphic/icons/Chevrons/chev-down.png");
const QString light_font = QStringLiteral("KELVANE Light");
const QString plain_font = QStringLiteral("KELVANE");
constexpr int text_size = 14;
constexpr double text_spacing = 0.05;
constexpr int heading_height = 48, app_card_height = 112, row_height = 30;
constexpr QMargins heading_margins(16, 10, 16, 0), rows_margins(24, 16, 24, 16);

const QString center_style =
    QStringLiteral("#wg_center{background:qradialgradient(spread:pad, cx:0.5, cy:0.8996, radius:1, fx:0.5, fy:1, "
                   "stop:0 rgba(32, 39, 49, 255), stop:1 rgba(24, 28, 34, 255)); border-radius:6px;}");
const QString heading_style = QStringLiteral("#%1{border-bottom:1px solid rgba(255, 255, 255, 13);}"
                                             "QLabel{color:white;} QLabel:disabled{color:rgba(255, 255, 255, 153);}");
const QString rows_style = QStringLiteral("#%1{background:transparent;} QLabel{color:rgba(255, 255, 255, 255);} "
                                          "QLabel:disabled{color:rgba(255, 255, 255, 153);}");
const QString spin_box_style =
    QStringLiteral("QDoubleSpinBox{color:white; background:rgba(18, 21, 26, 255); border-radius:2px; border:none;} "
                   "QDoubleSpinBox:disabled{color:rgba(255, 255, 255, 153);}");

QGridLayout *grid_of(QWidget *widget, const char *name, int horizontal, int vertical, QMargins margins = {})
{
    auto *grid = new QGridLayout(widget);
    if (name)
        grid->setObjectName(QString::fromLatin1(name));
    grid->setHorizontalSpacing(horizontal);
    grid->setVerticalSpacing(vertical);
    grid->setContentsMargins(margins);
    return grid;
}

QLabel *fixed_label(QWidget *parent, const QString &name, const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFixedSize(32, 32);
    label->setAlignment(alignment);
    return label;
}

QString name_of(const char *format, const char *stem)
{
    return QString::fromLatin1(format).arg(QString::fromLatin1(stem));
}
} // namespace

level_editor_fm_c::level_editor_fm_c(const level_editor_table &table, qdf_level_editor_owner_i *owner, QWidget *parent)
    : QWidget(parent), m_table(table), m_owner(owner)
{
    setup_form();
    init_text_items();
}

level_editor_fm_c::~level_editor_fm_c()
{
    // The widgets outlive the tables that the connections read: a spin box that loses its focus
    // as the window closes ends its editing then.
    for (const QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void level_editor_fm_c::setup_form()
{
    setObjectName(QString::fromLatin1(m_table.class_name));
    resize(m_table.size);
    setWindowTitle(QStringLiteral("Form"));
    auto *outer = grid_of(this, "gridLayout", 0, 0);
    auto *center = new QWidget(this);
    center->setObjectName(QStringLiteral("wg_center"));
    center->setStyleSheet(center_style);
    outer->addWidget(center, 0, 0);
    auto *rows = grid_of(center, "gridLayout_2", 0, 0);

    int row = 0;
    if (m_table.app_id) {
        rows->addWidget(heading_row("wg_assigned_apps", m_table.app_heading, center), row++, 0);
        auto *card_area = new QWidget(center);
        card_area->setObjectName(QStringLiteral("wg_app_panel"));
        card_area->setFixedHeight(app_card_height);
        rows->addWidget(card_area, row++, 0);
        if (const auto &build = qdf_editor_builders_now().app_card) {
            add_to_container(card_area, build(m_table.app_id, card_area));
            card_area->layout()->setContentsMargins(rows_margins);
        }
    }
    if (m_table.heading.name) {
        rows->addWidget(heading_row("wg_key_binded", m_table.heading, center), row++, 0);
    } else {
        auto *header = new QWidget(center);
        header->setObjectName(QStringLiteral("wg_key_binded"));
        header->setFixedHeight(heading_height);
        header->setStyleSheet(heading_style.arg(header->objectName()));
        build_selector(header, grid_of(header, "gridLayout_3", 0, 0, heading_margins));
        rows->addWidget(header, row++, 0);
    }

    m_levels.resize(m_table.pages.size());
    if (m_table.pages.size() == 1) {
        rows->addWidget(build_page(0, center), row, 0);
        return;
    }
    m_pages = overlay_kit::make_page_stack(center);
    for (int type = 0; type < m_table.pages.size(); ++type)
        m_pages->addWidget(build_page(type, m_pages));
    rows->addWidget(m_pages, row, 0);
}

QWidget *level_editor_fm_c::heading_row(const char *row_name, const level_editor_table::text &text, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QString::fromLatin1(row_name));
    header->setFixedHeight(heading_height);
    header->setStyleSheet(heading_style.arg(header->objectName()));
    auto *label = new QLabel(QString::fromLatin1(text.literal), header);
    label->setObjectName(QString::fromLatin1(text.name));
    grid_of(header, nullptr, 0, 0, heading_margins)->addWidget(label, 0, 0);
    m_texts.append({label, text.id, false});
    return header;
}

void level_editor_fm_c::build_selector(QWidget *parent, QGridLayout *grid)
{
    m_selector = new zorvik_combobox_c(parent);
    m_selector->setObjectName(QStringLiteral("cb_usage"));
    m_selector->setFixedHeight(28);
    for (const auto &item : m_table.selector_items)
        m_selector->addItem(QString::fromLatin1(item.literal));
    m_selector->set_dropdown_icon(kit::picture(chevron_down));
    auto *line = new QFrame(parent);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setStyleSheet(QStringLiteral("background:transparent;"));
    grid->addWidget(m_selector, 0, 0);
    grid->addWidget(line, 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    connect(m_selector, &QComboBox::currentIndexChanged, this, [this](int type) {
        // Only the user's choice arrives here: the setter blocks the selector's signals.
        if (type < 0 || type >= m_table.pages.size())
            return;
        m_type = type;
        if (m_owner)
            m_owner->monitor_type_changed(type);
        show_page(type);
    });
}

QWidget *level_editor_fm_c::build_page(int type, QWidget *parent)
{
    const level_editor_table::page &page = m_table.pages[type];
    auto *widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(page.name));
    widget->setStyleSheet(rows_style.arg(widget->objectName()));
    auto *grid = grid_of(widget, page.layout, 0, 16, rows_margins);
    const int rows_per_level = m_table.thresholds ? 2 : 1;
    int row = page.first_row;
    for (int index = 0; index < page.levels.size(); ++index, row += rows_per_level)
        build_level(type, index, widget, grid, row);
    auto *filler = new QWidget(widget);
    filler->setObjectName(QString::fromLatin1(page.filler));
    grid->addWidget(filler, row, 0);
    // The top level reaches to the end of the scale: it has no threshold to set.
    if (m_table.thresholds && !m_levels[type].isEmpty())
        m_levels[type].last().threshold_row->hide();
    return widget;
}

void level_editor_fm_c::build_level(int type, int index, QWidget *page, QGridLayout *grid, int row)
{
    const level_editor_table::level &level = m_table.pages[type].levels[index];
    level_widgets widgets{};

    auto *header = new QWidget(page);
    header->setObjectName(QString::fromLatin1(level.header_row));
    header->setFixedHeight(row_height);
    auto *header_grid = grid_of(header, level.header_layout, 16, 0);
    widgets.on_off = new zorvik_switch_box_c(header);
    widgets.on_off->setObjectName(name_of("switch_%1", level.stem));
    widgets.on_off->setFixedSize(32, 18);
    widgets.on_off->set_style(0);
    widgets.on_off->set_checked_immediately(true);
    widgets.title = new elide_label_c(header);
    widgets.title->setObjectName(QString::fromLatin1(level.title_name));
    widgets.title->set_elide_enable(true);
    widgets.title->set_max_line(2);
    widgets.title->setText(QString::fromLatin1(level.title));
    auto *holder = new QWidget(header);
    holder->setObjectName(name_of("wg_%1_btn", level.stem));
    holder->setFixedSize(63, 30);
    widgets.chevron = new color_chevron_button_c(holder);
    widgets.chevron->set_color(QColor::fromRgba(level.start_color));
    widgets.chevron->set_chevron_image(chevron_right);
    add_to_container(holder, widgets.chevron);
    header_grid->addWidget(widgets.on_off, 0, 0);
    header_grid->addWidget(widgets.title, 0, 1);
    header_grid->addWidget(holder, 0, 2);
    grid->addWidget(header, row, 0);
    m_texts.append({widgets.title, level.title_text, level.plain_title});

    if (m_table.thresholds) {
        build_threshold_row(widgets, level, page);
        grid->addWidget(widgets.threshold_row, row + 1, 0);
    }
    m_levels[type].append(widgets);

    connect(widgets.on_off, &zorvik_switch_box_c::checkedStatusChanged, this, [this, type, index](bool on) {
        show_enabled(m_levels[type][index], on);
        if (m_owner && type == m_type)
            m_owner->level_enabled_changed(index, on);
    });
    connect(widgets.chevron, &QAbstractButton::clicked, this, [this, type, index] {
        if (m_owner && type == m_type)
            m_owner->show_level(index);
    });
    if (!widgets.slider)
        return;
    connect(widgets.slider, &value_slider_c::currentValue, widgets.spin_box, &QDoubleSpinBox::setValue);
    connect(widgets.spin_box, &QDoubleSpinBox::valueChanged, widgets.slider, &value_slider_c::setValue);
    // A slider reports its value when it is let go, a spin box when its editing ends.
    connect(widgets.slider, &value_slider_c::valueChanged, this,
            [this, type, index](double value) { commit(type, index, value); });
    connect(widgets.spin_box, &QDoubleSpinBox::editingFinished, this,
            [this, type, index] { commit(type, index, m_levels[type][index].spin_box->value()); });
}

void level_editor_fm_c::build_threshold_row(level_widgets &widgets, const level_editor_table::level &level,
                                            QWidget *page)
{
    auto *row = new QWidget(page);
    row->setObjectName(QString::fromLatin1(level.threshold_row));
    row->setFixedHeight(row_height);
    auto *grid = grid_of(row, level.threshold_layout, 8, 0);
    widgets.threshold_row = row;
    widgets.minimum = fixed_label(row, name_of("lb_%1_min", level.stem), QStringLiteral("0"), Qt::AlignCenter);
    widgets.slider = new zorvik_slider_c(row);
    widgets.slider->setObjectName(name_of("slider_%1", level.stem));
    widgets.slider->setMinimum(0);
    widgets.slider->setMaximum(m_table.scale);
    widgets.maximum =
        fixed_label(row, name_of("lb_%1_max", level.stem), QString::number(m_table.scale), Qt::AlignCenter);
    widgets.spin_box = new QDoubleSpinBox(row);
    widgets.spin_box->setObjectName(name_of("sb_%1", level.stem));
    widgets.spin_box->setFixedSize(40, 28);
    widgets.spin_box->setAlignment(Qt::AlignCenter);
    widgets.spin_box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    widgets.spin_box->setDecimals(0);
    widgets.spin_box->setRange(0, m_table.scale);
    widgets.spin_box->setStyleSheet(spin_box_style);
    widgets.slider->setValue(0);
    const QString unit_name =
        QStringLiteral("lb_%1_%2").arg(QString::fromLatin1(level.stem), QString::fromLatin1(m_table.unit_name));
    widgets.unit = fixed_label(row, unit_name, QString::fromUtf8(m_table.unit), Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(widgets.minimum, 0, 0);
    grid->addWidget(widgets.slider, 0, 1);
    grid->addWidget(widgets.maximum, 0, 2);
    grid->addWidget(widgets.spin_box, 0, 3);
    grid->addWidget(widgets.unit, 0, 4);
}

void level_editor_fm_c::init_text_items()
{
    if (m_selector) {
        add_text_item(m_selector, plain_font, text_size, text_spacing);
        add_text_item(m_selector->view(), plain_font, text_size, text_spacing);
    }
    for (const translated &text : std::as_const(m_texts))
        add_text_item(text.label, light_font, text_size, text_spacing);
    for (const auto &page : std::as_const(m_levels))
        for (const level_widgets &level : page)
            for (QWidget *widget : {static_cast<QWidget *>(level.minimum), static_cast<QWidget *>(level.maximum),
                                    static_cast<QWidget *>(level.spin_box), static_cast<QWidget *>(level.unit)})
                add_text_item(widget, light_font, text_size, text_spacing);
    attach_to_kernel();
}

void level_editor_fm_c::retranslate(u16)
{
    for (const translated &text : std::as_const(m_texts)) {
        QString shown = get_translated_text(text.id);
        if (text.plain)
            shown.remove(QLatin1Char('!'));
        text.label->setText(shown);
    }
    if (m_selector)
        for (int i = 0; i < m_table.selector_items.size(); ++i)
            m_selector->setItemText(i, get_translated_text(m_table.selector_items[i].id));
}

level_editor_fm_c::level_widgets *level_editor_fm_c::find(int type, int level)
{
    if (type < 0 || type >= m_levels.size() || level < 0 || level >= m_levels[type].size())
        return nullptr;
    return &m_levels[type][level];
}

void level_editor_fm_c::show_enabled(level_widgets &widgets, bool on)
{
    // The switch stays live; a level switched off keeps its threshold and still bounds its neighbours.
    for (QWidget *widget : {static_cast<QWidget *>(widgets.title), static_cast<QWidget *>(widgets.minimum),
                            static_cast<QWidget *>(widgets.maximum), static_cast<QWidget *>(widgets.unit),
                            static_cast<QWidget *>(widgets.slider), static_cast<QWidget *>(widgets.spin_box),
                            static_cast<QWidget *>(widgets.chevron)})
        if (widget)
            widget->setEnabled(on);
}

void level_editor_fm_c::commit(int type, int level, double value)
{
    const int whole = int(value);
    // A spin box of a page that is no longer shown may finish its editing late: it edits no level.
    if (type != m_type)
        return;
    if (m_owner)
        m_owner->threshold_changed(level, whole);
    bound_neighbours(type, level, whole);
}

void level_editor_fm_c::bound_neighbours(int type, int level, int value)
{
    // Every bound lies inside the scale, so a threshold at either end never pushes a neighbour out.
    if (level_widgets *below = find(type, level - 1); below && below->slider) {
        const int bound = qBound(0, value - 1, m_table.scale);
        below->slider->set_upper_limit(true, bound);
        below->spin_box->setMaximum(bound);
        below->slider->setValue(below->spin_box->value());
    }
    if (level_widgets *above = find(type, level + 1); above && above->slider) {
        const int bound = qBound(0, value + 1, m_table.scale);
        above->slider->set_lower_limit(true, bound);
        above->spin_box->setMinimum(bound);
        above->slider->setValue(above->spin_box->value());
    }
}

void level_editor_fm_c::show_page(int type)
{
    if (m_pages)
        m_pages->setCurrentIndex(type);
}

void level_editor_fm_c::set_monitor_type(int type)
{
    if (m_table.pages.size() < 2)
        return;
    m_type = type == 1 ? 1 : 0;
    if (m_selector) {
        const QSignalBlocker quiet(m_selector);
        m_selector->setCurrentIndex(m_type);
    }
    show_page(m_type);
}

void level_editor_fm_c::set_level_enabled(int type, int level, bool on)
{
    level_widgets *widgets = find(type, level);
    if (!widgets)
        return;
    widgets->on_off->set_checked(on);
    show_enabled(*widgets, on);
}

void level_editor_fm_c::set_level_threshold(int type, int level, int value)
{
    level_widgets *widgets = find(type, level);
    if (!widgets || !widgets->slider)
        return;
    // Each widget keeps to the bounds in force: a caller that fills every level twice settles them.
    widgets->spin_box->setValue(value);
    widgets->slider->setValue(value);
    if (level < m_levels[type].size() - 1)
        bound_neighbours(type, level, value);
}

void level_editor_fm_c::set_level_color(int type, int level, QColor color)
{
    level_widgets *widgets = find(type, level);
    if (!widgets)
        return;
    widgets->chevron->set_color(color);
    if (isVisible())
        update();
}

QColor level_editor_fm_c::level_color(int type, int level)
{
    const level_widgets *widgets = find(type, level);
    return widgets ? widgets->chevron->color() : QColor(255, 255, 255, 255);
}
