// The offer of the previous suite over a host window of the test's own, with the devices that the
// test says are connected: one row for each model, the devices remembered, and the address that
// Download opens.
#include "rig/screenshots.h"
#include "rig/wait.h"
#include "settings/device_manager/device_host.h"
#include "settings/migration/download_orvex_1_overlay_fm.h"
#include "shared/paths.h"
#include "shared/settings_file.h"
#include "widgets/overlays/test_host.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

constexpr quint32 classic = 0x3A170F01, classic_wireless = 0x3A170F02, strix = 0x3A170E10, strix_wired = 0x3A170E11,
                  aura = 0x3A170E20, unknown = 0x3A17FFFF;

class owner_c : public download_orvex_1_overlay_owner_i {
public:
    void on_overlay_closed() override { ++closes; }
    int closes = 0;
};

class download_offer : public ::testing::Test {
protected:
    download_offer()
    {
        host.overlays = &window;
        QFile::remove(settings_path());
        window.show();
    }
    ~download_offer() override { qunsetenv("ORVEX_DEPLOYMENT"); }
    static QString settings_path() { return setting_dir() + QStringLiteral("OrvexSettings.ini"); }
    static QList<quint32> remembered()
    {
        QList<quint32> values;
        read_settings_u32_list(settings_path(), QStringLiteral("Orvex1Devices"), values);
        return values;
    }
    static QStringList row_texts(const download_orvex_1_overlay_fm_c &offer)
    {
        QStringList texts;
        for (const QTextEdit *row : offer.rows())
            texts.append(row->toPlainText());
        return texts;
    }
    void deploy(const QByteArray &links)
    {
        QFile file(folder.filePath(QStringLiteral("deployment.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Links]\n" + links + "\n");
        file.close();
        qputenv("ORVEX_DEPLOYMENT", QFile::encodeName(file.fileName()));
    }
    static bool gone(const download_orvex_1_overlay_fm_c &offer)
    {
        return offer.fade_animation()->state() == QAbstractAnimation::Stopped && offer.fade_effect()->opacity() == 0.0;
    }

    device_host host;
    test_host_c window;
    owner_c owner;
    QTemporaryDir folder;
};

TEST_F(download_offer, one_row_for_each_model_of_the_devices_not_offered_before)
{
    write_settings_u32_list(settings_path(), QStringLiteral("Orvex1Devices"), {aura}, true);
    host.modules.legacy = {strix, classic, aura, strix_wired, unknown, classic_wireless};
    download_orvex_1_overlay_fm_c offer(&owner);
    offer.refresh_device_list();
    EXPECT_EQ(row_texts(offer),
              (QStringList{QStringLiteral(" \u2022 Orvex Strix Pro"), QStringLiteral(" \u2022 Orvex Sim Classic")}));
    EXPECT_EQ(offer.shown_devices(), (QList<quint32>{strix, classic, strix_wired, unknown, classic_wireless}));
    // Each row starts 9 pixels before the one above ends, and the list is as tall as they are.
    offer.show_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return offer.fade_effect()->opacity() == 1.0; }));
    const QTextEdit *first = offer.rows()[0], *second = offer.rows()[1];
    EXPECT_EQ(second->y(), int(first->document()->size().height()) - 9);
    EXPECT_EQ(second->parentWidget()->height(), int(second->y() + second->document()->size().height()) - 9);
}

TEST_F(download_offer, close_remembers_what_was_shown_and_only_that)
{
    write_settings_u32_list(settings_path(), QStringLiteral("Orvex1Devices"), {aura}, true);
    host.modules.legacy = {classic, classic_wireless};
    download_orvex_1_overlay_fm_c offer(&owner);
    offer.refresh_device_list();
    offer.show_overlay();
    ASSERT_TRUE(rig::wait_until([&] { return offer.fade_effect()->opacity() == 1.0; }));
    // A device that came after the list was built was never shown.
    host.modules.legacy.append(strix);
    offer.findChild<QAbstractButton *>(QStringLiteral("btn_close"))->click();
    ASSERT_TRUE(rig::wait_until([&] { return gone(offer); }));
    EXPECT_EQ(remembered(), (QList<quint32>{aura, classic, classic_wireless}));
    EXPECT_GE(owner.closes, 1);
    EXPECT_EQ(window.top(), nullptr);
}

TEST_F(download_offer, with_nothing_left_to_offer_it_fades_out_and_writes_nothing)
{
    host.modules.legacy = {classic};
    download_orvex_1_overlay_fm_c offer(&owner);
    offer.refresh_device_list();
    offer.show_overlay();
    // Unplugged while the offer waited in the queue.
    host.modules.legacy.clear();
    ASSERT_TRUE(rig::wait_until([&] { return owner.closes >= 1 && gone(offer); }));
    EXPECT_TRUE(offer.rows().isEmpty());
    EXPECT_FALSE(QFile::exists(settings_path()));
}

TEST_F(download_offer, the_download_address_comes_from_deployment_ini)
{
    const struct {
        QByteArray setting;
        QString address;
    } cases[] = {
        {"download_host=downloads.kelvane.test",
         QStringLiteral("https://downloads.kelvane.test/support/generated/software/0-76/zorvik-orvex.zip")},
        {"download_host=downloads.kelvane.test:8443",
         QStringLiteral("https://downloads.kelvane.test:8443/support/generated/software/0-76/zorvik-orvex.zip")},
        {"download_host=", {}},
        {"download_host=evil.test/other?", {}},
        {"download_host=user@evil.test", {}},
    };
    for (const auto &c : cases) {
        deploy(c.setting);
        EXPECT_EQ(download_orvex_1_overlay_fm_c::download_address(), QUrl(c.address)) << c.setting.constData();
    }

    deploy("download_host=downloads.kelvane.test");
    host.modules.legacy = {classic};
    download_orvex_1_overlay_fm_c offer(&owner);
    offer.refresh_device_list();
    offer.show_overlay();
    auto *download = offer.findChild<QAbstractButton *>(QStringLiteral("btn_download"));
    EXPECT_TRUE(download->isVisibleTo(&offer));
    // At the top of its bar, 30 px from its right edge; the cross 8 px into the card's corner.
    const QWidget *bar = download->parentWidget();
    EXPECT_EQ(download->pos(), QPoint(bar->width() - download->width() - 30, 0));
    const auto *close = offer.findChild<QAbstractButton *>(QStringLiteral("btn_close"));
    EXPECT_EQ(close->pos(), QPoint(close->parentWidget()->width() - close->width() - 8, 8));
    ASSERT_TRUE(rig::wait_until([&] { return offer.fade_effect()->opacity() == 1.0; }));
    rig::save_screenshot(offer.grab(), QStringLiteral("download_orvex_1_overlay"));
    deploy("download_host=");
    download_orvex_1_overlay_fm_c unconfigured(&owner);
    EXPECT_FALSE(unconfigured.findChild<QAbstractButton *>(QStringLiteral("btn_download"))->isVisibleTo(&unconfigured));
}

TEST_F(download_offer, a_dying_owner_is_not_called_again)
{
    host.modules.legacy = {classic};
    auto mortal = std::make_unique<owner_c>();
    auto offer = std::make_unique<download_orvex_1_overlay_fm_c>(mortal.get());
    offer->refresh_device_list();
    mortal.reset();
    // Its last report finds nobody to tell: a call into the gone owner is what the sanitizer build
    // reports.
    offer.reset();
    EXPECT_EQ(window.top(), nullptr);
}

} // namespace
