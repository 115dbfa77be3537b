#pragma once
// The gamepad's page: its two sticks and two triggers in the toolkit's test panels, the buttons
// held, and a button that makes it rumble. Readings arrive as events.
#include <QEvent>
#include <QWidget>

class QLabel;
class gamepad_stick_test_panel_c;
class gamepad_trigger_test_panel_c;
class sample_gamepad_c;

class sample_gamepad_page_c : public QWidget {
public:
    sample_gamepad_page_c(sample_gamepad_c *gamepad, const QString &device_name, QWidget *parent = nullptr);

    /// The type of the reading events that this page takes.
    static QEvent::Type reading_type();

protected:
    bool event(QEvent *event) override;

private:
    sample_gamepad_c *m_gamepad;
    gamepad_stick_test_panel_c *m_left_stick;
    gamepad_stick_test_panel_c *m_right_stick;
    gamepad_trigger_test_panel_c *m_left_trigger;
    gamepad_trigger_test_panel_c *m_right_trigger;
    QLabel *m_buttons;
    QLabel *m_status;
};
