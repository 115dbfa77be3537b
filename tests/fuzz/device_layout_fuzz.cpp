// Feeds arbitrary bytes to the reader of the devices' LED layouts (ZVKDevices.json), as a damaged
// or hand-made file could hold, and asks the engine about every device it made of them.
#include "qiraeffect/qira_engine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/ZVKDevices.json");
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return 0;
    qira_engine_c engine;
    engine.load_devices_json(path);
    QList<int> pids;
    for (const QString &key : QJsonDocument::fromJson(bytes).object().value(u"Devices").toObject().keys())
        pids.append(QString(QStringLiteral("0x") + key).toInt(nullptr, 16));
    engine.set_canvas_size(QSize(64, 32));
    engine.init_devices(pids);
    engine.area_size(pids);
    engine.lit_rect(pids);
    engine.led_grids(pids);
    engine.layout_text();
    for (int pid : pids) {
        engine.GetLedData(pid);
        for (int number : engine.get_led_enumeration(pid))
            engine.GetLedPoint(number, pid);
        engine.GetLedPoint(-1, pid);
    }
    return 0;
}
