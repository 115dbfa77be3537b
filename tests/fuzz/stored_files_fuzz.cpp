// Feeds arbitrary bytes to the readers of the suite's own files, as a damaged or hand-edited file
// could hold them: settings files, the product database (products.json), and the cached campaign
// list and notifications. The programs that read these files have a GUI application, and so has
// the harness: a stored value may be a picture.
#include "server/campaigns/campaign_info.h"
#include "server/notifications/notification_info.h"
#include "shared/paths.h"
#include "shared/settings_file.h"
#include "standins/quillet/settings_tool.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

QTemporaryDir &home()
{
    static QTemporaryDir folder;
    return folder;
}

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void read_settings(const QString &path)
{
    qint32 number = 0;
    read_settings_int(path, QStringLiteral("value"), number);
    read_settings_string(path, QStringLiteral("text"));
    QList<quint32> wide;
    read_settings_u32_list(path, QStringLiteral("list"), wide);
    QList<quint16> narrow;
    read_settings_u16_list(path, QStringLiteral("list"), narrow);
    QDateTime when;
    read_settings_datetime(path, QStringLiteral("time"), when);
    const settings_file file(path);
    for (const QString &group : file.groups())
        for (const QString &key : file.keys(group))
            file.value(group, key);
}

void read_products(const QByteArray &bytes)
{
    if (!write(home().path() + QStringLiteral("/app/Data/products.json"), bytes))
        return;
    settings_tool_c products;
    products.init();
    for (u16 type : {u16(0), u16(1), u16(2), u16(0x100), u16(0xffff)}) {
        products.display_name(type, 0);
        products.related_types(type);
        products.product_kind(type, type);
    }
}

}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    qputenv("HOME", QFile::encodeName(home().path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home().path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home().path() + QStringLiteral("/config")));
    override_application_dir(home().path() + QStringLiteral("/app/"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // A new name each time: settings files are cached by name.
    static int round = 0;
    const QString path = home().path() + QStringLiteral("/settings/%1.ini").arg(round++ % 1000);
    if (write(path, bytes))
        read_settings(path);
    read_products(bytes);
    if (write(setting_dir() + QStringLiteral("campaigns.json"), bytes))
        load_campaigns_cache(QStringLiteral("campaigns.json"));
    if (write(setting_dir() + raw_notifications_file, bytes))
        load_pc_storage(raw_notifications_file);
    return 0;
}
