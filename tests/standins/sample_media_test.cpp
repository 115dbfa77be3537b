// The sample headset's page in the real kernel: the sound streams and the media players that the
// system-media plug-in offers, with a volume for each stream and play and pause for each player.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "rig/buses.h"
#include "rig/mpris_player.h"
#include "rig/program.h"
#include "rig/screenshots.h"
#include "rig/sound_server.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"
#include "widgets/sliders/zorvik_slider.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <optional>

namespace {

constexpr u16 headset_type = 303;

class sample_media : public rig::simulated_devices {
protected:
    // One session bus for the tests of a run: a bus that ended with the test before would leave
    // the bus library's thread reading the environment while this test sets it.
    static void SetUpTestSuite() { bus.emplace("DBUS_SESSION_BUS_ADDRESS"); }
    static void TearDownTestSuite() { bus.reset(); }

    void TearDown() override
    {
        if (kernel)
            kernel->release();
        override_application_dir({});
        rig::simulated_devices::TearDown();
    }

    bool faded_in(QWidget *page) const
    {
        for (QWidget *at = page; at; at = at->parentWidget())
            if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(at->graphicsEffect()); fade && fade->opacity() < 1)
                return false;
        return true;
    }

    /// A stream of the application "rig.tone", named Rig Tone.
    bool start_tone() { return rig::sound_server::play(tone, QStringLiteral("rig.tone"), QStringLiteral("Rig Tone")); }

    /// The kernel with the headset plugged, on the headset's page; the page, once it shows.
    QWidget *headset_page()
    {
        write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
        override_application_dir(QStringLiteral(ORVEX_APP_DIR));
        kernel = new orvex_kernel_c(&window);
        kernel->init();
        if (!rig::simulator().plug("headset") ||
            !rig::wait_until([&] { return kernel->module_mgr()->find_module(headset_type) != nullptr; }))
            return nullptr;
        kernel->show_main_window();
        form = kernel->main_form();
        if (!form)
            return nullptr;
        form->resize(1280, 800);
        post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(headset_type)));
        QWidget *page = nullptr;
        rig::wait_until([&] {
            page = form->findChild<QWidget *>(QStringLiteral("sample_media_page"));
            return page && page->isVisible();
        });
        return page;
    }

    static inline std::optional<rig::bus> bus;
    rig::sound_server sound;
    rig::program tone;
    QWidget *form = nullptr;
    QWidget window;
    orvex_kernel_c *kernel = nullptr;
};

} // namespace

TEST_F(sample_media, the_headset_page_lists_the_streams_and_players_and_controls_them)
{
    ASSERT_TRUE(bus->ready() && sound.ready());
    rig::mpris_player player("rigplayer", "Rig Player");
    ASSERT_TRUE(player.ready());
    ASSERT_TRUE(start_tone());
    QWidget *page = headset_page();
    ASSERT_NE(page, nullptr);
    QWidget *stream = nullptr;
    QWidget *media = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        stream = page->findChild<QWidget *>(QStringLiteral("audio_rig.tone"));
        media = page->findChild<QWidget *>(QStringLiteral("media_rigplayer"));
        return stream && media;
    }));
    // The stream's slider sets its volume, and the sound server agrees. Rows are looked up anew
    // each time: a refresh may rebuild them.
    const auto in_stream_row = [&](const QString &name) {
        QWidget *row = page->findChild<QWidget *>(QStringLiteral("audio_rig.tone"));
        return row ? row->findChild<QWidget *>(name) : nullptr;
    };
    ASSERT_TRUE(rig::wait_until([&] {
        auto *level = static_cast<zorvik_slider_c *>(in_stream_row(QStringLiteral("sl_volume")));
        return level && level->value() == 100;
    }));
    auto *level = static_cast<zorvik_slider_c *>(in_stream_row(QStringLiteral("sl_volume")));
    QTest::mouseClick(level, Qt::LeftButton, {}, QPoint(level->width() / 4, level->height() / 2));
    const int set = int(level->value());
    ASSERT_LT(set, 100);
    const auto server_percent = [&] {
        const auto match = QRegularExpression(QStringLiteral("/\\s*(\\d+)%"))
                               .match(sound.pactl_output({QStringLiteral("list"), QStringLiteral("sink-inputs")}));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    EXPECT_TRUE(rig::wait_until([&] { return server_percent() == set; })) << server_percent() << " " << set;
    EXPECT_TRUE(rig::wait_until([&] {
        auto *percent = static_cast<QLabel *>(in_stream_row(QStringLiteral("lb_percent")));
        return percent && percent->text() == QStringLiteral("%1%").arg(set);
    }));
    media = page->findChild<QWidget *>(QStringLiteral("media_rigplayer"));
    ASSERT_NE(media, nullptr);

    auto *play = media->findChild<QPushButton *>(QStringLiteral("pb_play_pause"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->text(), QStringLiteral("Play"));
    QTest::mouseClick(play, Qt::LeftButton);
    ASSERT_TRUE(rig::wait_until([&] { return player.current().status == "Playing"; }));
    // The page follows: the player's row now offers to pause.
    ASSERT_TRUE(rig::wait_until([&] {
        media = page->findChild<QWidget *>(QStringLiteral("media_rigplayer"));
        auto *button = media ? media->findChild<QPushButton *>(QStringLiteral("pb_play_pause")) : nullptr;
        return button && button->text() == QStringLiteral("Pause");
    }));
    ASSERT_TRUE(rig::wait_until([&] { return faded_in(page); }));
    rig::save_screenshot(form->grab(), QStringLiteral("sample_headset_media"));

    tone.kill();
    EXPECT_TRUE(
        rig::wait_until([&] { return page->findChild<QWidget *>(QStringLiteral("audio_rig.tone")) == nullptr; }));
}

// The sound server stands still as the suite starts: the window and the headset page open
// meanwhile, and the stream that plays is listed once the server answers.
TEST_F(sample_media, a_sound_server_that_stands_still_at_the_start_lists_its_stream_once_it_answers)
{
    ASSERT_TRUE(bus->ready() && sound.ready());
    ASSERT_TRUE(start_tone());
    ASSERT_TRUE(rig::wait_until([&] { return sound.stream_count() == 1; }));
    sound.pause();
    auto resume = qScopeGuard([&] { sound.resume(); });
    QWidget *page = headset_page();
    ASSERT_NE(page, nullptr);
    const auto says_none = [&] {
        for (const QLabel *label : page->findChildren<QLabel *>())
            if (label->text() == QStringLiteral("No application is playing sound."))
                return true;
        return false;
    };
    EXPECT_TRUE(rig::wait_until(says_none));
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("audio_rig.tone")), nullptr);

    sound.resume();
    resume.dismiss();
    EXPECT_TRUE(
        rig::wait_until([&] { return page->findChild<QWidget *>(QStringLiteral("audio_rig.tone")) != nullptr; }));
    EXPECT_FALSE(says_none());
    EXPECT_TRUE(rig::wait_until([&] { return faded_in(page); }));
    rig::save_screenshot(form->grab(), QStringLiteral("sample_headset_media_late_server"));
}

// The one test that outlasts the bus library's own limit on a connection's answer (90 s): the
// session bus stands still for 95 s as the suite starts, the headset page opens meanwhile, and a
// player that comes once the bus goes on is listed on it.
TEST_F(sample_media, a_later_player_is_listed_after_the_session_bus_stood_still_for_95_s_past_the_librarys_limit)
{
    ASSERT_TRUE(bus->ready() && sound.ready());
    bus->pause();
    auto resume = qScopeGuard([&] { bus->resume(); });
    QWidget *page = headset_page();
    ASSERT_NE(page, nullptr);
    // A wait for time, as the case is one of time.
    rig::wait_until([] { return false; }, 95000);

    bus->resume();
    resume.dismiss();
    rig::mpris_player player("rigplayer", "Rig Player");
    ASSERT_TRUE(player.ready());
    EXPECT_TRUE(
        rig::wait_until([&] { return page->findChild<QWidget *>(QStringLiteral("media_rigplayer")) != nullptr; }));
}
