#include "widget_test_kit.h"
#include "widgets/display/battery_status.h"
#include "widgets/display/elide_label.h"
#include "widgets/display/status_indicator_label.h"
#include "widgets/display/zorvik_hex_spinbox.h"
#include "widgets/forms/version_widget.h"

#include <QLineEdit>

TEST(battery_status, level_is_clamped)
{
    battery_status_c battery;
    for (const auto &[given, stored] : {std::pair{150, 100}, {-5, 0}, {42, 42}}) {
        battery.set_level(given);
        EXPECT_EQ(battery.level(), stored);
    }
}

class hex_spinbox_probe : public zorvik_hex_spinbox_c {
public:
    using zorvik_hex_spinbox_c::textFromValue;
    using zorvik_hex_spinbox_c::valueFromText;
};

TEST(hex_spinbox, reads_and_writes_padded_upper_case_hexadecimal)
{
    hex_spinbox_probe spin;
    EXPECT_EQ(spin.maximum(), 0xFFFFFF);
    EXPECT_EQ(spin.textFromValue(255), QStringLiteral("0000FF"));
    EXPECT_EQ(spin.textFromValue(0x7538FF), QStringLiteral("7538FF"));
    EXPECT_EQ(spin.valueFromText(QStringLiteral("ff")), 255);
    EXPECT_EQ(spin.valueFromText(QStringLiteral("zz")), 0);
    kit_test::stage s;
    auto *shown = s.add<zorvik_hex_spinbox_c>({10, 10, 120, 30});
    shown->setFocus();
    shown->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(shown, QStringLiteral("ff"));
    QTest::keyClick(shown, Qt::Key_Enter);
    EXPECT_EQ(shown->value(), 255);
}

TEST(elide_label, breaks_lines_and_ends_the_last_with_dots)
{
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const int width = metrics.horizontalAdvance(QStringLiteral("abcdefghij"));
    int lines = 0;
    EXPECT_EQ(elide_label_c::elide_text(metrics, QStringLiteral("abc"), width, lines, 1), QStringLiteral("abc"));
    lines = 0;
    const QString one = elide_label_c::elide_text(metrics, text, width, lines, 1);
    EXPECT_TRUE(one.endsWith(QStringLiteral("...")));
    EXPECT_FALSE(one.contains(u'\n'));
    lines = 0;
    const QString two = elide_label_c::elide_text(metrics, text, width, lines, 2);
    const QStringList parts = two.split(u'\n');
    ASSERT_EQ(parts.size(), 2);
    EXPECT_LT(metrics.horizontalAdvance(parts[0]), width);
    EXPECT_TRUE(parts[1].endsWith(QStringLiteral("...")));
    lines = 0;
    EXPECT_FALSE(elide_label_c::elide_text(metrics, text, 1, lines, 1000000).isNull());
    elide_label_c label;
    label.resize(80, 20);
    label.setText(text);
    EXPECT_EQ(label.display_text(), text) << "without eliding the text stays whole";
    label.set_elide_enable(true);
    EXPECT_TRUE(label.display_text().endsWith(QStringLiteral("...")));
    label.set_elide_right(false);
    EXPECT_TRUE(label.display_text().endsWith(QStringLiteral("..."))) << "the property is kept, the eliding stays";
    label.set_max_line(0);
    EXPECT_EQ(label.max_line(), 1);
    label.set_max_line(-3);
    EXPECT_EQ(label.max_line(), 1);
}

TEST(version_widget, stays_one_row_high_and_its_label_takes_the_width)
{
    kit_test::stage s({500, 100});
    auto *version = s.add<version_widget_c>({0, 0, 400, 40});
    version->set_version_text(QStringLiteral("VERSION 2.0.0 (BUILD 1234)"));
    EXPECT_EQ(version->height(), 24);
    auto *label = version->findChild<QLabel *>(QStringLiteral("lb_version"));
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->width(), 300);
    EXPECT_EQ(qobject_cast<QWidget *>(version->findChild<QWidget *>(QStringLiteral("wg_bar")))->width(), 3);
}

TEST(status_indicator_label, shows_the_first_entry_of_the_current_state)
{
    status_indicator_label_c label;
    label.resize(200, 24);
    label.setAttribute(Qt::WA_TranslucentBackground);
    const auto dot = [&] { return kit_test::logical_grab(&label).pixelColor(200 - 12, 12); };
    EXPECT_EQ(dot().alpha(), 0) << "no entry for the state, no dot";
    label.set_statuses({{QColor(255, 0, 0), QStringLiteral("OFF"), 0},
                        {QColor(0, 255, 0), QStringLiteral("ALSO OFF"), 0},
                        {QColor(0, 0, 255), QStringLiteral("ON"), 1}});
    EXPECT_EQ(dot().rgb(), QColor(255, 0, 0).rgb());
    label.set_state(1);
    EXPECT_EQ(dot().rgb(), QColor(0, 0, 255).rgb());
}
