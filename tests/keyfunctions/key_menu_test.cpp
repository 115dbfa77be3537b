// The key menu model: ownership, the walks over a subtree, listeners and translation.
#include "keyfunctions/key_menu.h"
#include "keyfunctions/translating_kernel.h"

#include <QDataStream>
#include <gtest/gtest.h>

namespace {

/// Counts how often it is destroyed, to tell a released node from one left alive.
class counted_item : public key_menu_item_c {
public:
    explicit counted_item(int &destroyed, key_function_id function = 0) : m_destroyed(destroyed) { set_id(function); }
    ~counted_item() override { ++m_destroyed; }

private:
    int &m_destroyed;
};

class recording_listener : public listener_i, public key_menu_item_listener_i {
public:
    void *query_interface(const iid &asked) override
    {
        return answer_query<listener_i, key_menu_item_listener_i>(this, asked);
    }
    void release() override {}
    void on_listener_mgr_destroyed(listener_mgr_i *) override { ++gone; }
    void on_item_name_changed(key_menu_item_i *item) override { names.append(item->name()); }
    void on_item_selected_changed(key_menu_item_i *item) override { selected.append(item->is_selected()); }

    QStringList names;
    QList<bool> selected;
    int gone = 0;
};

class recording_client : public key_menu_item_client_i {
public:
    void *query_interface(const iid &asked) override { return answer_query<key_menu_item_client_i>(this, asked); }
    void release() override {}
    void on_item_clicked(key_menu_item_i *) override {}
    void on_item_context_menu(key_menu_item_i *, QPoint) override {}
};

key_menu_item_c *item(key_function_id function)
{
    auto *node = new key_menu_item_c;
    node->set_id(function);
    return node;
}

key_menu_c *menu(key_function_id function)
{
    auto *node = new key_menu_c;
    node->set_id(function);
    return node;
}

QList<key_function_id> child_ids(key_menu_i *category)
{
    QList<key_function_id> ids;
    for (int i = 0; i < category->count(); ++i)
        ids.append(category->child_at(i)->function_id());
    return ids;
}

QByteArray translate_data(bool on, qint64 text_id)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << on;
    if (on)
        stream << text_id;
    return data;
}

} // namespace

TEST(key_menu, children_are_added_once_and_inserted_by_reference)
{
    key_menu_c root;
    auto *a = item(1), *b = item(2), *c = item(3);
    root.add(a);
    root.add(a);
    root.add(nullptr);
    root.add(b);
    root.insert_before(c, b);
    EXPECT_EQ(child_ids(&root), (QList<key_function_id>{1, 3, 2}));
    EXPECT_EQ(a->parent(), static_cast<key_menu_i *>(&root));

    // A child again, whatever the reference: nothing moves.
    root.insert_before(a, b);
    root.insert_after(b, a);
    EXPECT_EQ(child_ids(&root), (QList<key_function_id>{1, 3, 2}));

    root.insert_before(item(4), nullptr);
    root.insert_after(item(5), root.child_at(root.count() - 1));
    root.insert_after(item(6), a);
    key_menu_item_c stranger;
    root.insert_before(item(7), &stranger);
    EXPECT_EQ(child_ids(&root), (QList<key_function_id>{1, 6, 3, 2, 4, 5, 7}));

    EXPECT_EQ(root.child_at(-1), nullptr);
    EXPECT_EQ(root.child_at(root.count()), nullptr);
    EXPECT_EQ(root.index_of(nullptr), -1);
    EXPECT_EQ(root.index_of(&stranger), -1);
    EXPECT_EQ(root.index_of(b), 3);
    EXPECT_TRUE(root.is_menu());
}

TEST(key_menu, a_category_releases_its_children_and_nothing_else)
{
    int destroyed = 0;
    auto *root = new key_menu_c;
    auto *sub = menu(0xFF00);
    root->add(sub);
    auto *first = new counted_item(destroyed, 1);
    sub->add(first);
    sub->add(new counted_item(destroyed, 2));
    root->add(new counted_item(destroyed, 3));

    counted_item outside(destroyed, 9);
    root->remove(&outside);
    EXPECT_EQ(destroyed, 0);
    sub->remove(first);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(sub->count(), 1);

    sub->clear();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(sub->count(), 0);
    root->release();
    EXPECT_EQ(destroyed, 3);
}

TEST(key_menu, queries_reach_every_part_of_a_node)
{
    key_menu_c category;
    key_menu_item_i *as_item = &category;
    EXPECT_EQ(query<key_menu_i>(as_item), static_cast<key_menu_i *>(&category));
    EXPECT_NE(query<generic_usage_i>(as_item), nullptr);
    EXPECT_NE(query<msg_observer_i>(as_item), nullptr);
    EXPECT_NE(query<listener_mgr_i>(as_item), nullptr);
    EXPECT_EQ(query<interface_i>(as_item), static_cast<interface_i *>(as_item));
    EXPECT_EQ(query<key_menu_item_i>(static_cast<key_menu_i *>(&category)), as_item);

    key_menu_item_c plain;
    key_menu_item_i *plain_item = &plain;
    EXPECT_EQ(query<key_menu_i>(plain_item), nullptr);
    EXPECT_EQ(query<key_menu_item_client_i>(plain_item), nullptr);
}

TEST(key_menu, enabling_follows_the_children)
{
    key_menu_c root;
    auto *empty = menu(0xFF01);
    root.add(empty);
    EXPECT_FALSE(empty->is_enabled());
    empty->set_always_enabled(true);
    EXPECT_TRUE(empty->is_enabled());
    empty->set_always_enabled(false);

    // An empty sub-category lets every id count as enabled.
    EXPECT_TRUE(root.is_id_enabled(0x1234));

    auto *sub = menu(0xFF00);
    root.add(sub);
    sub->add(item(0x0101));
    sub->add(item(0x0102));
    root.add(item(0x0600));
    root.remove(empty);

    EXPECT_FALSE(root.set_id_enabled(0x0999, false));
    EXPECT_TRUE(root.is_enabled());
    EXPECT_TRUE(root.set_id_enabled(0x0101, false));
    EXPECT_FALSE(root.is_id_enabled(0x0101));
    EXPECT_TRUE(root.is_id_enabled(0x0102));
    EXPECT_FALSE(root.is_id_enabled(0x0999));

    root.set_enabled_all(false);
    EXPECT_FALSE(sub->is_enabled());
    EXPECT_FALSE(root.is_enabled());
    // A category's own flag is stored but not what counts.
    sub->set_enabled(true);
    EXPECT_FALSE(sub->is_enabled());
    root.set_enabled_all(true);
    EXPECT_TRUE(sub->is_enabled());

    EXPECT_TRUE(root.has_id(0x0102));
    EXPECT_FALSE(root.has_id(0xFF00)) << "a category's own id is not compared";
    EXPECT_EQ(root.find_child(0xFF00), static_cast<key_menu_item_i *>(sub));
    EXPECT_EQ(root.find_child(0x0101), nullptr) << "no recursion";
    EXPECT_TRUE(root.contains(sub->child_at(1)));
}

TEST(key_menu, selection_marks_the_path_and_tells_listeners)
{
    key_menu_c root;
    auto *sub = menu(0xFF00);
    root.add(sub);
    auto *click = item(0x0101);
    auto *twin = item(0x0101);
    sub->add(click);
    auto *other = menu(0xFF02);
    root.add(other);
    other->add(twin);
    auto *hotkey = item(0x0600);
    root.add(hotkey);

    recording_listener listener;
    query<listener_mgr_i>(static_cast<key_menu_item_i *>(click))->add_listener(&listener);

    root.select_item(click);
    EXPECT_TRUE(root.is_selected());
    EXPECT_TRUE(sub->is_selected());
    EXPECT_TRUE(click->is_selected());
    EXPECT_FALSE(other->is_selected());
    EXPECT_FALSE(twin->is_selected());
    root.select_item(click);
    EXPECT_EQ(listener.selected, QList<bool>{true}) << "an unchanged flag tells nobody";

    // Every item with the id, and the categories above them.
    root.select_id(0x0101);
    EXPECT_TRUE(sub->is_selected());
    EXPECT_TRUE(other->is_selected());
    EXPECT_TRUE(twin->is_selected());
    EXPECT_FALSE(hotkey->is_selected());

    key_menu_item_c stranger;
    root.select_item(&stranger);
    for (key_menu_item_i *node : {static_cast<key_menu_item_i *>(&root), static_cast<key_menu_item_i *>(sub),
                                  static_cast<key_menu_item_i *>(other), static_cast<key_menu_item_i *>(click),
                                  static_cast<key_menu_item_i *>(twin)})
        EXPECT_FALSE(node->is_selected());
    EXPECT_EQ(listener.selected, (QList<bool>{true, false}));
    query<listener_mgr_i>(static_cast<key_menu_item_i *>(click))->remove_listener(&listener);
}

TEST(key_menu, names_tell_listeners_only_of_a_change)
{
    recording_listener listener;
    {
        key_menu_item_c node;
        node.set_name(QStringLiteral("Game"));
        node.add_listener(&listener);
        node.set_name(QStringLiteral("Game"));
        node.set_name(QStringLiteral("GAME"));
        EXPECT_EQ(listener.names, QStringList{QStringLiteral("GAME")});
    }
    EXPECT_EQ(listener.gone, 1) << "a node's end is told to its listeners";
}

TEST(key_menu, an_owner_reaches_the_subtree_and_later_children)
{
    recording_client client;
    key_menu_c root;
    auto *sub = menu(0xFF00);
    root.add(sub);
    auto *early = item(1);
    sub->add(early);
    root.set_owner(&client);
    EXPECT_EQ(early->owner(), &client);
    auto *late = item(2);
    sub->add(late);
    EXPECT_EQ(late->owner(), &client);
}

TEST(key_menu, translate_text_renames_now_and_on_each_language_change)
{
    translating_kernel kernel;
    recording_listener listener;
    auto *node = new key_menu_item_c;
    node->set_name(QStringLiteral("CLICK"));
    node->add_listener(&listener);

    EXPECT_FALSE(node->set(QStringLiteral("translatetext"), translate_data(true, 551)));
    QByteArray out("kept");
    EXPECT_FALSE(node->get(QStringLiteral("TranslateText"), out));
    EXPECT_EQ(out, QByteArray("kept"));
    EXPECT_FALSE(node->trigger(QStringLiteral("TranslateText"), {}));
    EXPECT_TRUE(node->set(QStringLiteral("TranslateText"), translate_data(true, 551)));
    EXPECT_EQ(node->name(), QStringLiteral("en:551"));
    kernel.change_language(QStringLiteral("de"));
    EXPECT_EQ(node->name(), QStringLiteral("de:551"));
    EXPECT_TRUE(listener.names.isEmpty()) << "a translated name is stored without telling";

    // Turned off, the node keeps its name but stays subscribed until it goes.
    EXPECT_TRUE(node->set(QStringLiteral("TranslateText"), translate_data(false, 0)));
    kernel.change_language(QStringLiteral("fr"));
    EXPECT_EQ(node->name(), QStringLiteral("de:551"));
    EXPECT_EQ(kernel.subscribers(MSG_LANGUAGE_CHANGED), 1);
    node->release();
    EXPECT_EQ(kernel.subscribers(MSG_LANGUAGE_CHANGED), 0);
}

TEST(key_menu, translate_text_with_text_id_zero_or_short_data_only_stores_the_flag)
{
    translating_kernel kernel;
    key_menu_item_c node;
    node.set_name(QStringLiteral("MACRO"));
    const struct {
        QByteArray data;
        bool translated;
    } cases[] = {{translate_data(true, 0), true}, {QByteArray(1, '\1'), true}, {QByteArray(), false}};
    for (const auto &c : cases) {
        EXPECT_TRUE(node.set(QStringLiteral("TranslateText"), c.data));
        EXPECT_EQ(node.is_translated(), c.translated);
        EXPECT_EQ(node.text_id(), 0);
        EXPECT_EQ(kernel.subscribers(MSG_LANGUAGE_CHANGED), 0);
        kernel.change_language(QStringLiteral("de"));
        EXPECT_EQ(node.name(), QStringLiteral("MACRO"));
    }
}

TEST(key_menu, translate_text_without_a_message_centre_still_renames)
{
    translating_kernel kernel;
    kernel.with_message_center = false;
    key_menu_item_c node;
    EXPECT_TRUE(node.set(QStringLiteral("TranslateText"), translate_data(true, 101)));
    EXPECT_TRUE(node.is_translated());
    EXPECT_EQ(node.text_id(), 101);
    EXPECT_EQ(node.name(), QStringLiteral("en:101"));
}
