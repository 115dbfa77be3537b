// The record button on its own: the symbol it draws, its hover animation and a disabled button.
#include "macros/editor/macro_record_button.h"
#include "rig/wait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QPoint symbol_centre(28, 20);

class record_button : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.setObjectName("host");
        host.setStyleSheet("QWidget#host { background-color: rgb(14, 17, 21); }");
        // The pointer stays away from the buttons: only the test's own events hover them.
        QCursor::setPos(0, 0);
        host.resize(240, 40);
        host.move(300, 300);
        button = new macro_record_button_c(&host);
        button->setGeometry(0, 0, 240, 40);
        button->setText("Record");
        host.show();
        QCoreApplication::processEvents();
    }

    // The button as it shows on its host's dark ground, so that a missing dot does not read as a
    // white one; the grab is in device pixels.
    static QImage shot_of(QWidget *w) { return w->parentWidget()->grab(w->geometry()).toImage(); }
    static QColor pixel(const QImage &shot, QPoint at) { return shot.pixelColor(at * shot.devicePixelRatio()); }
    static QColor centre_of(QWidget *w) { return pixel(shot_of(w), symbol_centre); }
    QColor centre() { return centre_of(button); }
    static bool white(const QColor &c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; }
    // The record colour, (248, 59, 120).
    static bool red(const QColor &c) { return c.red() > 230 && c.green() < 90 && c.blue() > 100 && c.blue() < 150; }
    void enter(QWidget *w = nullptr)
    {
        w = w ? w : button;
        QEnterEvent event(QPointF(10, 10), QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)));
        QCoreApplication::sendEvent(w, &event);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    }

    QWidget host;
    macro_record_button_c *button = nullptr;
};

TEST_F(record_button, a_press_turns_the_dot_into_the_square_at_once_and_the_operations_set_the_symbol)
{
    const QImage idle = shot_of(button);
    ASSERT_FALSE(white(pixel(idle, symbol_centre - QPoint(14, 0)))) << "the ground beside the dot is not white";
    EXPECT_TRUE(white(centre())) << centre().name().toStdString();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_TRUE(button->is_recording());
    EXPECT_TRUE(red(centre())) << centre().name().toStdString();
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_TRUE(button->is_recording());

    button->stop_recording_animation();
    EXPECT_FALSE(button->is_recording());
    EXPECT_TRUE(white(centre())) << centre().name().toStdString();
    button->start_recording_animation();
    EXPECT_TRUE(button->is_recording());
    EXPECT_TRUE(red(centre())) << centre().name().toStdString();
}

TEST_F(record_button, hovering_an_idle_button_colours_its_dot_and_leaving_turns_it_white_again)
{
    enter();
    EXPECT_TRUE(rig::wait_until([&] { return red(centre()); })) << centre().name().toStdString();
    leave();
    EXPECT_TRUE(rig::wait_until([&] { return white(centre()); })) << centre().name().toStdString();
}

TEST_F(record_button, a_disabled_button_neither_flips_on_a_press_nor_colours_its_dot_under_the_pointer)
{
    button->setEnabled(false);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(100, 20));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_FALSE(button->is_recording());

    // An enabled twin hovered at the same moment has finished its animation when it shows the colour.
    macro_record_button_c twin(&host);
    host.resize(240, 80);
    twin.setGeometry(0, 40, 240, 40);
    twin.show();
    enter(button);
    enter(&twin);
    ASSERT_TRUE(rig::wait_until([&] { return red(centre_of(&twin)); }));
    EXPECT_TRUE(white(centre())) << centre().name().toStdString();
}

}
