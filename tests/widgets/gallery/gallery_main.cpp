// Shows the toolkit's gallery, as the suite would look with a kernel that speaks English.
#include "widgets/fake_kernel.h"
#include "widgets/gallery/widget_gallery.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

/// Tells the test on the desktop of every press that reaches a window, just before the window
/// handles it, so that the test moves the pointer on only once the press was taken.
class press_reporter : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && qobject_cast<QWindow *>(watched)) {
            std::printf("pressed\n");
            std::fflush(stdout);
        }
        return false;
    }
};

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    widget_gallery_c::apply_suite_look();
    fake_kernel_c kernel;
    kernel.install();
    widget_gallery_c gallery;
    gallery.resize(1320, 900);
    gallery.show();
    // A test on the desktop reads where the gallery's widgets are once it shows.
    press_reporter presses;
    if (app.arguments().contains(QStringLiteral("--print-layout")))
        app.installEventFilter(&presses);
    if (app.arguments().contains(QStringLiteral("--print-layout")))
        QTimer::singleShot(0, &gallery, [&gallery] {
            std::printf("%sready\n", qPrintable(gallery.layout_report()));
            std::fflush(stdout);
        });
    return app.exec();
}
