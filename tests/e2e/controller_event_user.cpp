// A device module's use of the controller event, built against the library's public header alone
// and linked against the library: it makes, copies and assigns events and prints what they hold.
#include "gameinput/controller_api.h"

#include <cstdio>
#include <memory>

int main()
{
    const auto type = static_cast<QEvent::Type>(QEvent::User + 3);
    controller_data_event_c made(type);
    ControllerInputState state;
    state.buttons = controller_buttons::a;
    state.left_trigger = 0.5F;
    state.valid = true;
    made.state = QVariant::fromValue(state);
    made.hid_path = QStringLiteral("/dev/hidraw3");
    made.container_id = QStringLiteral("{container}");

    const controller_data_event_c copied(made);
    auto assigned = std::make_unique<controller_data_event_c>(QEvent::None);
    *assigned = copied;
    const std::unique_ptr<QEvent> plain = std::move(assigned);
    const auto *back = dynamic_cast<const controller_data_event_c *>(plain.get());
    if (!back)
        return 1;
    const auto read = back->state.value<ControllerInputState>();
    std::printf("%d %u %.2f %d %s %s\n", int(back->type() - QEvent::User), read.buttons, double(read.left_trigger),
                int(read.valid), qPrintable(back->hid_path), qPrintable(back->container_id));
    return 0;
}
