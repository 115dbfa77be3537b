// The gallery driven by real mouse and key events; its screenshots show the look of the product.
#include "rig/wait.h"
#include "widgets/fake_kernel.h"
#include "widgets/gallery/widget_gallery.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class gallery : public ::testing::Test {
protected:
    static void SetUpTestSuite() { widget_gallery_c::apply_suite_look(); }

    void SetUp() override
    {
        kernel.install();
        window = std::make_unique<widget_gallery_c>();
        window->resize(1320, 940);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <class W>
    W *find(const char *name)
    {
        auto *widget = window->findChild<W *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void shot(const QString &name, QWidget *widget = nullptr)
    {
        EXPECT_TRUE(window->save_screenshot(QStringLiteral(ORVEX_SCREENSHOT_DIR), name, widget));
    }

    fake_kernel_c kernel;
    std::unique_ptr<widget_gallery_c> window;
};

TEST_F(gallery, shows_every_widget_at_rest)
{
    shot(QStringLiteral("gallery"));
}

}
