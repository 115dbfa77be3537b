#pragma once
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace rig {

/// Presses Ctrl+Tab, then Ctrl+Shift+Tab, on `target` (the page's focused widget, where a person's
/// keys go) and checks after each that `pages`, whose pages only the form turns, shows the page it
/// showed before.
inline void expect_ctrl_tab_turns_no_page(QWidget *pages, QWidget *target)
{
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(target, nullptr);
    const int shown = pages->property("currentIndex").toInt();
    QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->property("currentIndex").toInt(), shown) << "Ctrl+Tab turned the page";
    QTest::keyClick(target, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pages->property("currentIndex").toInt(), shown) << "Ctrl+Shift+Tab turned the page";
}

}
