// The sample headset's page in the real kernel: the sound streams and the media players that the
// system-media plug-in offers, with a volume for each stream and play and pause for each player.
#include "devices/sim_fixture.h"
#include "kernel/orvex_kernel.h"
#include "rig/buses.h"
#include "rig/mpris_player.h"
#include "rig/program.h"
#include "rig/sound_server.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

constexpr u16 headset_type = 303;

class sample_media : public rig::simulated_devices {
protected:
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

    rig::bus bus{"DBUS_SESSION_BUS_ADDRESS"};
    rig::sound_server sound;
    QWidget window;
    orvex_kernel_c *kernel = nullptr;
};

} // namespace

TEST_F(sample_media, the_headset_page_lists_the_streams_and_players_and_controls_them)
{
    ASSERT_TRUE(bus.ready() && sound.ready());
    rig::mpris_player player("rigplayer", "Rig Player");
    ASSERT_TRUE(player.ready());
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_PROP"), QStringLiteral("application.id=rig.tone"));
    rig::program tone;
    ASSERT_TRUE(tone.start(
        QStringLiteral("pacat"),
        {QStringLiteral("--playback"), QStringLiteral("--client-name=Rig Tone"), QStringLiteral("/dev/zero")},
        environment));

    write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
    override_application_dir(QStringLiteral(ORVEX_APP_DIR));
    kernel = new orvex_kernel_c(&window);
    kernel->init();
    ASSERT_TRUE(rig::simulator().plug("headset"));
    ASSERT_TRUE(rig::wait_until([&] { return kernel->module_mgr()->find_module(headset_type) != nullptr; }));
    kernel->show_main_window();
    QWidget *form = kernel->main_form();
    ASSERT_NE(form, nullptr);
    form->resize(1280, 800);
    post_message(MSG_SHOW_DEVICE_PAGE, make_payload(qint16(headset_type)));
    QWidget *page = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        page = form->findChild<QWidget *>(QStringLiteral("sample_media_page"));
        return page && page->isVisible();
    }));
    QWidget *stream = nullptr;
    QWidget *media = nullptr;
    ASSERT_TRUE(rig::wait_until([&] {
        stream = page->findChild<QWidget *>(QStringLiteral("audio_rig.tone"));
        media = page->findChild<QWidget *>(QStringLiteral("media_rigplayer"));
        return stream && media;
    }));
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
    QDir().mkpath(QStringLiteral(ORVEX_SCREENSHOT_DIR));
    EXPECT_TRUE(form->grab().save(QStringLiteral(ORVEX_SCREENSHOT_DIR "/sample_headset_media.png")));

    tone.kill();
    EXPECT_TRUE(
        rig::wait_until([&] { return page->findChild<QWidget *>(QStringLiteral("audio_rig.tone")) == nullptr; }));
}
