// An empty Qt program with a tray icon; with --window it also shows an empty window of the main
// window's size.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::darkCyan);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.show();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty tray program"));
    window.resize(1200, 768);
    if (app.arguments().contains(QStringLiteral("--window")))
        window.show();
    return app.exec();
}
