// Renders the pictures of one list file (see pictures.cmake) into image files, each at its size and, for
// a PNG, also at twice its size beside it ("name@2x.png"), which Qt picks on screens of device pixel ratio 2.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>
#include <array>
#include <cstdio>

namespace {

QSize parse_size(const QString &text)
{
    const auto parts = text.split(u'x');
    const int w = parts.value(0).toInt();
    const int h = parts.size() > 1 ? parts.value(1).toInt() : w;
    return {w, h};
}

/// A picture of one colour as a palette of the alphas it uses: a quarter of the bytes of a full colour
/// picture, and the same pixels.
QImage one_colour(const QImage &image, const QColor &colour)
{
    std::array<int, 256> index{};
    index.fill(-1);
    QList<QRgb> palette;
    for (int y = 0; y < image.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int &slot = index[qAlpha(from[x])];
            if (slot < 0) {
                slot = int(palette.size());
                palette << qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(from[x]));
            }
        }
    }
    QImage indexed(image.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < image.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *to = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            to[x] = uchar(index[qAlpha(from[x])]);
    }
    return indexed;
}

/// The PNG bytes of `image`, compressed as strongly as the writer can.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return bytes;
}

bool render(QSvgRenderer &renderer, const QSize &size, const QString &colour, const QString &target)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QSizeF drawn = renderer.defaultSize().scaled(size, Qt::KeepAspectRatio);
        QRectF area(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn);
        // Like any viewer, nothing of a drawing shows outside its view box, where a taller or wider picture
        // than the drawing leaves a clear margin.
        painter.setClipRect(area);
        renderer.render(&painter, area);
        if (colour != u"-") {
            // Icons keep only their shape; the widgets tint them again as they need.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), QColor(colour));
        }
    }
    QDir().mkpath(QFileInfo(target).path());
    // The pictures are written once and read many times: the smaller of the two forms is kept (the
    // palette's own bytes outweigh what it saves on the smallest icons).
    QByteArray bytes = png(image);
    if (colour != u"-") {
        const QByteArray indexed = png(one_colour(image, QColor(colour)));
        if (indexed.size() < bytes.size())
            bytes = indexed;
    }
    QFile file(target);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// "name.png" and "name@2x.png" from one drawing.
bool render_both(const QString &svg, const QSize &size, const QString &colour, const QString &target)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(svg));
        return false;
    }
    const QFileInfo info(target);
    if (!render(renderer, size, colour, target))
        return false;
    // An icon file for the window system holds its own sizes.
    if (info.suffix() != u"png")
        return true;
    const QString doubled = info.path() + u'/' + info.completeBaseName() + u"@2x.png";
    return render(renderer, size * 2, colour, doubled);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: picture_render LIST OUTDIR ICONDIR DRAWINGDIR\n");
        return 2;
    }
    const QString icons = QString::fromLocal8Bit(argv[3]);
    const QString drawings = QString::fromLocal8Bit(argv[4]);
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTextStream in(&list);
    bool ok = true;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const auto fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (fields.size() != 4) {
            std::fprintf(stderr, "bad line: %s\n", qPrintable(line));
            ok = false;
            continue;
        }
        QString path = fields[0];
        path.remove(QRegularExpression(QStringLiteral("^:/*")));
        const QString &source = fields[1];
        const QString svg = source.startsWith(u"bi:") ? QString(icons + u'/' + source.mid(3) + u".svg")
                                                      : QString(drawings + u'/' + source.mid(5));
        ok = render_both(svg, parse_size(fields[2]), fields[3], out + u'/' + path) && ok;
    }
    return ok ? 0 : 1;
}
