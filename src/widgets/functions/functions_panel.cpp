// The functions panel: its widgets, its menu tree and the listeners of the tree's entries.
#include "widgets/functions/functions_panel_parts.h"

#include "shared/kernel_access.h"
#include "widgets/base/paint_kit.h"
#include "widgets/functions/menu_group_obj.h"
#include "widgets/lists/zorvik_scrollbar.h"

#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

constexpr int text_id_title = 976;
constexpr int text_id_search = 977;

const QColor white(255, 255, 255, 255);
const QColor placeholder_colour(255, 255, 255, 64);

const QString search_icon = QStringLiteral(":/icons/resource/graphic/icons/search.png");

const char panel_style[] =
    "QWidget#functions_panel_c{\n\tbackground-color: qradialgradient(spread:pad, cx:0.5, cy:0.8996, radius:1, "
    "fx:0.5, fy:1, stop:0 rgba(32, 39, 49, 255), stop:1 rgba(22, 25, 31, 255));\n\t\n    border-radius: 6px;\n}";
const char search_style[] = "QLineEdit#edit_search {\n\tborder-style:none;\n\tpadding-left:10px;\n\tpadding-bottom:1px;"
                            "\n\tbackground-color:transparent;\n}\n";
const char space_style[] =
    "QWidget#wg_space{\n\tborder-top-width:1px;\n\tborder-top-style:solid;\n\tborder-top-color:#303339;\n}";
const char scroll_style[] =
    "QScrollArea{border:none;background:transparent}"
    "QScrollBar:vertical{width:26px;margin:0 13px 0 7px;background:rgb(32, 39, 49);border-radius:2px}"
    "QScrollBar::handle:vertical{background:rgb(77, 80, 83);min-height:20px;border-radius:2px}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px}";

QWidget *named(QWidget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QGridLayout *bare_grid(QWidget *owner, const char *name)
{
    auto *grid = new QGridLayout(owner);
    grid->setObjectName(QLatin1String(name));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    return grid;
}

/// The line between the search row and the list.
QWidget *make_space()
{
    auto *space = named(new QWidget, "wg_space");
    space->setFixedHeight(16);
    space->setAttribute(Qt::WA_StyledBackground);
    space->setStyleSheet(QString::fromLatin1(space_style));
    return space;
}

} // namespace

functions_panel_c::functions_panel_c(QWidget *parent) : QWidget(parent)
{
    build_ui();
    m_menus->setMouseTracking(true);
    m_menus->installEventFilter(this);
    m_item_font = new QWidget(this);
    m_item_font->hide();
    m_group_font = new QWidget(this);
    m_group_font->hide();
    add_text_item(m_title_label, QStringLiteral("KELVANE"), 18, 0.05);
    add_text_item(m_search, QStringLiteral("KELVANE"), 13, 0.05);
    add_text_item(m_item_font, QStringLiteral("KELVANE Light"), 14, 0.05);
    add_text_item(m_group_font, QStringLiteral("KELVANE"), 14, 0.05);
    attach_to_kernel();
    setContextMenuPolicy(Qt::CustomContextMenu);
    m_title_label->setProperty("TID", text_id_title);
    m_search->setProperty("TID", text_id_search);
}

functions_panel_c::~functions_panel_c()
{
    drop_rows();
}

void functions_panel_c::build_ui()
{
    setObjectName(QStringLiteral("functions_panel_c"));
    setAttribute(Qt::WA_StyledBackground);
    resize(400, 535);
    setStyleSheet(QString::fromLatin1(panel_style));
    m_title = QStringLiteral("FUNCTIONS");
    m_search_placeholder = QStringLiteral("Search for function");

    auto *container = named(new QWidget(this), "wg_functions_panel_container");
    container->setStyleSheet(QStringLiteral("background:transparent"));
    bare_grid(this, "gridLayout")->addWidget(container, 0, 0);
    QGridLayout *column = bare_grid(container, "gridLayout_4");

    column->addWidget(build_header(), 0, 0);
    column->addWidget(build_search_row(), 1, 0);
    column->addWidget(make_space(), 2, 0);
    column->addWidget(build_tabs(), 3, 0);

    for (QWidget *text : {static_cast<QWidget *>(m_title_label), static_cast<QWidget *>(m_search)}) {
        QFont font = text->font();
        font.setStyleStrategy(QFont::PreferAntialias);
        text->setFont(font);
    }
    connect(m_search, &QLineEdit::textChanged, this, &functions_panel_c::on_edit_search_textChanged);
    connect(m_search, &QLineEdit::editingFinished, this, &functions_panel_c::on_edit_search_editingFinished);
}

QWidget *functions_panel_c::build_header()
{
    auto *header = named(new QWidget, "wg_functions");
    header->setFixedHeight(80);
    m_title_label = static_cast<QLabel *>(named(new QLabel(m_title, header), "lb_functions"));
    m_title_label->setGeometry(24, 20, 201, 31);
    m_title_label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    return header;
}

QWidget *functions_panel_c::build_search_row()
{
    auto *search_row = named(new QWidget, "wg_search");
    search_row->setFixedHeight(40);
    auto *search_grid = new QGridLayout(search_row);
    search_grid->setObjectName(QStringLiteral("gridLayout_3"));
    search_grid->setContentsMargins(20, 6, 8, 6);
    search_grid->setSpacing(0);
    auto *icon = static_cast<QLabel *>(named(new QLabel, "lb_search_icon"));
    icon->setFixedWidth(24);
    icon->setPixmap(kit::picture(search_icon));
    m_search = static_cast<QLineEdit *>(named(new QLineEdit, "edit_search"));
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_search->setStyleSheet(QString::fromLatin1(search_style));
    m_search->setPlaceholderText(m_search_placeholder);
    QPalette search_palette = m_search->palette();
    search_palette.setColor(QPalette::PlaceholderText, placeholder_colour);
    search_palette.setColor(QPalette::Text, white);
    m_search->setPalette(search_palette);
    search_grid->addWidget(icon, 0, 0);
    search_grid->addWidget(m_search, 0, 1);
    return search_row;
}

QTabWidget *functions_panel_c::build_tabs()
{
    m_tabs = static_cast<QTabWidget *>(named(new QTabWidget, "tabWidget"));
    m_tabs->tabBar()->hide();
    m_tabs->setStyleSheet(
        QStringLiteral("QTabWidget::pane{border:none;background:transparent}QTabBar::tab{height:0px}"));
    m_functions_page = named(new QWidget, "tab_functions");
    m_functions_page->setMinimumHeight(100);
    m_tabs->addTab(m_functions_page, QString());
    m_scroll = static_cast<QScrollArea *>(named(new QScrollArea, "scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setWidgetResizable(true);
    m_scroll->setStyleSheet(QString::fromLatin1(scroll_style));
    m_scroll->setVerticalScrollBar(new zorvik_scrollbar_c);
    m_scroll->viewport()->setAutoFillBackground(false);
    bare_grid(m_functions_page, "gridLayout_5")->addWidget(m_scroll, 0, 0);
    m_contents = named(new QWidget, "scrollAreaWidgetContents");
    m_contents->setAutoFillBackground(false);
    QGridLayout *list = bare_grid(m_contents, "gridLayout_2");
    m_menus = named(new QWidget, "wg_menus");
    m_menus->setMinimumHeight(100);
    list->addWidget(m_menus, 1, 0);
    list->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    m_scroll->setWidget(m_contents);
    return m_tabs;
}

void *functions_panel_c::query_interface(const iid &asked)
{
    if (asked == key_menu_item_listener_i::id)
        return static_cast<key_menu_item_listener_i *>(this);
    return form_base_c::query_interface(asked);
}

void functions_panel_c::on_listener_mgr_destroyed(listener_mgr_i *mgr)
{
    form_base_c::on_listener_mgr_destroyed(mgr);
    for (auto it = m_row_map.begin(); it != m_row_map.end(); ++it) {
        menu_item_obj_c *row = it.value();
        if (row->registry != mgr)
            continue;
        key_menu_i *menu = row->is_group() ? static_cast<menu_group_obj_c *>(row)->menu : nullptr;
        row->entry = nullptr;
        row->registry = nullptr;
        if (row->is_group())
            static_cast<menu_group_obj_c *>(row)->menu = nullptr;
        m_row_map.erase(it);
        if (!menu)
            return;
        if (menu == m_root_menu) {
            // The whole tree went: its nodes below have told us already.
            m_root_menu = m_current_menu = nullptr;
            drop_rows();
            update();
        } else if (menu == m_current_menu || menu == m_returning_menu) {
            fall_back_to_root();
        }
        return;
    }
}

void functions_panel_c::fall_back_to_root()
{
    // Whatever ran for the menu that went stops unfinished; the rows stay, their entries tell
    // which of them still have something to show.
    for (const QPointer<QAbstractAnimation> &animation : std::exchange(m_navigation, {}))
        if (animation)
            animation->stop();
    ++m_generation;
    m_back_waits = 0;
    m_current_menu = m_root_menu;
    m_returning_menu = nullptr;
    m_animating_group = nullptr;
    for (menu_item_obj_c *row : std::as_const(m_row_map))
        if (row->is_group()) {
            auto *group = static_cast<menu_group_obj_c *>(row);
            group->expanded = group->entering = group->leaving = false;
            group->text_shift = 0;
            group->chevron_alpha = 1.0;
        }
    // The tree is still being taken apart: list the root once it is done.
    QTimer::singleShot(0, this, guarded([this] { rebuild_rows(); }));
}

void functions_panel_c::on_item_name_changed(key_menu_item_i *)
{
    kit::repaint_now(this);
}

void functions_panel_c::on_item_selected_changed(key_menu_item_i *)
{
    kit::repaint_now(this);
}

void functions_panel_c::retranslate(u16)
{
    if (m_title_label->isVisible()) {
        m_title_label->setText(get_translated_text(u32(m_title_label->property("TID").toInt())));
        m_title_label->adjustSize();
    }
    if (m_search->isVisible())
        m_search->setPlaceholderText(get_translated_text(u32(m_search->property("TID").toInt())));
}

void functions_panel_c::set_root_menu(key_menu_i *menu)
{
    drop_rows();
    m_root_menu = m_current_menu = menu;
    build_rows();
    rebuild_rows();
}

void functions_panel_c::set_title(const QString &text, int text_id)
{
    m_title = text;
    m_title_label->setText(text);
    m_title_label->setProperty("TID", text_id);
    m_title_label->adjustSize();
}

void functions_panel_c::set_search_placeholder(const QString &text, int text_id)
{
    m_search_placeholder = text;
    m_search->setPlaceholderText(text);
    m_search->setProperty("TID", text_id);
}

void functions_panel_c::set_group_search_mode(bool on)
{
    m_group_search = on;
}

void functions_panel_c::show_functions_page()
{
    m_tabs->setCurrentWidget(m_functions_page);
}

void functions_panel_c::show_function_ids(const QList<quint16> &ids)
{
    if (!m_root_menu || ids == m_shown_ids)
        return;
    m_shown_ids = ids;
    for (menu_item_obj_c *row : std::as_const(m_rows))
        if (row->is_group())
            static_cast<menu_group_obj_c *>(row)->expanded = false;
    m_current_menu = m_root_menu;
    m_root_menu->set_enabled_all(false);
    for (quint16 id : ids)
        if (!m_root_menu->set_id_enabled(id, true))
            qDebug().noquote() << QStringLiteral("root menu can't show id: %1").arg(id);
    rebuild_rows();
}

void functions_panel_c::paint_item_row(QPainter &painter, menu_item_obj_c *row)
{
    m_painter.paint_item(painter, row, m_item_font->font(), isEnabled());
}

void functions_panel_c::paint_group_row(QPainter &painter, menu_group_obj_c *row)
{
    m_painter.paint_group(painter, row, m_group_font->font());
}
