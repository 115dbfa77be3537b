#include "kernel/fonts.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFontDatabase>
#include <QResource>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/constant_pages.h"

namespace {

constexpr const char font_folder[] = ":/default_font/resource/font/";

// The compiled-in fonts carry the families by which forms ask for them.
// clang-format off
constexpr const char *suite_fonts[] = {
    "KELVANE-Light.otf",    "KELVANE-Regular.otf",    "KELVANE-Bold.otf",    "KELVANE-Medium.otf",
    "ZORVIKType-Light.otf", "ZORVIKType-Regular.otf", "ZORVIKType-Bold.otf", "ZORVIKType-Medium.otf",
    "KELVANEOX-Light.otf",  "KELVANEOX-Regular.otf",  "KELVANEOX-Bold.otf",  "KELVANEOX-Medium.otf",
};
// Tooltip families by language index; a later index keeps the default family.
constexpr const char *tooltip_families[] = {
    "Kelvane OX Light", "Noto Sans TC Light", "Noto Sans SC Light", "Noto Sans Light",
    "Kelvane OX Light", "Kelvane OX Light", "Kelvane OX Light", "Kelvane OX Light",
    "Kelvane OX Light", "Kelvane OX Light", "Kelvane OX Light", "Noto Sans JP Light",
    "Noto Sans KR Light", "Kelvane OX Light", "Kelvane OX Light", "Noto Sans Thai Light",
    "Noto Sans Light",
};
// clang-format on

void add_suite_fonts()
{
    for (const char *file : suite_fonts) {
        const QString path = QLatin1String(font_folder) + QLatin1String(file);
        // The font database keeps a copy of every font that it reads from a resource, for the life
        // of the program. An uncompressed one is handed over where it lies instead. Reading its
        // families has touched most of it, and text needs only a few of its tables again: the
        // pages go back to the file until then.
        const QResource resource(path);
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
            QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size())));
            platform::release_constant_pages(resource.data(), std::size_t(resource.size()));
        } else
            QFontDatabase::addApplicationFont(path);
    }
}

// Reading the families leaves some two megabytes of them resident, and a suite that sits in the
// tray all day shows no text. They are read when the first widget that can show is polished,
// which comes before it is laid out.
class font_loader final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType() &&
            !static_cast<QWidget *>(watched)->testAttribute(Qt::WA_DontShowOnScreen)) {
            qApp->removeEventFilter(this);
            add_suite_fonts();
            deleteLater();
        }
        return false;
    }
};

} // namespace

void register_suite_fonts()
{
    static bool requested = false;
    if (!std::exchange(requested, true))
        qApp->installEventFilter(new font_loader(qApp));
}

const char *tooltip_font_family(unsigned language_index)
{
    return language_index < std::size(tooltip_families) ? tooltip_families[language_index] : "";
}
