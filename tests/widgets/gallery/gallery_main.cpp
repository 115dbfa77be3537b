// Shows the toolkit's gallery, as the suite would look with a kernel that speaks English.
#include "widgets/fake_kernel.h"
#include "widgets/gallery/widget_gallery.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    widget_gallery_c::apply_suite_look();
    fake_kernel_c kernel;
    kernel.install();
    widget_gallery_c gallery;
    gallery.resize(1320, 940);
    gallery.show();
    return app.exec();
}
