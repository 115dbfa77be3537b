#include "qira_fixture.h"

#include "qiraeffect/device_projector.h"
#include "qiraeffect/led_device.h"
#include "qiraeffect/qira_engine.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qira_test;

namespace {

struct engine_fixture {
    qira_engine_c engine;

    explicit engine_fixture(const QList<int> &pids)
    {
        engine.load_devices_json(layout_path());
        engine.set_canvas_size(QSize(canvas_columns, canvas_rows));
        engine.init_devices(pids);
    }

    QList<QPointF> points(int pid) const { return engine.device(pid)->projector()->points(); }
};

qira_canvas filled_canvas(const QiraColor &colour)
{
    return qira_canvas(canvas_columns, QList<QiraColor>(canvas_rows, colour));
}

}

TEST(QiraEngine, ReadsTheDescription)
{
    engine_fixture f({});
    const led_device_c *mouse_device = f.engine.device(mouse);
    ASSERT_TRUE(mouse_device);
    EXPECT_EQ(mouse_device->type, 1);
    EXPECT_EQ(mouse_device->name, QStringLiteral("Orvex Sim Mouse"));
    EXPECT_EQ(mouse_device->position, QRect(1320, 0, 640, 1080));
    EXPECT_EQ(mouse_device->led_positions.size(), 4);
    EXPECT_EQ(f.engine.device(compact_keyboard)->rgb_order, 1);
    EXPECT_EQ(f.engine.device(compact_keyboard)->key_mapping.size(), 10);
    // "dock" is no known type; a missing "rgb" is "rgb".
    EXPECT_EQ(f.engine.device(station)->type, 0);
    EXPECT_EQ(f.engine.device(desk_pad)->rgb_order, 0);
    // Keys that differ only by case name one device: the first in key order.
    EXPECT_EQ(f.engine.device(0x1a2b)->name, QStringLiteral("Upper Case"));
    EXPECT_FALSE(mouse_device->created);
    EXPECT_FALSE(mouse_device->projector());
}

TEST(QiraEngine, MissingOrBrokenDescriptionsGiveNoDevices)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.json")), bare = dir.filePath(QStringLiteral("bare.json"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"Devices\": {");
        QFile other(bare);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("{\"Other\": {}}");
    }
    // A folder stands for a file that exists but can't be read.
    for (const QString &path : {dir.filePath(QStringLiteral("none.json")), bad, bare, dir.path()}) {
        qira_engine_c engine;
        engine.load_devices_json(path);
        engine.set_canvas_size(QSize(48, 27));
        engine.init_devices({mouse});
        EXPECT_FALSE(engine.device(mouse)) << qPrintable(path);
        EXPECT_TRUE(engine.GetLedData(mouse).isEmpty());
        EXPECT_EQ(engine.GetLedPoint(0, mouse), QPointF(-1, -1));
    }
}

TEST(QiraEngine, ReadsADescriptionNamedInOtherCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(layout_path(), dir.filePath(QStringLiteral("zvkdevices.JSON"))));
    qira_engine_c engine;
    engine.load_devices_json(dir.filePath(QStringLiteral("ZVKDevices.json")));
    ASSERT_TRUE(engine.device(mouse));
    EXPECT_EQ(engine.device(mouse)->name, QStringLiteral("Orvex Sim Mouse"));
}

TEST(QiraEngine, MalformedLayoutsGetNoPoints)
{
    engine_fixture f({0x4001, 0x4002, 0x4003, 0x4004});
    for (int pid : {0x4001, 0x4002, 0x4003, 0x4004}) {
        ASSERT_TRUE(f.engine.device(pid)->projector()) << pid;
        EXPECT_TRUE(f.points(pid).isEmpty()) << pid;
    }
    f.engine.project_frame(filled_canvas(QiraColor(0, 0, 0, 1)));
    // The colour list is still there: one white entry past the only LED.
    EXPECT_EQ(f.engine.GetLedData(0x4002), QByteArray(6, char(255)));
}

TEST(QiraEngine, DevicesShareTheCanvasUnlessAloneOrWithTheCompanion)
{
    struct {
        QList<int> pids;
        bool multi;
    } cases[] = {{{mouse}, false},
                 {{mouse, solo_headset}, false},
                 {{mouse, keyboard}, true},
                 {{mouse, keyboard, station}, true}};
    for (const auto &c : cases) {
        engine_fixture f(c.pids);
        for (int pid : c.pids)
            EXPECT_EQ(f.engine.device(pid)->multi, c.multi) << pid;
    }
}

TEST(QiraEngine, UpdatesKeepDroppedDevicesProjectedButInactive)
{
    engine_fixture f({mouse, keyboard});
    EXPECT_FALSE(f.engine.UpdateDevices({}));
    EXPECT_TRUE(f.engine.device(mouse)->active);
    EXPECT_TRUE(f.engine.device(keyboard)->active);

    ASSERT_TRUE(f.engine.UpdateDevices({mouse}));
    EXPECT_TRUE(f.engine.device(mouse)->active);
    EXPECT_FALSE(f.engine.device(mouse)->multi);
    EXPECT_FALSE(f.engine.device(keyboard)->active);
    f.engine.project_frame(filled_canvas(QiraColor(1, 0, 0, 1)));
    EXPECT_FALSE(f.engine.GetLedData(keyboard).isEmpty());
    // A described device that was never listed delivers nothing.
    EXPECT_TRUE(f.engine.GetLedData(station).isEmpty());

    qira_engine_c uninitialised;
    uninitialised.load_devices_json(layout_path());
    EXPECT_FALSE(uninitialised.UpdateDevices({mouse}));
    uninitialised.init_devices({mouse});
    EXPECT_FALSE(uninitialised.device(mouse)->created);
}

TEST(QiraEngine, LedPointsOfInputNumbers)
{
    engine_fixture f({keyboard, compact_keyboard});
    const QList<QPointF> keys = f.points(keyboard);
    ASSERT_EQ(keys.size(), 40);
    // Past the end without a key mapping: the last LED; below 0: the first.
    EXPECT_EQ(f.engine.GetLedPoint(200, keyboard), keys[39]);
    EXPECT_EQ(f.engine.GetLedPoint(-3, keyboard), keys[0]);
    const QList<QPointF> compact = f.points(compact_keyboard);
    EXPECT_EQ(f.engine.GetLedPoint(43, compact_keyboard), compact[2]);
    // A number that the mapping lacks reads the enumeration, here past its end: LED 0.
    EXPECT_EQ(f.engine.GetLedPoint(200, compact_keyboard), compact[0]);
    EXPECT_EQ(f.engine.GetLedPoint(0, 0x7777), QPointF(-1, -1));
    EXPECT_EQ(f.engine.GetLedPoint(0, station), QPointF(-1, -1));
}

TEST(QiraEngine, BoundingBoxesOfTheListedPoints)
{
    engine_fixture f({mouse});
    // The lone mouse's points are (20, 2), (-2, 12) and (20, 13).
    EXPECT_EQ(f.engine.area_size({mouse}), QSize(22, 11));
    EXPECT_EQ(f.engine.lit_rect({mouse}), QRect(-2, 2, 22, 11));
    EXPECT_EQ(f.engine.area_size({}), QSize(48, 27));
    EXPECT_EQ(f.engine.lit_rect({}), QRect(48, 27, -48, -27));
    EXPECT_EQ(f.engine.device_types({station, mouse, keyboard}), (QList<int>{1, 3, 0}));
}

TEST(QiraEngine, DiagnosticDrawings)
{
    engine_fixture empty({});
    const QStringList blank = empty.engine.layout_text();
    ASSERT_EQ(blank.size(), 29);
    EXPECT_EQ(blank.first(), QStringLiteral("# ").repeated(50));
    EXPECT_EQ(blank[5], QStringLiteral("# ") + QStringLiteral("  ").repeated(48) + QStringLiteral("# "));

    engine_fixture f({station});
    const QStringList drawn = f.engine.layout_text();
    EXPECT_EQ(drawn[6].mid(2 * 40, 2), QStringLiteral("X "));
    const auto grids = f.engine.led_grids({station, mouse});
    ASSERT_EQ(grids.size(), 2);
    EXPECT_TRUE(grids[station][42][8]);
    EXPECT_FALSE(grids[station][41][8]);
    EXPECT_FALSE(grids[mouse][20][2]);
    EXPECT_EQ(f.engine.get_led_enumeration(station), (QList<int>{0, 1, 2, 3}));
    EXPECT_TRUE(f.engine.get_led_enumeration(0x7777).isEmpty());
}

TEST(QiraProjector, PlacesALoneDeviceByItsKindAndName)
{
    {
        engine_fixture f({mouse});
        EXPECT_EQ(f.points(mouse), (QList<QPointF>{{20, 2}, {-2, 12}, {20, 13}}));
    }
    {
        // The small mouse's family and variant move it by (1, 5) after the mouse scaling.
        engine_fixture f({small_mouse});
        EXPECT_EQ(f.points(small_mouse), (QList<QPointF>{{21, 7}}));
    }
    {
        engine_fixture f({compact_keyboard});
        const QList<QPointF> points = f.points(compact_keyboard);
        // Scaled to x 5..25 and y 10..15, then centred both ways.
        EXPECT_EQ(points.first(), QPointF(17, 16));
        EXPECT_EQ(points.last(), QPointF(37, 21));
    }
    {
        engine_fixture f({desk_pad});
        EXPECT_EQ(f.points(desk_pad).first(), QPointF(2, 10));
    }
    {
        // No rule names the plain keyboard: it is fitted into its own rectangle.
        engine_fixture f({keyboard});
        EXPECT_EQ(f.points(keyboard).first(), QPointF(1, 18));
    }
    {
        // Fitted by the widths also when its own space is portrait: (500, 1000) in 1080 by 1920,
        // into 480 by 1080, then onto the canvas.
        engine_fixture f({tower});
        EXPECT_EQ(f.points(tower), (QList<QPointF>{{9, 19}}));
    }
}

TEST(QiraProjector, FixedPointsForTheStationAndTheSoloHeadset)
{
    for (const QList<int> &pids : {QList<int>{station, solo_headset}, QList<int>{station, solo_headset, mouse}}) {
        engine_fixture f(pids);
        EXPECT_EQ(f.points(station), (QList<QPointF>{{39, 5}, {42, 5}, {39, 8}, {42, 8}}));
        EXPECT_EQ(f.points(solo_headset), (QList<QPointF>{{20, 20}}));
    }
}

TEST(QiraProjector, ASharedLayoutPlacesEachDeviceByItsRectangle)
{
    engine_fixture f({mouse, keyboard});
    EXPECT_EQ(f.points(mouse), (QList<QPointF>{{41, 0}, {33, 4}, {41, 4}}));
    // Back to one device: the mouse returns to its lone placement.
    f.engine.UpdateDevices({mouse});
    EXPECT_EQ(f.points(mouse), (QList<QPointF>{{20, 2}, {-2, 12}, {20, 13}}));
}

TEST(QiraProjector, SamplesTheCanvasAndEncodesByByteOrder)
{
    engine_fixture f({mouse, solo_headset, station, compact_keyboard});
    qira_canvas canvas = filled_canvas(QiraColor(0.5f, 0.25f, 1, 1));
    canvas[20][20] = QiraColor(1, 0.5f, 0, 1);
    f.engine.project_frame(canvas);

    // The solo headset ("rgby"): its one point, a white entry for its second LED and one past the end.
    const QByteArray headset = f.engine.GetLedData(solo_headset);
    EXPECT_EQ(headset, QByteArray::fromHex("ff7f0000ffffff00ffffff00"));
    // The station ("bri"): the red byte of each LED, and the white entry past the end.
    EXPECT_EQ(f.engine.GetLedData(station), QByteArray::fromHex("7f7f7f7fff"));
    // "bgr".
    EXPECT_EQ(f.engine.GetLedData(compact_keyboard).left(3), QByteArray::fromHex("ff3f7f"));

    // The lone mouse's LED left of the canvas reads black.
    engine_fixture lone({mouse});
    lone.engine.project_frame(filled_canvas(QiraColor(1, 1, 1, 1)));
    EXPECT_EQ(lone.engine.GetLedData(mouse), QByteArray::fromHex("ffffff000000ffffffffffff"));
}
