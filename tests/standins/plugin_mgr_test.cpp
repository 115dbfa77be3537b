#include "app_folder.h"
#include "kernel/ipc_frame.h"
#include "rig/message_recorder.h"
#include "rig/wait.h"
#include "shared/local_server.h"
#include "shared/message_ids.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLocalSocket>

namespace {

plugin_i *recording_plugin()
{
    auto *plugins = service<plugin_mgr_i>();
    return plugins ? plugins->plugin(5) : nullptr;
}

} // namespace

using plugin_mgr = app_folder_fixture;

TEST_F(plugin_mgr, loads_the_plugins_of_its_folder_from_the_event_loop)
{
    EXPECT_EQ(recording_plugin(), nullptr) << "not during the kernel's start";
    ASSERT_TRUE(rig::wait_until([] { return recording_plugin() != nullptr; }));
    QByteArray inits;
    ASSERT_TRUE(recording_plugin()->get(QStringLiteral("Inits"), inits));
    EXPECT_EQ(inits, "1");
    EXPECT_EQ(service<plugin_mgr_i>()->plugin_ids(), QList<u16>{5});
    QByteArray available;
    ASSERT_TRUE(query<generic_usage_i>(service<plugin_mgr_i>())->get(QStringLiteral("Available"), available));
    EXPECT_EQ(available, make_payload(true));
}

TEST_F(plugin_mgr, its_page_covers_the_main_window_once_opened_from_the_side_bar)
{
    service<plugin_mgr_i>()->show_manager_page(); // no window: nothing to cover
    kernel->show_main_window();
    QWidget *content = kernel->module_content_widget();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->findChild<QWidget *>(QStringLiteral("plugin_manager_page")), nullptr);
    auto *controls = kernel->main_form()->findChild<QWidget *>(QStringLiteral("wg_controls"));
    QList<QAbstractButton *> buttons;
    for (auto *button : controls->findChildren<QAbstractButton *>())
        if (!button->property("GeneralSettingID").isValid())
            buttons.append(button);
    ASSERT_EQ(buttons.size(), 1) << "the manager's button, above the settings pages' buttons";
    EXPECT_EQ(controls->height(), 52 * (1 + kernel->general_settings_mgr()->page_count()));
    ASSERT_TRUE(rig::wait_until([] { return recording_plugin() != nullptr; }));
    buttons.first()->click();
    buttons.first()->click();
    auto pages = content->findChildren<QWidget *>(QStringLiteral("plugin_manager_page"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages.first()->geometry(), content->rect());
    QStringList rows;
    for (auto *label : pages.first()->findChildren<QLabel *>())
        rows.append(label->text());
    EXPECT_TRUE(rows.contains(QStringLiteral("RecordingPlugin")))
        << "a plug-in without a name of its own: " << rows.join(u',').toStdString();
    kernel->close_main_window();
}

TEST_F(plugin_mgr, the_device_service_reports_reach_their_receivers)
{
    ASSERT_TRUE(rig::wait_until([] { return recording_plugin() != nullptr; }));
    rig::message_recorder recorder{MSG_HIGH_BAND_MIC_DATA, MSG_HIGH_BAND_AUDIO_DATA};
    QLocalSocket service;
    service.connectToServer(local_socket_path(published_server_name()));
    ASSERT_TRUE(service.waitForConnected(10000));
    const QByteArray format = make_payload(QStringLiteral("Speakers %1"), qint32(48000), qint16(24));
    auto endpoint_frame = [](quint16 sub, qint16 size, const QByteArray &data) {
        return make_payload(qint16(IPC_CMD_SERVICE_DATA), qint16(-1), qint16(sub), size, data);
    };
    service.write(endpoint_frame(IPC_KVDS_HIGH_BAND_MIC_DATA, 20, QByteArray(24, 'x')) +
                  endpoint_frame(IPC_KVDS_HIGH_BAND_MIC_DATA, qint16(format.size()), format) +
                  endpoint_frame(IPC_KVDS_HIGH_BAND_AUDIO_DATA, qint16(format.size()), format) +
                  make_payload(qint16(IPC_CMD_SERVICE_DATA), qint16(-1), qint16(IPC_SUB_CPU_TEMPERATURE), qint32(67)));
    service.waitForBytesWritten(10000);
    ASSERT_TRUE(rig::wait_until([&] { return recorder.received.size() == 2; }));
    EXPECT_EQ(recorder.received,
              (QList<QPair<u32, QByteArray>>{{MSG_HIGH_BAND_MIC_DATA, format}, {MSG_HIGH_BAND_AUDIO_DATA, format}}))
        << "a size that differs from the data posts nothing";
    QByteArray temperature;
    ASSERT_TRUE(rig::wait_until(
        [&] { return recording_plugin()->get(QStringLiteral("FROM_IPC_CPU_Temperature"), temperature); }));
    EXPECT_EQ(temperature, make_payload(qint32(67)));
}
