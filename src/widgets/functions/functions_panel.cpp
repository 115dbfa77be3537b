#include "widgets/functions/functions_panel.h"

#include "shared/custom_event.h"
#include "shared/kernel_access.h"
#include "widgets/base/paint_kit.h"
#include "widgets/functions/menu_group_obj.h"
#include "widgets/functions/menu_row_painter.h"
#include "widgets/lists/zorvik_scrollbar.h"

#include <QContextMenuEvent>
#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVariantAnimation>

namespace {

constexpr int event_toggle_group = 1000;
constexpr int event_scroll_top = 1001;
constexpr int event_scroll_bottom = 1002;
constexpr int text_id_title = 976;
constexpr int text_id_search = 977;

// Indents of the rows by where they are listed.
constexpr int indent_top_group = 24;
constexpr int indent_top_item = 20;
constexpr int indent_inside = 36;
constexpr int indent_header = 16;
constexpr int indent_in_place = 68;
constexpr int indent_result = 24;
constexpr int indent_result_without_icon = 48;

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

/// The rows of a group and of its groups, at any depth.
void collect_descendants(menu_group_obj_c *group, QList<menu_item_obj_c *> &out)
{
    for (menu_item_obj_c *child : group->children) {
        out.append(child);
        if (child->is_group())
            collect_descendants(static_cast<menu_group_obj_c *>(child), out);
    }
}

} // namespace

template <class F>
auto functions_panel_c::guarded(F &&handler)
{
    return [this, generation = m_generation, handler = std::forward<F>(handler)]() mutable {
        if (generation == m_generation)
            handler();
    };
}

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

    auto *header = named(new QWidget, "wg_functions");
    header->setFixedHeight(80);
    m_title_label = static_cast<QLabel *>(named(new QLabel(m_title, header), "lb_functions"));
    m_title_label->setGeometry(24, 20, 201, 31);
    m_title_label->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    column->addWidget(header, 0, 0);

    auto *search_row = named(new QWidget, "wg_search");
    search_row->setFixedHeight(40);
    auto *search_grid = new QGridLayout(search_row);
    search_grid->setObjectName(QStringLiteral("gridLayout_3"));
    search_grid->setContentsMargins(20, 6, 8, 6);
    search_grid->setSpacing(0);
    auto *icon = static_cast<QLabel *>(named(new QLabel, "lb_search_icon"));
    icon->setFixedWidth(24);
    icon->setPixmap(QPixmap(search_icon));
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
    column->addWidget(search_row, 1, 0);

    auto *space = named(new QWidget, "wg_space");
    space->setFixedHeight(16);
    space->setAttribute(Qt::WA_StyledBackground);
    space->setStyleSheet(QString::fromLatin1(space_style));
    column->addWidget(space, 2, 0);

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
    column->addWidget(m_tabs, 3, 0);

    for (QWidget *text : {static_cast<QWidget *>(m_title_label), static_cast<QWidget *>(m_search)}) {
        QFont font = text->font();
        font.setStyleStrategy(QFont::PreferAntialias);
        text->setFont(font);
    }
    connect(m_search, &QLineEdit::textChanged, this, &functions_panel_c::on_edit_search_textChanged);
    connect(m_search, &QLineEdit::editingFinished, this, &functions_panel_c::on_edit_search_editingFinished);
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

void functions_panel_c::drop_rows()
{
    ++m_generation;
    for (const QPointer<QAbstractAnimation> &animation : std::exchange(m_navigation, {}))
        if (animation)
            animation->stop();
    m_back_waits = 0;
    for (menu_item_obj_c *row : std::as_const(m_row_map))
        if (row->registry)
            row->registry->remove_listener(static_cast<listener_i *>(this));
    m_row_map.clear();
    m_rows.clear();
    m_returning_menu = nullptr;
    m_animating_group = nullptr;
    delete std::exchange(m_root_row, nullptr);
}

void functions_panel_c::map_row(menu_item_obj_c *row, key_menu_item_i *entry)
{
    row->entry = entry;
    row->registry = query<listener_mgr_i>(entry);
    if (row->is_group())
        static_cast<menu_group_obj_c *>(row)->menu = query<key_menu_i>(entry);
    m_row_map.insert(entry, row);
}

void functions_panel_c::build_rows()
{
    auto *root_entry = query<key_menu_item_i>(m_root_menu);
    if (!root_entry)
        return;
    m_root_row = new menu_group_obj_c(this);
    map_row(m_root_row, root_entry);
    build_children(m_root_row, m_root_menu);
    for (menu_item_obj_c *row : std::as_const(m_row_map))
        if (row->registry)
            row->registry->add_listener(static_cast<listener_i *>(this));
}

void functions_panel_c::build_children(menu_group_obj_c *parent, key_menu_i *menu)
{
    for (int n = 0; n < menu->count(); ++n) {
        key_menu_item_i *entry = menu->child_at(n);
        if (!entry || m_row_map.contains(entry))
            continue;
        if (auto *child_menu = query<key_menu_i>(entry)) {
            auto *row = new menu_group_obj_c(this);
            parent->children.append(row);
            map_row(row, entry);
            build_children(row, child_menu);
        } else {
            auto *row = new menu_item_obj_c(this);
            parent->children.append(row);
            map_row(row, entry);
        }
    }
}

void functions_panel_c::reload_menu()
{
    for (menu_item_obj_c *row : std::as_const(m_rows))
        row->visible = false;
    m_rows.clear();
    key_menu_i *root = m_root_menu;
    key_menu_i *current = m_current_menu;
    drop_rows();
    m_root_menu = root;
    m_current_menu = current;
    build_rows();
    rebuild_rows();
}

int functions_panel_c::indent(menu_item_obj_c *row) const
{
    if (m_current_menu == m_root_menu)
        return row->is_group() ? indent_top_group : indent_top_item;
    return indent_inside;
}

QRectF functions_panel_c::row_position(qsizetype index) const
{
    return QRectF(0, double(index * row_height), m_scroll->viewport()->width(), row_height);
}

void functions_panel_c::set_list_heights()
{
    const int height = int(m_rows.size()) * row_height;
    m_menus->setFixedHeight(height);
    m_contents->setFixedHeight(height);
    // The area kept showing its bar once a long list had shrunk: setting the policy lays it out
    // for the new range now.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void functions_panel_c::rebuild_rows()
{
    if (!m_current_menu)
        return;
    for (menu_item_obj_c *row : std::as_const(m_rows))
        row->visible = false;
    m_rows.clear();
    const double width = m_scroll->viewport()->width();
    if (m_current_menu != m_root_menu) {
        if (auto *header = static_cast<menu_group_obj_c *>(m_row_map.value(query<key_menu_item_i>(m_current_menu)))) {
            header->visible = true;
            header->text_x = indent_header;
            header->expanded = true;
            m_rows.append(header);
        }
    }
    for (int n = 0; n < m_current_menu->count(); ++n) {
        // Only entries with rows: one added since the last rebuild waits for `reload_menu`.
        menu_item_obj_c *row = m_row_map.value(m_current_menu->child_at(n));
        if (!row || !row->entry->is_enabled())
            continue;
        row->visible = true;
        row->text_x = indent(row);
        if (row->is_group() && m_current_menu != m_root_menu)
            static_cast<menu_group_obj_c *>(row)->expanded = false;
        row->rect = QRectF(0, 0, width, row_height);
        row->opacity = 0;
        m_rows.append(row);
    }
    set_list_heights();
    for (qsizetype k = 0; k < m_rows.size(); ++k) {
        m_rows[k]->rect = row_position(k);
        m_rows[k]->opacity = 1.0;
    }
    kit::repaint_now(this);
}

void functions_panel_c::relayout_rows()
{
    for (qsizetype k = 0; k < m_rows.size(); ++k)
        m_rows[k]->rect = row_position(k);
    if (m_pending_top) {
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->minimum());
        m_pending_top = false;
    } else if (m_pending_bottom) {
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
        m_pending_bottom = false;
    }
    m_menus->update();
}

void functions_panel_c::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout_rows();
}

void functions_panel_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The viewport has its width only once the layout has run.
    QTimer::singleShot(0, this, [this] { relayout_rows(); });
    relayout_rows();
}

bool functions_panel_c::is_animating() const
{
    if (m_back_waits > 0)
        return true;
    for (const QPointer<QAbstractAnimation> &animation : m_navigation)
        if (animation && animation->state() == QAbstractAnimation::Running)
            return true;
    return false;
}

void functions_panel_c::run_navigation(QAbstractAnimation *animation)
{
    m_navigation.removeAll(nullptr);
    m_navigation.append(animation);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

menu_item_obj_c *functions_panel_c::row_at(QPoint position) const
{
    for (menu_item_obj_c *row : m_rows)
        if (row->rect.contains(position))
            return row;
    return nullptr;
}

bool functions_panel_c::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_menus)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        if (m_current_menu) {
            QPainter painter(m_menus);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
            for (menu_item_obj_c *row : std::as_const(m_rows)) {
                if (!row->visible)
                    continue;
                if (row->is_group())
                    paint_group_row(painter, static_cast<menu_group_obj_c *>(row));
                else
                    paint_item_row(painter, row);
            }
        }
        break;
    case QEvent::MouseMove:
        if (isEnabled())
            on_mouse_move(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        on_leave();
        break;
    case QEvent::MouseButtonPress:
        if (isEnabled() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            on_press(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::ContextMenu:
        on_context_menu(static_cast<QContextMenuEvent *>(event)->pos());
        break;
    default:
        break;
    }
    return false;
}

namespace {
/// A group row that is the header or opened in place keeps its look under the pointer.
bool follows_hover(menu_item_obj_c *row)
{
    return !row->is_group() || !static_cast<menu_group_obj_c *>(row)->expanded;
}
} // namespace

void functions_panel_c::on_mouse_move(QPoint position)
{
    for (menu_item_obj_c *row : std::as_const(m_rows)) {
        const bool inside = row->rect.contains(position);
        if (inside == row->hovered)
            continue;
        row->hovered = inside;
        if (!follows_hover(row))
            continue;
        if (inside)
            row->hover_enter();
        else
            row->hover_leave();
    }
}

void functions_panel_c::on_leave()
{
    for (menu_item_obj_c *row : std::as_const(m_rows)) {
        if (!row->hovered)
            continue;
        row->hovered = false;
        if (follows_hover(row))
            row->hover_leave();
    }
}

void functions_panel_c::on_press(QPoint position)
{
    // The rows of the menu left are still listed, faded, until the wait after going back ends.
    if (m_back_waits > 0)
        return;
    for (menu_item_obj_c *row : std::as_const(m_rows))
        if (row->is_group() &&
            (static_cast<menu_group_obj_c *>(row)->entering || static_cast<menu_group_obj_c *>(row)->leaving))
            return;
    const QList<menu_item_obj_c *> rows = m_rows;
    const quint64 generation = m_generation;
    for (menu_item_obj_c *row : rows) {
        // An owner may rebuild or replace the tree from its click handler.
        if (generation != m_generation)
            return;
        if (!row->rect.contains(position) || !row->entry)
            continue;
        if (row->is_group()) {
            post_toggle(static_cast<menu_group_obj_c *>(row));
        }
        if (key_menu_item_client_i *owner = row->entry->owner())
            owner->on_item_clicked(row->entry);
    }
}

void functions_panel_c::on_context_menu(QPoint position)
{
    for (menu_item_obj_c *row : std::as_const(m_rows)) {
        if (!row->rect.contains(position) || !row->entry || !row->entry->has_context_menu())
            continue;
        if (key_menu_item_client_i *owner = row->entry->owner())
            owner->on_item_context_menu(row->entry, m_menus->mapToGlobal(position));
        return;
    }
}

void functions_panel_c::post_toggle(menu_group_obj_c *row)
{
    // The rows' generation goes with the row: a rebuild in between drops the event.
    QByteArray payload;
    const quintptr address = quintptr(row);
    payload.append(reinterpret_cast<const char *>(&address), sizeof address);
    payload.append(reinterpret_cast<const char *>(&m_generation), sizeof m_generation);
    post_custom_event_bytes(this, event_toggle_group, payload);
}

void functions_panel_c::customEvent(QEvent *event)
{
    const int type = int(event->type());
    if (type == event_scroll_top) {
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->minimum());
    } else if (type == event_scroll_bottom) {
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->maximum());
    } else if (type == event_toggle_group) {
        // The row is used only while the rows that it was posted for still live.
        const QByteArray payload = static_cast<custom_event_c *>(event)->payload().toByteArray();
        quintptr address = 0;
        quint64 generation = 0;
        if (payload.size() != qsizetype(sizeof address + sizeof generation))
            return;
        memcpy(&address, payload.constData(), sizeof address);
        memcpy(&generation, payload.constData() + sizeof address, sizeof generation);
        if (generation == m_generation)
            toggle_group(reinterpret_cast<menu_group_obj_c *>(address));
    }
}

void functions_panel_c::toggle_group(menu_group_obj_c *row)
{
    if (!row->entry || !row->menu || !m_current_menu)
        return;
    if (m_current_menu == m_root_menu)
        drill_in(row);
    else if (row->menu == m_current_menu)
        go_back(row);
    else if (row->expanded)
        collapse_in_place(row);
    else
        expand_in_place(row);
}

QPixmap functions_panel_c::header_image(menu_group_obj_c *row) const
{
    return menu_row_painter_c::header_image(row->entry);
}

namespace {

/// A 200 ms animation of one value that a header transition stores while the panel is shown.
QVariantAnimation *transition(QWidget *panel, menu_group_obj_c *row, double from, double to,
                              double menu_group_obj_c::*field)
{
    // Not parented: the animation group that runs it takes it over.
    QVariantAnimation *animation = kit::make_animation(nullptr);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QVariantAnimation::valueChanged, row, [panel, row, field](const QVariant &value) {
        if (!panel->isVisible())
            return;
        row->*field = value.toDouble();
        panel->repaint();
    });
    return animation;
}

} // namespace

void functions_panel_c::drill_in(menu_group_obj_c *row)
{
    m_current_menu = row->menu;
    auto *group = new QParallelAnimationGroup(this);
    const QRectF top(0, 0, m_scroll->viewport()->width(), row_height);
    group->addAnimation(make_move_animation(row, row->rect, top));
    for (menu_item_obj_c *other : std::as_const(m_rows)) {
        if (other == row)
            continue;
        group->addAnimation(make_move_animation(other, other->rect, top));
        group->addAnimation(make_fade_animation(other, 1.0, 0.0));
    }
    connect(group, &QAbstractAnimation::finished, this, guarded([this, row] {
                if (!row->visible || !row->entry || m_current_menu != row->menu)
                    return;
                row->entering = true;
                auto *entering = new QParallelAnimationGroup(this);
                const QPixmap image = header_image(row);
                if (!image.isNull())
                    entering->addAnimation(transition(this, row, 0, image.width(), &menu_group_obj_c::text_shift));
                entering->addAnimation(transition(this, row, 1.0, 0.0, &menu_group_obj_c::chevron_alpha));
                connect(entering, &QAbstractAnimation::finished, this, guarded([this, row] {
                            row->entering = false;
                            row->expanded = true;
                            if (!row->entry)
                                return;
                            kit::repaint_now(this);
                            rebuild_rows();
                        }));
                run_navigation(entering);
            }));
    run_navigation(group);
}

void functions_panel_c::go_back(menu_group_obj_c *row)
{
    m_current_menu = row->entry->parent();
    m_animating_group = row;
    row->leaving = true;
    auto *group = new QParallelAnimationGroup(this);
    const QPixmap image = header_image(row);
    if (!image.isNull())
        group->addAnimation(transition(this, row, image.width(), 0, &menu_group_obj_c::text_shift));
    group->addAnimation(transition(this, row, 0.0, 1.0, &menu_group_obj_c::chevron_alpha));
    for (menu_item_obj_c *other : std::as_const(m_rows))
        if (other != row)
            group->addAnimation(make_fade_animation(other, 1.0, 0.0));
    connect(group, &QAbstractAnimation::finished, this, guarded([this, row] {
                row->leaving = false;
                row->expanded = false;
                if (!row->entry)
                    return;
                kit::repaint_now(this);
                // A timer, not a nested event loop: nothing else runs inside this handler.
                ++m_back_waits;
                QTimer::singleShot(back_wait_ms, this, guarded([this, row] {
                                       --m_back_waits;
                                       finish_back(row);
                                   }));
            }));
    run_navigation(group);
}

void functions_panel_c::finish_back(menu_group_obj_c *row)
{
    m_returning_menu = row->menu;
    rebuild_rows();
    if (m_group_search && !m_search->text().isEmpty())
        on_edit_search_textChanged(m_search->text());
}

void functions_panel_c::expand_in_place(menu_group_obj_c *row)
{
    qsizetype at = m_rows.indexOf(row);
    if (at < 0)
        return;
    row->expanded = true;
    const qsizetype first = at + 1;
    for (menu_item_obj_c *child : std::as_const(row->children)) {
        if (!child->entry || !child->entry->is_enabled())
            continue;
        child->visible = true;
        child->text_x = indent_in_place;
        child->rect = QRectF(row->rect.left(), row->rect.top(), m_scroll->viewport()->width(), row_height);
        m_rows.insert(++at, child);
    }
    set_list_heights();
    auto *group = new QParallelAnimationGroup(this);
    menu_item_obj_c *returning = m_returning_menu ? m_row_map.value(query<key_menu_item_i>(m_returning_menu)) : nullptr;
    for (qsizetype k = first; k < m_rows.size(); ++k) {
        menu_item_obj_c *after = m_rows[k];
        group->addAnimation(make_move_animation(after, after->rect, row_position(k)));
        if (after == returning)
            after->opacity = 1.0;
        else
            group->addAnimation(make_fade_animation(after, 0.0, 1.0));
    }
    connect(group, &QAbstractAnimation::finished, this, guarded([this] {
                m_returning_menu = nullptr;
                relayout_rows();
            }));
    run_navigation(group);
}

void functions_panel_c::collapse_in_place(menu_group_obj_c *row)
{
    const qsizetype at = m_rows.indexOf(row);
    if (at < 0)
        return;
    m_animating_group = row;
    row->expanded = false;
    // Everything opened below the group closes with it, also the entries of its opened groups.
    QList<menu_item_obj_c *> below;
    collect_descendants(row, below);
    qsizetype closing = 0;
    while (at + 1 + closing < m_rows.size() && below.contains(m_rows[at + 1 + closing]))
        ++closing;
    const double lift = double(closing * row_height);
    auto *group = new QParallelAnimationGroup(this);
    for (qsizetype k = at + 1; k < m_rows.size(); ++k) {
        menu_item_obj_c *after = m_rows[k];
        if (k <= at + closing) {
            if (after->is_group())
                static_cast<menu_group_obj_c *>(after)->expanded = false;
            group->addAnimation(make_move_animation(after, after->rect, row->rect));
            group->addAnimation(make_fade_animation(after, 1.0, 0.0));
        } else {
            group->addAnimation(make_move_animation(after, after->rect, after->rect.translated(0, -lift)));
        }
    }
    connect(group, &QAbstractAnimation::finished, this, guarded([this, row, closing] {
                const qsizetype at = m_rows.indexOf(row);
                for (qsizetype n = 0; at >= 0 && n < closing && at + 1 < m_rows.size(); ++n)
                    m_rows.takeAt(at + 1)->visible = false;
                set_list_heights();
                relayout_rows();
                m_animating_group = nullptr;
            }));
    run_navigation(group);
}

void functions_panel_c::open_group(key_menu_i *menu)
{
    if (!menu)
        return;
    for (menu_item_obj_c *row : std::as_const(m_rows)) {
        if (row->is_group() && row->entry && static_cast<menu_group_obj_c *>(row)->menu == menu) {
            post_toggle(static_cast<menu_group_obj_c *>(row));
            return;
        }
    }
}

void functions_panel_c::scroll_to_top()
{
    if (!m_returning_menu && !m_animating_group)
        post_custom_event_int(this, event_scroll_top, 0);
    else
        m_pending_top = true;
}

void functions_panel_c::scroll_to_bottom()
{
    if (!m_returning_menu && !m_animating_group)
        post_custom_event_int(this, event_scroll_bottom, 0);
    else
        m_pending_bottom = true;
}

void functions_panel_c::on_edit_search_textChanged(const QString &text)
{
    if (!m_root_menu || !m_current_menu)
        return;
    if (text.isEmpty()) {
        rebuild_rows();
    } else {
        QList<menu_item_obj_c *> found;
        const std::function<void(menu_group_obj_c *)> search = [&](menu_group_obj_c *group) {
            for (menu_item_obj_c *row : std::as_const(group->children)) {
                if (!row->entry || !row->entry->is_enabled())
                    continue;
                const bool matches =
                    row->entry->is_searchable() && row->entry->name().contains(text, Qt::CaseInsensitive);
                if (row->is_group()) {
                    if (!m_group_search) {
                        search(static_cast<menu_group_obj_c *>(row));
                    } else if (matches) {
                        if (!found.contains(row))
                            found.append(row);
                        search(static_cast<menu_group_obj_c *>(row));
                    }
                } else if (!m_group_search && matches && !found.contains(row)) {
                    found.append(row);
                }
            }
        };
        if (auto *current = static_cast<menu_group_obj_c *>(m_row_map.value(query<key_menu_item_i>(m_current_menu))))
            search(current);
        for (menu_item_obj_c *row : std::as_const(m_rows))
            row->visible = false;
        m_rows = found;
        for (qsizetype k = 0; k < m_rows.size(); ++k) {
            menu_item_obj_c *row = m_rows[k];
            row->visible = true;
            if (m_group_search || row->is_group())
                row->text_x = indent_result;
            else
                row->text_x = QFile::exists(row->entry->icon()) ? indent_result : indent_result_without_icon;
            row->rect = row_position(k);
            row->opacity = 1.0;
        }
    }
    set_list_heights();
    m_menus->update();
}

void functions_panel_c::on_edit_search_editingFinished()
{
    m_search->clearFocus();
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
