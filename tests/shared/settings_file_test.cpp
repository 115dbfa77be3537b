#include "shared/settings_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(settings_file, groups_keys_and_the_file_name_match_without_case)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    {
        QFile file(folder + QStringLiteral("ORVEX.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Local_Server_Name]\nKV_Orvex_II=kv_orvex_ii_42\n");
    }
    settings_file settings(folder, QStringLiteral("orvex.INI"));
    EXPECT_TRUE(settings.exists());
    EXPECT_EQ(settings.value(QStringLiteral("local_server_name"), QStringLiteral("kv_orvex_ii")).toString(),
              QStringLiteral("kv_orvex_ii_42"));
    settings.set_value(QStringLiteral("LOCAL_SERVER_NAME"), QStringLiteral("kv_orvex_ii"), QStringLiteral("next"));
    ASSERT_TRUE(settings.sync());
    EXPECT_EQ(settings.keys(QStringLiteral("local_server_name")), QStringList{QStringLiteral("KV_Orvex_II")})
        << "an existing key is written under its own spelling";
}

TEST(settings_file, data_stream_values_round_trip_and_missing_ones_say_so)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/OrvexSettings.ini");
    qint32 value = -1;
    EXPECT_FALSE(read_settings_int(path, QStringLiteral("Tutorial"), value));
    EXPECT_EQ(value, -1);
    ASSERT_TRUE(write_settings_int(path, QStringLiteral("Tutorial"), 3));
    EXPECT_TRUE(read_settings_int(path, QStringLiteral("tutorial"), value));
    EXPECT_EQ(value, 3);
    ASSERT_TRUE(write_settings_string(path, QStringLiteral("version"), QStringLiteral("2.0.1")));
    EXPECT_EQ(read_settings_string(path, QStringLiteral("Version")), QStringLiteral("2.0.1"));
}
