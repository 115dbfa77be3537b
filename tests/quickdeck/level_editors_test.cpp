// The level editors on their own: each kind's rows, what a committed threshold tells the owner and
// how it bounds the neighbouring levels on both widgets, bounds that stay inside the scale, setters
// that never reach the owner, and the graphics editor's two monitor types.
#include "quickdeck/keys/color_chevron_button.h"
#include "quickdeck/level_editors/level_editor_fm.h"
#include "recording_editor_owner.h"
#include "rig/page_keys.h"
#include "widgets/sliders/zorvik_slider.h"
#include "widgets/toggles/zorvik_switch_box.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using recording_owner = recording_editor_owner;

class level_editors : public ::testing::Test {
protected:
    void open(level_panel_kind kind)
    {
        view = create_level_editor(kind, &owner);
        ASSERT_NE(view, nullptr);
        editor.reset(view->widget());
        editor->resize(editor->sizeHint().expandedTo({420, 600}));
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    template <class T = QWidget>
    T *child(const QString &name) const
    {
        auto *found = editor->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QDoubleSpinBox *spin(const char *stem) const { return child<QDoubleSpinBox>(QStringLiteral("sb_%1").arg(stem)); }
    zorvik_slider_c *slider(const char *stem) const
    {
        return child<zorvik_slider_c>(QStringLiteral("slider_%1").arg(stem));
    }
    /// The range that the level's spin box accepts.
    std::pair<int, int> range(const char *stem) const
    {
        return {int(spin(stem)->minimum()), int(spin(stem)->maximum())};
    }
    /// Drags the level's slider to `value` and lets it go.
    void release_at(const char *stem, int value)
    {
        zorvik_slider_c *s = slider(stem);
        const int x = 12 + QStyle::sliderPositionFromValue(int(s->minimum() * 100), int(s->maximum() * 100),
                                                           value * 100, s->width() - 24, false);
        QTest::mousePress(s, Qt::LeftButton, {}, QPoint(x, 12));
        QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(x, 12));
    }
    /// Types a value into the level's spin box and ends the editing.
    void type_into(const char *stem, int value)
    {
        QDoubleSpinBox *box = spin(stem);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::number(value));
        QTest::keyClick(box, Qt::Key_Return);
    }

    recording_owner owner;
    level_editor_view_i *view = nullptr;
    std::unique_ptr<QWidget> editor;
};

struct layout_case {
    level_panel_kind kind;
    const char *object_name;
    QList<QList<const char *>> stems;
    int scale;
    const char *unit;
    QList<const char *> hidden_rows;
    QList<QList<QColor>> start_colors;
};

TEST_F(level_editors, each_kind_shows_its_levels_with_their_titles_scale_and_start_colours)
{
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    const layout_case cases[] = {
        {level_panel_kind::battery,
         "qdf_battery_editor_fm_c",
         {{"warning", "low", "mid", "high"}},
         100,
         "%",
         {"widget_7"},
         {{red, red, green, blue}}},
        {level_panel_kind::load,
         "qdf_performance_editor_fm_c",
         {{"low", "mid", "high"}},
         100,
         "%",
         {"widget_7"},
         {{red, green, blue}}},
        {level_panel_kind::gpu,
         "qdf_performance_editor_v2_fm_c",
         {{"usage_low", "usage_mid", "usage_high"}, {"temp_low", "temp_mid", "temp_high", "temp_warning"}},
         100,
         "%",
         {"widget_7", "widget_20"},
         {{red, green, blue}, {red, green, blue, red}}},
        {level_panel_kind::instant_message,
         "instant_msg_editor_fm_c",
         {{"new", "recent", "old"}},
         120,
         "Sec",
         {"widget_7"},
         {{red, green, blue}}},
        {level_panel_kind::instant_call,
         "instant_call_editor_fm_c",
         {{"incoming_call", "answer_call", "decline_call"}},
         0,
         "",
         {},
         {{red, green, blue}}},
    };
    for (const layout_case &c : cases) {
        SCOPED_TRACE(c.object_name);
        open(c.kind);
        EXPECT_EQ(editor->objectName(), QString::fromLatin1(c.object_name));
        EXPECT_STREQ(editor->metaObject()->className(), c.object_name);
        for (int type = 0; type < c.stems.size(); ++type) {
            view->set_monitor_type(type);
            for (int level = 0; level < c.stems[type].size(); ++level) {
                const char *stem = c.stems[type][level];
                EXPECT_TRUE(child<zorvik_switch_box_c>(QStringLiteral("switch_%1").arg(stem))->is_checked());
                EXPECT_NE(child(QStringLiteral("wg_%1_btn").arg(stem)), nullptr);
                EXPECT_EQ(view->level_color(type, level), c.start_colors[type][level]) << stem;
                if (!c.scale) {
                    EXPECT_EQ(editor->findChild<QDoubleSpinBox *>(QStringLiteral("sb_%1").arg(stem)), nullptr);
                    continue;
                }
                EXPECT_EQ(range(stem), std::make_pair(0, c.scale));
                EXPECT_EQ(child<QLabel>(QStringLiteral("lb_%1_max").arg(stem))->text(), QString::number(c.scale));
                const QString unit = QString::fromLatin1(c.unit == QLatin1String("%") ? "percentage" : "sec");
                EXPECT_EQ(child<QLabel>(QStringLiteral("lb_%1_%2").arg(stem, unit))->text(),
                          QString::fromLatin1(c.unit));
            }
            EXPECT_EQ(view->level_color(type, c.stems[type].size()), QColor(255, 255, 255, 255));
            EXPECT_EQ(view->level_color(type, -1), QColor(255, 255, 255, 255));
        }
        for (const char *row : c.hidden_rows)
            EXPECT_TRUE(child(QString::fromLatin1(row))->isHidden()) << row;
        EXPECT_TRUE(owner.calls.isEmpty()) << owner.calls.join(", ").toStdString();
    }
}

TEST_F(level_editors, the_rows_of_the_load_and_graphics_editors_keep_their_layouts_names)
{
    const std::pair<level_panel_kind, QList<std::pair<const char *, const char *>>> cases[] = {
        {level_panel_kind::load,
         {{"widget_2", "gridLayout_4"},
          {"widget_3", "gridLayout_5"},
          {"widget_5", "gridLayout_7"},
          {"widget_4", "gridLayout_6"},
          {"widget_8", "gridLayout_9"},
          {"widget_7", "gridLayout_8"}}},
        {level_panel_kind::gpu,
         {{"widget_3", "gridLayout_5"},
          {"widget_21", "gridLayout_23"},
          {"widget_23", "gridLayout_25"},
          {"widget_19", "gridLayout_21"},
          {"widget_22", "gridLayout_24"},
          {"widget_26", "gridLayout_27"},
          {"widget_18", "gridLayout_20"},
          {"widget_25", "gridLayout_26"},
          {"widget_20", "gridLayout_22"}}},
    };
    for (const auto &[kind, rows] : cases) {
        open(kind);
        for (const auto &[row, layout] : rows) {
            QWidget *widget = child(QString::fromLatin1(row));
            ASSERT_NE(widget, nullptr);
            ASSERT_NE(widget->layout(), nullptr) << row;
            EXPECT_EQ(widget->layout()->objectName(), QString::fromLatin1(layout)) << row;
        }
    }
}

TEST_F(level_editors, a_commit_tells_the_owner_once_and_bounds_both_neighbours_on_both_widgets)
{
    open(level_panel_kind::battery);
    view->set_level_threshold(0, 0, 20);
    view->set_level_threshold(0, 2, 60);
    EXPECT_EQ(range("low"), std::make_pair(21, 59));

    release_at("low", 40);
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("threshold 1 40")});
    EXPECT_EQ(spin("low")->value(), 40) << "the spin box follows the slider";
    EXPECT_EQ(range("warning"), std::make_pair(0, 39));
    EXPECT_EQ(range("mid"), std::make_pair(41, 100));

    // The slider's handle keeps to the bounds, yet its track still spans the scale.
    owner.calls.clear();
    release_at("low", 90);
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("threshold 1 59")});
    EXPECT_EQ(slider("low")->maximum(), 100);

    owner.calls.clear();
    type_into("mid", 70);
    EXPECT_EQ(slider("mid")->value(), 70) << "the slider follows the spin box";
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("threshold 2 70")});
    EXPECT_EQ(range("low").second, 69);
    EXPECT_EQ(range("high").first, 71);
}

TEST_F(level_editors, the_message_editor_counts_seconds_and_its_hidden_old_age_is_never_written_back)
{
    open(level_panel_kind::instant_message);
    // The old state's stored age lies beyond the scale: shown clamped, never sent back, and the
    // recent state stays free up to the end of the scale.
    for (int pass = 0; pass < 2; ++pass)
        for (auto [state, seconds] : {std::pair{0, 5}, {1, 60}, {2, 130}})
            view->set_level_threshold(0, state, seconds);
    EXPECT_EQ(spin("old")->value(), 120);
    EXPECT_EQ(range("recent"), std::make_pair(6, 120));
    EXPECT_EQ(range("new"), std::make_pair(0, 59));

    release_at("recent", 20);
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("threshold 1 20")});
    EXPECT_EQ(range("new"), std::make_pair(0, 19));
    EXPECT_EQ(range("old").first, 21);
    EXPECT_FALSE(owner.calls.join(' ').contains(QLatin1String("threshold 2")));
}

TEST_F(level_editors, bounds_stay_inside_the_scale_at_either_end)
{
    struct end_case {
        level_panel_kind kind;
        int level;
        int value;
        const char *neighbour;
        std::pair<int, int> expected;
    };
    const end_case cases[] = {
        // A stored 0 gives the level below an upper bound of 0, not -1.
        {level_panel_kind::battery, 1, 0, "warning", {0, 0}},
        {level_panel_kind::load, 1, 0, "low", {0, 0}},
        {level_panel_kind::instant_message, 1, 0, "new", {0, 0}},
        // A threshold at the end of the scale bounds the level above at the end, not beyond it.
        {level_panel_kind::instant_message, 1, 120, "old", {120, 120}},
        {level_panel_kind::gpu, 1, 100, "usage_high", {100, 100}},
    };
    for (const end_case &c : cases) {
        SCOPED_TRACE(c.neighbour);
        open(c.kind);
        view->set_level_threshold(0, c.level, c.value);
        EXPECT_EQ(range(c.neighbour), c.expected);
        EXPECT_EQ(slider(c.neighbour)->value(), c.expected.first);
    }
}

TEST_F(level_editors, setters_show_values_and_never_call_the_owner)
{
    open(level_panel_kind::load);
    view->set_level_enabled(0, 1, false);
    for (const char *name : {"lb_mid_usage", "lb_mid_min", "lb_mid_max", "lb_mid_percentage", "slider_mid", "sb_mid"})
        EXPECT_FALSE(child(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_FALSE(child(QStringLiteral("wg_mid_btn"))->findChild<color_chevron_button_c *>()->isEnabled());
    EXPECT_TRUE(child(QStringLiteral("switch_mid"))->isEnabled());
    view->set_level_threshold(0, 1, 60);
    view->set_level_color(0, 2, QColor(1, 2, 3));
    view->set_level_threshold(0, 7, 10);
    view->set_level_enabled(3, 0, false);
    EXPECT_TRUE(owner.calls.isEmpty()) << owner.calls.join(", ").toStdString();
    EXPECT_EQ(view->level_color(0, 2), QColor(1, 2, 3));
    EXPECT_EQ(range("low").second, 59) << "a switched-off level still bounds its neighbours";

    // The user's clicks do reach it.
    QTest::mouseClick(child(QStringLiteral("switch_mid")), Qt::LeftButton);
    QTest::mouseClick(child(QStringLiteral("wg_high_btn"))->findChild<color_chevron_button_c *>(), Qt::LeftButton);
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("enabled 1 1"), QStringLiteral("show 2")}));
    EXPECT_TRUE(child(QStringLiteral("sb_mid"))->isEnabled());
}

TEST_F(level_editors, the_graphics_editor_reports_the_users_monitor_type_and_keeps_the_types_apart)
{
    open(level_panel_kind::gpu);
    auto *selector = child<QComboBox>(QStringLiteral("cb_usage"));
    auto *pages = child<QStackedWidget>(QStringLiteral("tabWidget"));
    view->set_monitor_type(1);
    EXPECT_EQ(selector->currentIndex(), 1);
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tab_temperature"));
    view->set_monitor_type(5);
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tab_usage")) << "any other type is usage";
    EXPECT_TRUE(owner.calls.isEmpty()) << "the panel's type is not sent back";

    // Values for the other type stay on its page.
    view->set_level_threshold(1, 2, 85);
    view->set_level_enabled(1, 0, false);
    EXPECT_EQ(range("temp_warning").first, 86);
    EXPECT_EQ(range("temp_mid").second, 84);
    EXPECT_TRUE(child(QStringLiteral("sb_usage_low"))->isEnabled());
    EXPECT_TRUE(owner.calls.isEmpty());

    selector->setCurrentIndex(1);
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("type 1")});
    EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tab_temperature"));
    view->set_level_threshold(1, 0, 40);
    view->set_level_threshold(1, 1, 60);
    view->set_level_threshold(1, 2, 80);
    EXPECT_EQ(range("temp_mid"), std::make_pair(41, 79));
    EXPECT_EQ(range("temp_high"), std::make_pair(61, 100)) << "the hidden warning row bounds nothing";
    owner.calls.clear();
    type_into("temp_high", 90);
    EXPECT_EQ(owner.calls, QStringList{QStringLiteral("threshold 2 90")}) << "no type: the owner's is temperature";
    QTest::mouseClick(child(QStringLiteral("wg_temp_warning_btn"))->findChild<color_chevron_button_c *>(),
                      Qt::LeftButton);
    EXPECT_EQ(owner.calls.last(), QStringLiteral("show 3"));
    EXPECT_EQ(view->level_color(1, 3), QColor(255, 0, 0));
}

TEST_F(level_editors, ctrl_tab_in_a_threshold_box_keeps_the_graphics_editors_page_with_its_selector)
{
    open(level_panel_kind::gpu);
    auto *pages = child<QStackedWidget>(QStringLiteral("tabWidget"));
    for (int type : {0, 1}) {
        view->set_monitor_type(type);
        QDoubleSpinBox *box = spin(type == 0 ? "usage_mid" : "temp_mid");
        box->setFocus();
        rig::expect_ctrl_tab_turns_no_page(pages, box);
        EXPECT_EQ(pages->currentIndex(), child<QComboBox>(QStringLiteral("cb_usage"))->currentIndex());
    }
    EXPECT_TRUE(owner.calls.isEmpty());
}

TEST_F(level_editors, the_call_editor_reports_its_states)
{
    open(level_panel_kind::instant_call);
    QTest::mouseClick(child(QStringLiteral("wg_answer_call_btn"))->findChild<color_chevron_button_c *>(),
                      Qt::LeftButton);
    QTest::mouseClick(child(QStringLiteral("switch_decline_call")), Qt::LeftButton);
    EXPECT_EQ(owner.calls, (QStringList{QStringLiteral("show 1"), QStringLiteral("enabled 2 0")}));
    EXPECT_FALSE(child(QStringLiteral("lb_decline_call"))->isEnabled());
    EXPECT_NE(child(QStringLiteral("wg_app_panel")), nullptr);
    EXPECT_EQ(create_level_editor(level_panel_kind::streaming, &owner), nullptr) << "the streaming editor is another";
}

} // namespace
