#include "sample_keys_page.h"

#include "shared/kernel_access.h"
#include "shared/kernel_interfaces.h"
#include "shared/macro_interfaces.h"
#include "widgets/functions/functions_panel.h"

#include <QButtonGroup>
#include <QDataStream>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor page_ground(24, 28, 36);

const char page_style[] = "QLabel{color:rgba(255,255,255,204);font-size:14px}"
                          "QLabel#keys_title{color:white;font-size:22px}"
                          "QLabel#keys_hint{color:rgba(255,255,255,128);font-size:13px}"
                          "QPushButton{background:#202733;border:1px solid #303846;border-radius:6px;text-align:left}"
                          "QPushButton:hover{border:1px solid #4d5566}"
                          "QPushButton:checked{border:1px solid #4dfce4;background:#1d2c33}"
                          "QLabel#key_function{color:#4dfce4;font-size:13px}";

/// The node of the tree with the function and data, depth first.
key_menu_item_i *find_node(key_menu_i *menu, key_function_id function, const QByteArray &data)
{
    for (int n = 0; n < menu->count(); ++n) {
        key_menu_item_i *child = menu->child_at(n);
        if (auto *category = query<key_menu_i>(child)) {
            if (key_menu_item_i *found = find_node(category, function, data))
                return found;
        } else if (child && child->function_id() == function && (data.isEmpty() || child->data() == data)) {
            return child;
        }
    }
    return nullptr;
}

/// The macro of that name in the first macro group of that name that has it, both names matched
/// exactly, as the macro library matches them.
key_menu_item_i *find_macro(key_menu_i *tree, const QString &group, const QString &name)
{
    auto *macros = query<key_menu_i>(tree->find_child(FUNC_CATEGORY_MACROS));
    for (int g = 0; macros && g < macros->count(); ++g) {
        key_menu_item_i *category = macros->child_at(g);
        auto *members = query<key_menu_i>(category);
        if (!members || category->function_id() != FUNC_CATEGORY_MACROS || category->name() != group)
            continue;
        for (int m = 0; m < members->count(); ++m) {
            key_menu_item_i *macro = members->child_at(m);
            if (macro && macro->function_id() == KEY_FUNCTION_MACRO && macro->name() == name)
                return macro;
        }
    }
    return nullptr;
}

root_key_menu_owner_i *tree_owner()
{
    return query<root_key_menu_owner_i>(service<static_data_mgr_i>());
}

} // namespace

sample_keys_page_c::sample_keys_page_c(sample_key_assignments_c *assignments, const QString &device_name,
                                       QWidget *parent)
    : QWidget(parent), m_assignments(assignments)
{
    setObjectName(QStringLiteral("sample_keys_page"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, page_ground);
    setPalette(ground);
    setStyleSheet(QString::fromLatin1(page_style));

    auto *title = new QLabel(QStringLiteral("%1 · Keys").arg(device_name));
    title->setObjectName(QStringLiteral("keys_title"));
    auto *hint = new QLabel(QStringLiteral("Choose a key, then the function it does."));
    hint->setObjectName(QStringLiteral("keys_hint"));
    auto *keys = new QVBoxLayout;
    keys->setSpacing(10);
    keys->addWidget(title);
    keys->addWidget(hint);
    keys->addSpacing(14);
    m_keys = new QButtonGroup(this);
    m_keys->setExclusive(true);
    for (int n = 0; n < int(m_assignments->keys().size()); ++n)
        keys->addWidget(key_button(n));
    auto *new_macro = new QPushButton(QStringLiteral("Record a new macro for this key"));
    new_macro->setObjectName(QStringLiteral("new_macro_button"));
    new_macro->setFixedSize(320, 40);
    new_macro->setStyleSheet(QStringLiteral("text-align:center;color:white"));
    connect(new_macro, &QPushButton::clicked, this, &sample_keys_page_c::ask_for_new_macro);
    keys->addSpacing(10);
    keys->addWidget(new_macro);
    keys->addStretch(1);

    m_panel = new functions_panel_c;
    m_panel->setFixedWidth(400);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setSpacing(40);
    layout->addLayout(keys, 1);
    layout->addWidget(m_panel);

    connect(m_keys, &QButtonGroup::idClicked, this, [this](int index) { choose_key(index); });
    if (QAbstractButton *first = m_keys->button(0))
        first->setChecked(true);
    show_functions();
}

sample_keys_page_c::~sample_keys_page_c()
{
    let_go_of_tree();
}

QWidget *sample_keys_page_c::key_button(int index)
{
    auto *button = new QPushButton;
    button->setObjectName(QStringLiteral("key_button_%1").arg(index));
    button->setCheckable(true);
    button->setFixedSize(320, 52);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(16, 0, 16, 0);
    auto *name = new QLabel(m_assignments->keys()[index].name);
    name->setObjectName(QStringLiteral("key_name"));
    auto *function = new QLabel;
    function->setObjectName(QStringLiteral("key_function"));
    function->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *label : {name, function})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name);
    row->addWidget(function, 1);
    m_keys->addButton(button, index);
    return button;
}

key_menu_i *sample_keys_page_c::tree() const
{
    return m_panel->root_menu();
}

void sample_keys_page_c::take_tree()
{
    root_key_menu_owner_i *owner = tree_owner();
    key_menu_i *shared = owner ? owner->get() : nullptr;
    if (tree() != shared)
        m_panel->set_root_menu(shared);
    if (auto *node = query<key_menu_item_i>(tree()))
        node->set_owner(this);
}

void sample_keys_page_c::let_go_of_tree()
{
    // The tree is shared and may have gone: the panel knows whether it still lives. Only the
    // page that owns its nodes lets go of them.
    auto *node = query<key_menu_item_i>(tree());
    if (node && node->owner() == this)
        node->set_owner(nullptr);
}

void sample_keys_page_c::on_macros_changed()
{
    m_panel->reload_menu();
    show_functions();
}

void sample_keys_page_c::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    take_tree();
    show_functions();
}

void sample_keys_page_c::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    let_go_of_tree();
}

key_menu_item_i *sample_keys_page_c::node_of(const sample_key_assignments_c::key &key) const
{
    key_menu_i *shown = tree();
    if (!shown)
        return nullptr;
    if (key.function == KEY_FUNCTION_MACRO)
        return find_macro(shown, key.macro_group, key.macro_name);
    return find_node(shown, key.function, key.data);
}

void sample_keys_page_c::choose_key(int index)
{
    if (index < 0 || index >= m_assignments->keys().size())
        return;
    m_current = index;
    // The shared tree may have been replaced while the page was shown.
    if (isVisible())
        take_tree();
    if (QAbstractButton *button = m_keys->button(index))
        button->setChecked(true);
    show_functions();
}

void sample_keys_page_c::on_item_clicked(key_menu_item_i *item)
{
    // A category opens in the panel; only a function is assigned, DISABLE (0) too.
    if (!item || query<key_menu_i>(item))
        return;
    sample_key_assignments_c::key chosen{{}, item->function_id(), item->data(), {}, {}};
    if (chosen.function == KEY_FUNCTION_MACRO) {
        if (auto *group = query<key_menu_item_i>(item->parent()))
            chosen.macro_group = group->name();
        chosen.macro_name = item->name();
    }
    m_assignments->assign(m_current, chosen);
    show_functions();
}

void sample_keys_page_c::ask_for_new_macro()
{
    auto *macros = service<macro_mgr_i>();
    if (!macros)
        return;
    m_asking_key = m_current;
    macros->show_new_macro_page();
}

void sample_keys_page_c::on_new_macro_recorded(const QByteArray &payload)
{
    QDataStream in(payload);
    bool added = false;
    QString group, name;
    in >> added >> group >> name;
    // The page's own false comes first; only the manager's true names the macro.
    if (!added || in.status() != QDataStream::Ok || m_asking_key < 0 ||
        m_asking_key >= int(m_assignments->keys().size()))
        return;
    m_assignments->assign(std::exchange(m_asking_key, -1), {{}, KEY_FUNCTION_MACRO, {}, group, name});
    show_functions();
}

void sample_keys_page_c::show_functions()
{
    const auto &keys = m_assignments->keys();
    for (int n = 0; n < int(keys.size()); ++n) {
        key_menu_item_i *node = node_of(keys[n]);
        QString text = QStringLiteral("Not assigned");
        if (node)
            text = node->name();
        else if (keys[n].function != 0)
            text = QStringLiteral("Function %1").arg(QString::number(keys[n].function, 16).toUpper());
        if (auto *label = m_keys->button(n)->findChild<QLabel *>(QStringLiteral("key_function")))
            label->setText(text);
    }
    // The tree is shared: only the shown page marks its key's function.
    if (tree() && isVisible() && m_current < keys.size())
        tree()->select_item(node_of(keys[m_current]));
}
