// The lighting of the simulated devices in the real kernel: the sample module's zones run in the
// light-effect library, and what the devices receive is read back from the simulator.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "rig/desktop.h"
#include "rig/files.h"
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "shared/device_interfaces.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>

namespace {

constexpr u16 mouse_type = 301, keyboard_type = 302;
constexpr int mouse_leds = 11, keyboard_leds = 36;

struct zone_setup {
    u16 type;
    int mode, zone;
    u32 effect;
    QString colour = QStringLiteral("#ff0000");
    int speed = 6;
};

void set_lighting(std::initializer_list<zone_setup> zones, int mode = 0)
{
    settings_file file(setting_dir(), QStringLiteral("SampleModule.ini"));
    for (u16 type : {mouse_type, keyboard_type}) {
        const QString group = QStringLiteral("Lighting%1").arg(type);
        file.set_value(group, QStringLiteral("Mode"), mode);
        for (int m = 0; m < 2; ++m)
            for (int z = 1; z <= 2; ++z)
                file.set_value(group, QStringLiteral("Mode%1Zone%2Effect").arg(m).arg(z), 0);
    }
    for (const zone_setup &z : zones) {
        const QString group = QStringLiteral("Lighting%1").arg(z.type);
        const QString key = QStringLiteral("Mode%1Zone%2").arg(z.mode).arg(z.zone);
        file.set_value(group, key + QStringLiteral("Effect"), z.effect);
        file.set_value(group, key + QStringLiteral("Colour"), z.colour);
        file.set_value(group, key + QStringLiteral("Speed"), z.speed);
        file.set_value(group, key + QStringLiteral("Brightness"), 255);
    }
    file.sync();
}

using led_frame = QList<QRgb>;

/// The frames that a device received, each the colours of its LEDs in LED order.
QList<led_frame> frames_of(const std::string &device, int leds)
{
    QList<led_frame> frames;
    led_frame current;
    for (const auto &report : rig::simulator().received(device)) {
        const auto &b = report.bytes;
        if (report.kind != rig::received_report::output || b.size() < 4 || b[0] != 0x11 || b[1] != 0x02)
            continue;
        if (b[2] == 0)
            current = led_frame(leds, 0);
        if (current.isEmpty())
            continue;
        for (int n = 0; n < b[3] && b[2] + n < leds && 6 + 3 * n < int(b.size()); ++n)
            current[b[2] + n] = qRgb(b[4 + 3 * n], b[5 + 3 * n], b[6 + 3 * n]);
        if (b[2] + b[3] >= leds)
            frames.append(current);
    }
    return frames;
}

/// The lengths of the runs of frames in which the LED is lit or dark, the first and last cut off.
QList<int> runs(const QList<led_frame> &frames, int led)
{
    QList<int> lengths;
    int length = 0;
    bool lit = false;
    for (qsizetype n = 0; n < frames.size(); ++n) {
        const bool now = qGray(frames[n][led]) > 8;
        if (n > 0 && now != lit) {
            lengths.append(length);
            length = 0;
        }
        lit = now;
        ++length;
    }
    if (!lengths.isEmpty())
        lengths.removeFirst();
    return lengths;
}

class lighting : public rig::simulated_devices {
protected:
    void start_kernel(const QString &application_dir = QStringLiteral(ORVEX_APP_DIR))
    {
        // The quick guide was seen before: it would cover the pages.
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        // No update search at the start: its host lookup would keep a thread of its own a while.
        settings_file settings(setting_dir() + QStringLiteral("OrvexSettings.ini"));
        settings.set_value(QStringLiteral("GeneralSettings"), QStringLiteral("AutoSearch"), false);
        settings.sync();
        override_application_dir(application_dir);
        kernel = new orvex_kernel_c(&window);
        kernel->init();
    }
    void TearDown() override
    {
        if (kernel)
            kernel->release();
        kernel = nullptr;
        override_application_dir({});
        rig::simulated_devices::TearDown();
    }
    /// Plugs the devices and waits until each has received `count` frames.
    void plug_and_wait(std::initializer_list<std::pair<std::string, int>> devices, int count)
    {
        for (const auto &[name, leds] : devices)
            ASSERT_TRUE(rig::simulator().plug(name));
        for (const auto &[name, leds] : devices)
            ASSERT_TRUE(rig::wait_until([&, name = name, leds = leds] {
                return frames_of(name, leds).size() >= count;
            })) << name;
    }
    void click(quint64 message, bool pressed)
    {
        QByteArray record(32, 0);
        record[2] = char(pressed ? 1 : 0);
        for (int i = 0; i < 8; ++i)
            record[8 + i] = char(message >> (8 * i));
        post_message(MSG_DEVICE_INPUT_RECORD, make_payload(record));
    }

    QWidget window;
    orvex_kernel_c *kernel = nullptr;
};

} // namespace

TEST_F(lighting, fully_lit_blink_and_breath_reach_the_devices_with_their_periods)
{
    set_lighting({{mouse_type, 0, 1, 1, QStringLiteral("#7538ff")},
                  {mouse_type, 0, 2, 2, QStringLiteral("#00ff00")},
                  {keyboard_type, 0, 1, 3, QStringLiteral("#0000ff")}});
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}, {"keyboard", keyboard_leds}}, 60);
    const QList<led_frame> mouse = frames_of("mouse", mouse_leds);
    for (const led_frame &frame : mouse.mid(5))
        EXPECT_EQ(frame[5], qRgb(0x75, 0x38, 0xff)) << "the logo is fully lit";
    // Blink at speed 6: eight frames on, eight off.
    // A device frame may come a little late or early against the effect's, so single runs vary by
    // a frame or two; their mean holds.
    const QList<int> blink = runs(mouse, 0);
    ASSERT_GE(blink.size(), 3);
    double mean = 0;
    for (int length : blink) {
        EXPECT_NEAR(length, 8, 4);
        mean += double(length) / double(blink.size());
    }
    EXPECT_NEAR(mean, 8.0, 1.0);
    // Breath at speed 6: 24 frames up and 24 down; the blue reaches its peak.
    const QList<led_frame> keyboard = frames_of("keyboard", keyboard_leds);
    QList<int> peaks;
    for (qsizetype n = 1; n + 1 < keyboard.size(); ++n) {
        const int b = qBlue(keyboard[n][12]);
        if (b > 240 && b >= qBlue(keyboard[n - 1][12]) && b >= qBlue(keyboard[n + 1][12]) &&
            (peaks.isEmpty() || n - peaks.last() > 10))
            peaks.append(int(n));
    }
    ASSERT_GE(peaks.size(), 1);
    EXPECT_EQ(qBlue(keyboard.last()[0]), 0) << "the top row has no effect";
}

TEST_F(lighting, a_device_whose_zones_have_no_effect_is_dark_once_and_gets_no_frames)
{
    set_lighting({{mouse_type, 0, 1, 1, QStringLiteral("#7538ff")}});
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}, {"keyboard", keyboard_leds}}, 1);
    // While a second of the mouse's frames goes by, the keyboard, told that it is dark when it
    // started, gets none.
    const qsizetype mouse_frames = frames_of("mouse", mouse_leds).size();
    const qsizetype keyboard_frames = frames_of("keyboard", keyboard_leds).size();
    ASSERT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).size() >= mouse_frames + 20; }));
    const QList<led_frame> keyboard = frames_of("keyboard", keyboard_leds);
    EXPECT_EQ(keyboard.size(), keyboard_frames);
    for (const led_frame &frame : keyboard)
        EXPECT_EQ(frame, led_frame(keyboard_leds, qRgb(0, 0, 0)));
}

TEST_F(lighting, one_wave_runs_over_both_linked_devices_and_the_higher_zone_wins)
{
    set_lighting({{mouse_type, 1, 1, 1, QStringLiteral("#ff0000")}, {mouse_type, 1, 2, 10}, {keyboard_type, 1, 2, 10}},
                 1);
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}, {"keyboard", keyboard_leds}}, 10);
    const led_frame mouse = frames_of("mouse", mouse_leds).last();
    const led_frame keyboard = frames_of("keyboard", keyboard_leds).last();
    EXPECT_EQ(mouse[5], qRgb(255, 0, 0)) << "the logo is the first zone's alone";
    EXPECT_NE(mouse[4], qRgb(255, 0, 0)) << "the wheel belongs to both zones: the wave wins";
    EXPECT_EQ(mouse[1], mouse[0]) << "one column, one colour";
    EXPECT_EQ(mouse[10], qRgb(255, 0, 0)) << "an LED that only this mode selects";
    // On one canvas the mouse's first column is the thirteenth after the keyboard's first: some
    // 130 colours of the ramp further, a third of the way round.
    const int shift = (QColor(mouse[0]).hue() - QColor(keyboard[0]).hue() + 360) % 360;
    EXPECT_GT(shift, 90);
    EXPECT_LT(shift, 160);
}

TEST_F(lighting, a_click_from_the_device_service_starts_fade_and_ripple)
{
    set_lighting({{mouse_type, 0, 2, 17, QStringLiteral("#ffffff")}});
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}}, 3);
    EXPECT_EQ(frames_of("mouse", mouse_leds).last()[0], qRgb(0, 0, 0));
    click(513, true);
    ASSERT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).last()[0] == qRgb(255, 255, 255); }));
    EXPECT_EQ(frames_of("mouse", mouse_leds).last()[6], qRgb(0, 0, 0)) << "the right button's LED stays dark";
    click(514, false);
    ASSERT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).last()[0] == qRgb(0, 0, 0); }));
    kernel->release();
    kernel = nullptr;

    set_lighting({{keyboard_type, 0, 1, 1}, {mouse_type, 0, 2, 18, QStringLiteral("#ffffff"), 11}});
    rig::simulator().unplug("mouse");
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}}, 3);
    click(513, true);
    // The ring leaves the pressed LED: first its neighbour below, then the next one down.
    ASSERT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).last()[1] != qRgb(0, 0, 0); }));
    ASSERT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).last()[2] != qRgb(0, 0, 0); }));
    click(514, false);
}

TEST_F(lighting, a_real_click_on_the_desktop_lights_the_fade_effect_through_the_device_service)
{
    rig::virtual_desktop desktop;
    ASSERT_TRUE(desktop.ready());
    set_lighting({{mouse_type, 0, 2, 17, QStringLiteral("#ffffff")}});
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}}, 3);
    ASSERT_TRUE(rig::wait_until([] {
        return rig::log_text(data_dir() + QStringLiteral("Log/DeviceService/"))
            .contains(QStringLiteral("Start mouse hook process..."));
    }));
    rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), QStringLiteral("1")});
    EXPECT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).last()[0] == qRgb(255, 255, 255); }));
    rig::desktop_tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).last()[0] == qRgb(0, 0, 0); }));
}

TEST_F(lighting, the_ambient_effect_moves_on_the_devices_and_without_its_engine_the_other_zones_run)
{
    set_lighting({{mouse_type, 0, 1, 1, QStringLiteral("#00ff00")}, {mouse_type, 0, 2, 9}, {keyboard_type, 0, 1, 9}});
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}, {"keyboard", keyboard_leds}}, 30);
    const QList<led_frame> frames = frames_of("keyboard", keyboard_leds);
    EXPECT_NE(frames.last(), frames[frames.size() - 20]) << "the ambient light moves";
    EXPECT_NE(frames.last(), led_frame(keyboard_leds, qRgb(0, 0, 0)));
    const led_frame mouse = frames_of("mouse", mouse_leds).last();
    EXPECT_NE(mouse[0], qRgb(0, 0, 0));
    EXPECT_EQ(mouse[5], qRgb(0, 255, 0));
    kernel->release();
    kernel = nullptr;
    rig::simulator().unplug("mouse");
    rig::simulator().unplug("keyboard");

    // An application folder like the build's, but without the engine.
    QTemporaryDir folder;
    const QDir app(QStringLiteral(ORVEX_APP_DIR));
    for (const QString &entry : app.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("Lumafx"))
            QFile::link(app.filePath(entry), folder.filePath(entry));
    QDir(folder.path()).mkdir(QStringLiteral("Lumafx"));
    QFile::link(app.filePath(QStringLiteral("Lumafx/Lumafx.so")), folder.filePath(QStringLiteral("Lumafx/Lumafx.so")));
    start_kernel(folder.path() + QLatin1Char('/'));
    plug_and_wait({{"mouse", mouse_leds}}, 10);
    const led_frame alone = frames_of("mouse", mouse_leds).last();
    EXPECT_EQ(alone[5], qRgb(0, 255, 0)) << "the logo's zone runs";
    EXPECT_EQ(alone[0], qRgb(0, 0, 0)) << "the ambient zone stays dark";
}

TEST_F(lighting, the_ambient_effect_glows_under_a_held_button_and_shows_the_dpi_stage_and_the_layer_shift)
{
    // The engine's colours move on by themselves, slowly: each reaction is told by its hue.
    // The two devices run it in zones of different numbers.
    set_lighting({{mouse_type, 0, 2, 9}, {keyboard_type, 0, 1, 9}});
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}, {"keyboard", keyboard_leds}}, 30);
    // The mouse's left button LED, and a key of the keyboard's lower rows.
    const auto hue_of = [](const std::string &device, int leds, qsizetype frame) {
        return QColor(frames_of(device, leds)[frame][device == "mouse" ? 0 : 12]).hsvHue();
    };
    const auto apart = [](int a, int b) { return std::min(std::abs(a - b), 360 - std::abs(a - b)); };
    /// The hues among `hues` that the device's LED shows in the fifteen frames after `from`.
    const auto shown = [&](const std::string &device, int leds, qsizetype from, const QList<int> &hues) {
        QSet<int> seen;
        if (!rig::wait_until([&] { return frames_of(device, leds).size() >= from + 15; }))
            return seen;
        for (qsizetype n = from; n < from + 15; ++n)
            for (int hue : hues)
                if (apart(hue_of(device, leds, n), hue) <= 20)
                    seen.insert(hue);
        return seen;
    };

    // The left button's LED glows while the button is held, and the glow goes after the release.
    qsizetype at = frames_of("mouse", mouse_leds).size();
    const int ambient = hue_of("mouse", mouse_leds, at - 1);
    click(513, true);
    ASSERT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).size() >= at + 20; }));
    EXPECT_GE(apart(hue_of("mouse", mouse_leds, frames_of("mouse", mouse_leds).size() - 1), ambient), 60)
        << "a second into the hold";
    click(514, false);
    EXPECT_TRUE(rig::wait_until(
        [&] { return apart(hue_of("mouse", mouse_leds, frames_of("mouse", mouse_leds).size() - 1), ambient) < 60; }));

    // Each press of the DPI button steps to the next of the four stages, whose colour passes over
    // the mouse: four presses show all four.
    const QList<int> stages = {QColor(255, 40, 40).hsvHue(), QColor(40, 255, 80).hsvHue(),
                               QColor(40, 120, 255).hsvHue(), QColor(255, 200, 0).hsvHue()};
    QSet<int> stages_seen;
    for (int press = 0; press < 4; ++press) {
        at = frames_of("mouse", mouse_leds).size();
        ASSERT_TRUE(rig::simulator().press("mouse", 5));
        stages_seen.unite(shown("mouse", mouse_leds, at, stages));
    }
    EXPECT_EQ(stages_seen.size(), 4);
    // The layer key lights the keyboard in the layer's colour.
    at = frames_of("keyboard", keyboard_leds).size();
    ASSERT_TRUE(rig::simulator().press("keyboard", 0x65));
    const int layer = QColor(50, 162, 219).hsvHue();
    EXPECT_TRUE(shown("keyboard", keyboard_leds, at, {layer}).contains(layer));
}

TEST_F(lighting, switching_unplugging_stopping_all_and_quitting_in_any_order_is_clean)
{
    set_lighting({{mouse_type, 0, 1, 10}, {mouse_type, 0, 2, 18}, {mouse_type, 1, 1, 9}, {keyboard_type, 0, 2, 10}});
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    const qsizetype threads_before = threads();
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}, {"keyboard", keyboard_leds}}, 5);
    click(513, true);
    rig::simulator().unplug("mouse");
    kernel->lumafx_mgr()->stop_all_effects();
    ASSERT_TRUE(rig::simulator().plug("mouse"));
    const qsizetype seen = frames_of("mouse", mouse_leds).size();
    ASSERT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).size() > seen + 3; }));
    kernel->lumafx_mgr()->stop_all_effects();
    rig::simulator().unplug("keyboard");
    click(514, false);
    // Quitting with the stop still running, and a device still lit, leaves no thread behind.
    kernel->release();
    kernel = nullptr;
    EXPECT_TRUE(rig::wait_until([&] { return threads() <= threads_before; })) << threads() << " " << threads_before;
}

TEST_F(lighting, the_page_sets_a_zone_keeps_the_choice_and_shows_the_leds_live)
{
    set_lighting({{mouse_type, 0, 1, 1, QStringLiteral("#7538ff")}, {mouse_type, 0, 2, 10}});
    start_kernel();
    plug_and_wait({{"mouse", mouse_leds}}, 3);
    kernel->show_main_window();
    orvex_kernel_fm_c *form = kernel->main_form();
    ASSERT_NE(form, nullptr);
    form->resize(1280, 800);
    post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(mouse_type)));
    ASSERT_TRUE(rig::wait_until([&] {
        auto *info = form->findChild<QWidget *>(QStringLiteral("sample_module_page"));
        return info && info->isVisible();
    })) << "the profiles first";
    kernel->module_mgr()->find_module(mouse_type)->select_bookmark(2); // the lighting bookmark
    QWidget *page = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        page = form->findChild<QWidget *>(QStringLiteral("sample_lighting_page"));
        return page && page->isVisible();
    }));
    auto *effect = page->findChild<QComboBox *>(QStringLiteral("lighting_effect"));
    auto *zone = page->findChild<QComboBox *>(QStringLiteral("lighting_zone"));
    ASSERT_TRUE(effect && zone);
    for (const QComboBox *list : {effect, zone})
        EXPECT_FALSE(list->property("DropdownIcon").value<QPixmap>().isNull()) << "each list draws its chevron";
    EXPECT_EQ(effect->currentData().toUInt(), 1u);
    // Zone 1 becomes green breath.
    page->findChild<QPushButton *>(QStringLiteral("lighting_colour_3"))->click();
    effect->setCurrentIndex(effect->findData(3));
    ASSERT_TRUE(rig::wait_until([&] {
        const QList<led_frame> frames = frames_of("mouse", mouse_leds);
        return frames.size() > 5 && qGreen(frames.last()[5]) > 0 && qGreen(frames.last()[5]) < 200;
    }));
    settings_file file(setting_dir(), QStringLiteral("SampleModule.ini"));
    EXPECT_EQ(file.value(QStringLiteral("Lighting301"), QStringLiteral("Mode0Zone1Effect")).toUInt(), 3u);
    EXPECT_EQ(file.value(QStringLiteral("Lighting301"), QStringLiteral("Mode0Zone1Colour")).toString(),
              QStringLiteral("#28ff50"));
    zone->setCurrentIndex(1);
    EXPECT_EQ(effect->currentData().toUInt(), 10u) << "the second zone's choice is shown";
    const qsizetype shown = frames_of("mouse", mouse_leds).size();
    ASSERT_TRUE(rig::wait_until([&] { return frames_of("mouse", mouse_leds).size() > shown + 4; }))
        << "a few frames for the preview";
    rig::save_screenshot(form->grab(), QStringLiteral("sample_lighting_page"));

    // The next visit shows the lighting again, and the side bar lights its bookmark, not the first.
    form->back_to_main_page();
    ASSERT_TRUE(rig::wait_until([&] { return !page->isVisible(); }));
    post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(mouse_type)));
    auto *bookmarks = form->findChild<QWidget *>(QStringLiteral("buttons_tab"));
    ASSERT_NE(bookmarks, nullptr);
    ASSERT_TRUE(rig::wait_until([&] { return page->isVisible(); }));
    EXPECT_TRUE(rig::wait_until([&] { return bookmarks->property("CurrentTab").toInt() == 1; }));
}
