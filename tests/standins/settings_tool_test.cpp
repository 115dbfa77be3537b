#include "app_folder.h"
#include "shared/settings_accessors.h"
#include "shared/settings_file.h"

#include <QFile>
#include <QThread>
#include <atomic>

using settings_tool = app_folder_fixture;

TEST_F(settings_tool, versions_come_from_the_installed_folders_and_are_0_when_absent)
{
    EXPECT_EQ(get_dll_version(1), QStringLiteral("0"));
    ASSERT_TRUE(write_settings_string(app(QStringLiteral("Data/Devices/ORVEX_II/Version.ini")),
                                      QStringLiteral("version"), QStringLiteral("2.1.0")));
    EXPECT_EQ(get_dll_version(1), QStringLiteral("2.1.0")) << "the file name is matched without regard to case";
    EXPECT_EQ(get_fw_version(1), QStringLiteral("0"));
    EXPECT_EQ(get_dll_version(77), QStringLiteral("0")) << "an unknown type";
    EXPECT_TRUE(get_data_dir(77).isEmpty()) << "a type without a folder has none, never the application folder";
}

TEST_F(settings_tool, reads_products_and_their_attributes_and_reads_them_again_on_init)
{
    write_products(R"({"products": [
        {"type": 1, "name": "ORVEX_II", "folder": "ORVEX_II"},
        {"type": 300, "name": "MOUSE", "vid": "0x1A2B", "pid": "0x0001", "master": 301, "category": 0,
         "display": ["Mouse", "Wireless"], "alternates": [{"vid": "0x1A2B", "pid": "0x0002"}],
         "attributes": {"Slave": "1", "SupportName": "The mouse"}},
        {"type": 301, "name": "RECEIVER", "vid": "0x1A2B", "pid": "0x0010"}]})");
    EXPECT_EQ(get_product_type(0x1A2B, 0x0001), 0) << "nothing changes before init";
    get_settings_tool()->init();
    EXPECT_EQ(get_product_type(0x1A2B, 0x0001), 300);
    EXPECT_EQ(get_alternate_type(0x1A2B, 0x0002), 300);
    EXPECT_EQ(get_master_pid(300), 0x0010);
    EXPECT_EQ(get_display_name(300, 1), QStringLiteral("Wireless"));
    EXPECT_EQ(get_type_by_name(QStringLiteral("RECEIVER")), 301);
    EXPECT_EQ(get_supported_vids(), QList<u16>{0x1A2B});
    EXPECT_TRUE(is_slave_device(300));
    EXPECT_FALSE(is_slave_device(301));
    EXPECT_EQ(get_support_name(300), QStringLiteral("The mouse"));
    EXPECT_TRUE(get_support_name(301).isEmpty()) << "no attribute: the display name, which it has none of";
}

TEST_F(settings_tool, the_product_list_is_read_in_whatever_case_its_name_is_written)
{
    ASSERT_TRUE(QFile::remove(app(QStringLiteral("Data/products.json"))));
    ASSERT_TRUE(rig::write_file(app(QStringLiteral("Data/Products.JSON")),
                                R"({"products": [{"type": 300, "name": "MOUSE", "vid": "0x1A2B", "pid": "0x0001"}]})"));
    get_settings_tool()->init();
    EXPECT_EQ(get_product_type(0x1A2B, 0x0001), 300);
}

TEST_F(settings_tool, the_makers_vendor_ids_are_supported_whether_or_not_a_product_of_them_is_installed)
{
    write_products(R"({"vendors": ["0x3A17", "0x3A18", "0x3A17"],
        "products": [{"type": 300, "name": "MOUSE", "vid": "0x3A17", "pid": "0x0001"},
                     {"type": 302, "name": "PAD", "vid": "0x1A2B", "pid": "0x0002"}]})");
    get_settings_tool()->init();
    EXPECT_EQ(get_supported_vids(), (QList<u16>{0x3A17, 0x3A18, 0x1A2B}))
        << "the listed vendors once each, in their order, then those of the products";
}

TEST_F(settings_tool, the_shipped_products_number_mice_keyboards_and_headsets_0_1_and_2)
{
    QFile shipped(QStringLiteral(ORVEX_APP_DIR "/Data/products.json"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    write_products(shipped.readAll());
    get_settings_tool()->init();
    for (auto [name, category] :
         {std::pair{"ORVEX_SIM_MOUSE", 0}, {"ORVEX_SIM_KEYBOARD", 1}, {"ORVEX_SIM_HEADSET", 2}}) {
        const u16 type = get_type_by_name(QLatin1String(name));
        ASSERT_NE(type, 0) << name;
        EXPECT_EQ(get_device_category(type), category) << name;
    }
    EXPECT_EQ(get_device_category(1), 5) << "the suite itself is left out of the help page";
}

TEST_F(settings_tool, answers_from_any_thread_while_it_reads_the_products_again)
{
    std::atomic<bool> wrong = false;
    std::vector<std::unique_ptr<QThread>> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back(QThread::create([&] {
            for (int i = 0; i < 2000; ++i)
                if (get_type_name(1) != u"ORVEX_II")
                    wrong = true;
        }));
    for (auto &reader : readers)
        reader->start();
    for (int i = 0; i < 50; ++i)
        get_settings_tool()->init();
    for (auto &reader : readers)
        reader->wait();
    EXPECT_FALSE(wrong);
}
