// The quick guide is queued at a start until it has been closed once.
#include "kernel/quick_guide.h"

#include "shared/overlay_interfaces.h"
#include "shared/paths.h"
#include "shared/settings_file.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct recording_queue : queue_overlay_mgr_i {
    void *query_interface(const iid &) override { return nullptr; }
    void release() override {}
    void add_overlay(queue_overlay_i *overlay) override { queued.push_back(overlay); }
    void show_next_overlay() override
    {
        if (!queued.empty() && main_window_open)
            queued.back()->show_overlay();
    }
    std::vector<queue_overlay_i *> queued;
    bool main_window_open = true;
};

}

TEST(quick_guide, builds_its_form_only_when_its_turn_comes)
{
    recording_queue queue;
    queue.main_window_open = false;
    const QTemporaryDir folder;
    quick_guide_c guide(folder.filePath(QStringLiteral("OrvexSettings.ini")));
    ASSERT_TRUE(guide.queue_if_new(&queue));
    EXPECT_EQ(guide.form(), nullptr) << "a start in the tray builds no form";
    queue.main_window_open = true;
    queue.show_next_overlay();
    ASSERT_NE(guide.form(), nullptr);
    EXPECT_EQ(guide.form()->paging().page_count(), 4) << "built with its pages when shown";
}

TEST(quick_guide, is_queued_until_it_was_closed_once)
{
    // A settings file of its own: the kernel's tests in this process store theirs, the guide
    // closed among them.
    const QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("OrvexSettings.ini"));
    recording_queue queue;
    {
        quick_guide_c guide(settings);
        EXPECT_FALSE(guide.queue_if_new(nullptr)) << "no queue, nothing built";
        ASSERT_TRUE(guide.queue_if_new(&queue));
        ASSERT_EQ(queue.queued.size(), 1u);
        auto *form = guide.form();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->paging().page_count(), 4);
        EXPECT_FALSE(guide.queue_if_new(&queue)) << "one guide at a time";

        for (int i = 0; i < 4; ++i)
            form->findChild<QAbstractButton *>(QStringLiteral("btn_start"))->click();
        EXPECT_FALSE(form->findChild<QLabel *>(QStringLiteral("img_content"))->pixmap().isNull())
            << "the guide's own pictures";
        form->findChild<QAbstractButton *>(QStringLiteral("btn_start"))->click();
        EXPECT_EQ(guide.form(), nullptr);
    }
    qint32 closed = 0;
    ASSERT_TRUE(read_settings_int(settings, QStringLiteral("Tutorial"), closed));
    EXPECT_EQ(closed, 1);

    quick_guide_c after_restart(settings);
    EXPECT_FALSE(after_restart.queue_if_new(&queue));
    EXPECT_EQ(queue.queued.size(), 1u);
}

TEST(quick_guide, closing_it_is_counted_also_in_a_settings_file_made_read_only)
{
    const QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("OrvexSettings.ini"));
    ASSERT_TRUE(write_settings_int(settings, QStringLiteral("Language"), 1));
    ASSERT_TRUE(QFile::setPermissions(settings, QFileDevice::ReadOwner));
    recording_queue queue;
    quick_guide_c guide(settings);
    ASSERT_TRUE(guide.queue_if_new(&queue));
    ASSERT_NE(guide.form(), nullptr);
    // Through its four pages, and closed from the last.
    for (int i = 0; i < 5 && guide.form(); ++i)
        guide.form()->findChild<QAbstractButton *>(QStringLiteral("btn_start"))->click();
    ASSERT_EQ(guide.form(), nullptr);
    // The process reads back what it holds even when the file was not written: the disk tells.
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Tutorial"));
    qint32 closed = 0;
    ASSERT_TRUE(read_settings_int(settings, QStringLiteral("Tutorial"), closed));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(guide.queue_if_new(&queue)) << "the next start shows it no more";
}
