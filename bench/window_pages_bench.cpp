// The main window and its pages opened and closed again and again, in the real kernel on the build's
// application folder, with the devices that ORVEX_SIMULATED_DEVICES holds: the resident memory that
// rounds 11 to 100 add, and the longest time that opening one page keeps the GUI thread. A page is
// a device's page, each of its bookmarks, and the page of each side-bar button. Runs on the display
// that DISPLAY names. Prints one line a figure: name, value, target, met or missed.
#include "bench_kit.h"
#include "kernel/orvex_kernel.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"
#include "shared/paths.h"
#include "shared/settings_file.h"
#include "widgets/buttons/zorvik_colorize_button.h"
#include "widgets/tabs/zorvik_tab.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMap>
#include <QStackedWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <functional>

using namespace bench;

namespace {

constexpr int rounds = 100;
constexpr int settled_rounds = 10;
constexpr long growth_limit_kib = 2048;
constexpr double page_limit_ms = 100.0;

/// What is left of an opening on the GUI thread once it has been asked for: the events that it
/// posted and a full paint of every window shown.
void finish_on_gui_thread()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible())
            window->repaint();
}

class pages_run {
public:
    explicit pages_run(orvex_kernel_c *kernel) : m_kernel(kernel) {}

    bool open_window()
    {
        m_kernel->show_main_window();
        return wait_for(
            [&] {
                auto *form = m_kernel->main_form();
                return form && form->isVisible() && form->windowHandle() && form->windowHandle()->isExposed();
            },
            10000);
    }

    bool close_window()
    {
        m_kernel->close_main_window();
        const bool closed = wait_for([&] { return !m_kernel->has_main_window(); }, 10000);
        serve_events(100); // the form and its pages go from the event loop
        return closed;
    }

    /// Opens every page once, each timed from its request until its events and paint are done.
    void open_every_page()
    {
        QWidget *form = m_kernel->main_form();
        auto *pages = form->findChild<QStackedWidget *>(QStringLiteral("wg_tabwidget"));
        auto *bookmarks = form->findChild<zorvik_tab_c *>(QStringLiteral("buttons_tab"));
        auto *back = form->findChild<QAbstractButton *>(QStringLiteral("btn_back"));
        if (!pages || !bookmarks || !back)
            return;
        for (u16 type : m_kernel->module_mgr()->loaded_types()) {
            const QString name = QStringLiteral("device %1").arg(type);
            if (!timed(
                    name, [&] { post_message_value(MSG_SHOW_DEVICE_PAGE, qint16(type)); },
                    [&] { return pages->currentIndex() == 1; }))
                continue;
            for (int tab = 1; tab < bookmarks->tab_count(); ++tab)
                timed(name + QStringLiteral(" bookmark %1").arg(tab), [&] {
                    const QPoint centre(bookmarks->width() / 2,
                                        tab * bookmarks->tab_height() + bookmarks->tab_height() / 2);
                    QTest::mouseClick(bookmarks, Qt::LeftButton, {}, centre);
                });
            QTest::mouseClick(back, Qt::LeftButton);
            wait_for([&] { return pages->currentIndex() == 0; }, 5000);
        }
        // The side bar: the plug-in manager, the plug-ins and the settings pages, top to bottom.
        QList<zorvik_colorize_button_c *> side_bar;
        for (auto *button : form->findChildren<zorvik_colorize_button_c *>())
            if (button->property("PluginID").isValid() || button->property("GeneralSettingID").isValid())
                side_bar = button->parentWidget()->findChildren<zorvik_colorize_button_c *>(Qt::FindDirectChildrenOnly);
        std::sort(side_bar.begin(), side_bar.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
        for (auto *button : std::as_const(side_bar))
            timed(QStringLiteral("side bar ") + button->toolTip(), [&] { QTest::mouseClick(button, Qt::LeftButton); });
    }

    double slowest_ms() const { return m_slowest_ms; }
    QString slowest_page() const { return m_slowest_page; }
    int opened() const { return m_opened; }
    /// Every page's first opening and its longest later one.
    QString pages() const
    {
        QStringList rows;
        for (auto page = m_first_ms.cbegin(); page != m_first_ms.cend(); ++page)
            rows << QStringLiteral("%1 %2/%3 ms")
                        .arg(page.key())
                        .arg(page.value(), 0, 'f', 1)
                        .arg(m_later_ms.value(page.key()), 0, 'f', 1);
        return rows.join(QStringLiteral("; "));
    }

private:
    bool timed(
        const QString &page, const std::function<void()> &open,
        const std::function<bool()> &shown = [] { return true; })
    {
        QElapsedTimer timer;
        timer.start();
        open();
        if (!wait_for(shown, 5000))
            return false;
        finish_on_gui_thread();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        ++m_opened;
        if (m_first_ms.contains(page))
            m_later_ms[page] = std::max(m_later_ms.value(page), ms);
        else
            m_first_ms[page] = ms;
        if (ms > m_slowest_ms) {
            m_slowest_ms = ms;
            m_slowest_page = page;
        }
        serve_events(30); // the page's fade-in runs before the next one
        return true;
    }

    orvex_kernel_c *m_kernel;
    double m_slowest_ms = 0;
    QString m_slowest_page;
    int m_opened = 0;
    QMap<QString, double> m_first_ms, m_later_ms;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    write_settings_int(setting_dir() + QStringLiteral("OrvexSettings.ini"), QStringLiteral("Tutorial"), 1);
    override_application_dir(QStringLiteral(ORVEX_APP_DIR));
    QWidget window;
    auto *kernel = new orvex_kernel_c(&window);
    kernel->init();
    // The modules of the devices and the plug-ins load from the event loop.
    wait_for([&] { return kernel->module_mgr() && kernel->module_mgr()->loaded_types().size() >= 3; }, 30000);
    serve_events(3000);

    pages_run run(kernel);
    long settled_kib = 0;
    bool complete = true;
    for (int round = 0; round < rounds && complete; ++round) {
        complete = run.open_window();
        if (!complete)
            break;
        run.open_every_page();
        complete = run.close_window();
        if (round + 1 == settled_rounds)
            settled_kib = resident_kib();
    }
    const long growth_kib = resident_kib() - settled_kib;
    kernel->release();
    if (!complete) {
        report("window_pages_growth", QStringLiteral("no window"), "<=2048 KiB", false);
        return 1;
    }
    report("window_pages_growth", QStringLiteral("%1 KiB").arg(growth_kib), "<=2048 KiB",
           growth_kib <= growth_limit_kib);
    report("page_open_gui_thread", QString::number(run.slowest_ms(), 'f', 1) + QStringLiteral(" ms"), "<=100 ms",
           run.slowest_ms() <= page_limit_ms);
    std::printf("  slowest: %s; %d pages opened in %d rounds\n", qPrintable(run.slowest_page()), run.opened(), rounds);
    std::fprintf(stderr, "pages: %s\n", qPrintable(run.pages()));
    return 0;
}
