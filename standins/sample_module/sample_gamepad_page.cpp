#include "sample_gamepad_page.h"

#include "sample_gamepad.h"

#include "widgets/gamepad/gamepad_stick_test_panel.h"
#include "widgets/gamepad/gamepad_trigger_test_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr double full_deflection = 32767;
constexpr int trigger_travel = 1023;
constexpr int stick_side = 220;
constexpr QSize trigger_size{96, 220};

struct button_name {
    std::uint32_t bit;
    const char *name;
};
const button_name button_names[] = {
    {controller_buttons::a, "A"},
    {controller_buttons::b, "B"},
    {controller_buttons::x, "X"},
    {controller_buttons::y, "Y"},
    {controller_buttons::left_shoulder, "LB"},
    {controller_buttons::right_shoulder, "RB"},
    {controller_buttons::left_thumbstick, "LS"},
    {controller_buttons::right_thumbstick, "RS"},
    {controller_buttons::dpad_up, "Up"},
    {controller_buttons::dpad_down, "Down"},
    {controller_buttons::dpad_left, "Left"},
    {controller_buttons::dpad_right, "Right"},
    {controller_buttons::view, "View"},
    {controller_buttons::menu, "Menu"},
    {controller_buttons::guide, "Guide"},
};

const char page_style[] = "QLabel{color:rgba(255,255,255,204);font-size:14px}"
                          "QLabel#gamepad_title{color:white;font-size:22px}"
                          "QLabel#gamepad_caption{color:rgba(255,255,255,153);font-size:13px}"
                          "QPushButton{background:#7538ff;color:white;border:none;border-radius:4px;"
                          "padding:8px 22px;font-size:14px}"
                          "QPushButton:pressed{background:#5b22e0}";
const QColor page_ground(24, 28, 36);

QWidget *captioned(QWidget *panel, const QString &caption)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *label = new QLabel(caption);
    label->setObjectName(QStringLiteral("gamepad_caption"));
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(panel, 0, Qt::AlignHCenter);
    column->addWidget(label);
    return box;
}

gamepad_stick_test_panel_c *stick(const QString &name, const char *object)
{
    auto *panel = new gamepad_stick_test_panel_c;
    panel->setObjectName(QLatin1String(object));
    panel->set_stick_name(name);
    panel->set_background_visible(true);
    panel->setFixedSize(stick_side, stick_side);
    return panel;
}

gamepad_trigger_test_panel_c *trigger(const char *object)
{
    auto *panel = new gamepad_trigger_test_panel_c;
    panel->setObjectName(QLatin1String(object));
    panel->set_border_width(trigger_size.width() - 10);
    panel->set_trigger_max(trigger_travel);
    panel->set_trigger_value(0);
    panel->setFixedSize(trigger_size);
    return panel;
}

QPoint stick_point(float x, float y)
{
    return {int(x * full_deflection), int(y * full_deflection)};
}

} // namespace

QEvent::Type sample_gamepad_page_c::reading_type()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

sample_gamepad_page_c::sample_gamepad_page_c(sample_gamepad_c *gamepad, const QString &device_name, QWidget *parent)
    : QWidget(parent), m_gamepad(gamepad)
{
    setObjectName(QStringLiteral("sample_gamepad_page"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, page_ground);
    setPalette(ground);
    setStyleSheet(QString::fromLatin1(page_style));

    auto *title = new QLabel(QStringLiteral("%1 · Controller test").arg(device_name));
    title->setObjectName(QStringLiteral("gamepad_title"));
    auto *hint = new QLabel(QStringLiteral("Turn each stick round its rim and pull each trigger all the way."));
    hint->setObjectName(QStringLiteral("gamepad_caption"));
    m_left_stick = stick(QStringLiteral("L"), "left_stick");
    m_right_stick = stick(QStringLiteral("R"), "right_stick");
    m_left_trigger = trigger("left_trigger");
    m_right_trigger = trigger("right_trigger");
    m_buttons = new QLabel;
    m_buttons->setObjectName(QStringLiteral("gamepad_buttons"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("gamepad_status"));
    auto *rumble = new QPushButton(QStringLiteral("Rumble"));
    rumble->setObjectName(QStringLiteral("bt_rumble"));
    rumble->setCursor(Qt::PointingHandCursor);
    QObject::connect(rumble, &QPushButton::clicked, this, [this] {
        m_status->setText(m_gamepad->rumble() ? QStringLiteral("Rumbling for half a second.")
                                              : QStringLiteral("The gamepad can't rumble now."));
    });

    auto *panels = new QGridLayout;
    panels->setHorizontalSpacing(36);
    panels->addWidget(captioned(m_left_trigger, QStringLiteral("Left trigger")), 0, 0);
    panels->addWidget(captioned(m_left_stick, QStringLiteral("Left stick")), 0, 1);
    panels->addWidget(captioned(m_right_stick, QStringLiteral("Right stick")), 0, 2);
    panels->addWidget(captioned(m_right_trigger, QStringLiteral("Right trigger")), 0, 3);
    panels->setColumnStretch(4, 1);

    auto *actions = new QHBoxLayout;
    actions->addWidget(rumble);
    actions->addSpacing(16);
    actions->addWidget(m_status);
    actions->addStretch(1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(40, 32, 40, 32);
    column->setSpacing(18);
    column->addWidget(title);
    column->addWidget(hint);
    column->addSpacing(6);
    column->addLayout(panels);
    column->addWidget(m_buttons);
    column->addLayout(actions);
    column->addStretch(1);
    m_buttons->setText(QStringLiteral("Buttons held: \u2013"));
}

bool sample_gamepad_page_c::event(QEvent *event)
{
    if (event->type() != reading_type())
        return QWidget::event(event);
    const auto state = static_cast<controller_data_event_c *>(event)->state.value<ControllerInputState>();
    if (!state.valid) {
        m_status->setText(QStringLiteral("The gamepad is gone."));
        return true;
    }
    m_left_stick->set_stick_position(stick_point(state.left_thumb_x, state.left_thumb_y));
    m_right_stick->set_stick_position(stick_point(state.right_thumb_x, state.right_thumb_y));
    m_left_trigger->set_trigger_value(int(state.left_trigger * trigger_travel));
    m_right_trigger->set_trigger_value(int(state.right_trigger * trigger_travel));
    QStringList held;
    for (const auto &button : button_names)
        if (state.buttons & button.bit)
            held << QLatin1String(button.name);
    m_buttons->setText(QStringLiteral("Buttons held: %1")
                           .arg(held.isEmpty() ? QStringLiteral("\u2013") : held.join(QStringLiteral(", "))));
    return true;
}
