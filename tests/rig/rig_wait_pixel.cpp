// Waits until pixels of the screen have the colours given, then saves the screen as a PNG file when
// asked. Each condition is X,Y=RRGGBB (or X,Y!=RRGGBB for any other colour), in screen pixels; a channel
// may differ by a few steps. X,Y1-Y2=RRGGBB holds when a pixel of that column between Y1 and Y2 has the
// colour, and prints the first such point as "X Y", so that a script finds a widget that moves. Exits 1,
// printing what each pixel showed, when the screen doesn't get there within the limit.
//   rig_wait_pixel [--save FILE] [--timeout SECONDS] CONDITION...
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int tolerance = 3;
constexpr int poll_ms = 100;

struct condition {
    QPoint point;
    int last_y = -1; // the end of the column searched, or -1 for one pixel
    QColor colour;
    bool equal = true;
};

bool close_to(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

bool parse(const QString &text, condition &parsed)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+),(\\d+)(?:-(\\d+))?(!?)=#?([0-9a-fA-F]{6})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    parsed.point = QPoint(match.captured(1).toInt(), match.captured(2).toInt());
    parsed.last_y = match.captured(3).isEmpty() ? -1 : match.captured(3).toInt();
    parsed.equal = match.captured(4).isEmpty();
    parsed.colour = QColor(u'#' + match.captured(5));
    return parsed.last_y < 0 || (parsed.equal && parsed.last_y >= parsed.point.y());
}

/// The first point of the condition's column with its colour, or the null point.
std::optional<QPoint> found_in_column(const QImage &shot, const condition &wanted)
{
    for (int y = wanted.point.y(); y <= wanted.last_y; ++y)
        if (close_to(shot.pixelColor(wanted.point.x(), y), wanted.colour))
            return QPoint(wanted.point.x(), y);
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    QString save;
    int timeout_s = 30;
    std::vector<condition> conditions;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        condition parsed;
        if (argument == QLatin1String("--save") && !arguments.isEmpty())
            save = arguments.takeFirst();
        else if (argument == QLatin1String("--timeout") && !arguments.isEmpty())
            timeout_s = arguments.takeFirst().toInt();
        else if (parse(argument, parsed))
            conditions.push_back(parsed);
        else
            return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (conditions.empty() || !screen)
        return 2;

    QImage shot;
    QStringList found;
    const auto satisfied = [&] {
        shot = screen->grabWindow(0).toImage();
        found.clear();
        for (const condition &wanted : conditions) {
            if (wanted.last_y < 0) {
                if (close_to(shot.pixelColor(wanted.point), wanted.colour) != wanted.equal)
                    return false;
                continue;
            }
            const auto point = found_in_column(shot, wanted);
            if (!point)
                return false;
            found << QStringLiteral("%1 %2").arg(point->x()).arg(point->y());
        }
        return true;
    };
    const auto finish = [&] {
        for (const QString &point : std::as_const(found))
            QTextStream(stdout) << point << '\n';
        return save.isEmpty() || shot.save(save, "PNG") ? 0 : 1;
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (satisfied())
            app.exit(finish());
    });
    QTimer::singleShot(timeout_s * 1000, &app, [&] {
        QTextStream err(stderr);
        for (const condition &wanted : conditions)
            err << wanted.point.x() << ',' << wanted.point.y() << " shows "
                << shot.pixelColor(wanted.point).name().mid(1) << '\n';
        app.exit(1);
    });
    poll.start(poll_ms);
    if (satisfied())
        return finish();
    return app.exec();
}
