// The status line, driven by its message.
#include "kernel/kernel_fixture.h"
#include "mainwindow/title_bar/process.h"
#include "rig/wait.h"
#include "shared/kernel_access.h"
#include "shared/message_ids.h"

namespace {

class status_line : public kernel_fixture {
protected:
    void SetUp() override
    {
        kernel_fixture::SetUp();
        area = std::make_unique<QWidget>();
        line = new process_fm_c(area.get());
        area->show();
    }
    void TearDown() override
    {
        area.reset();
        kernel_fixture::TearDown();
    }
    std::unique_ptr<QWidget> area;
    process_fm_c *line = nullptr;
};

} // namespace

TEST_F(status_line, spins_a_turn_at_least_then_shows_done_and_hides)
{
    EXPECT_FALSE(line->active());
    post_message_value(MSG_PROCESS_STATUS, process_fm_c::working);
    ASSERT_TRUE(rig::wait_until([&] { return line->active(); }));
    EXPECT_EQ(line->display_mode(), process_fm_c::spinning);
    EXPECT_EQ(line->text(), get_translated_text(259));
    post_message_value(MSG_PROCESS_STATUS, process_fm_c::done);
    ASSERT_TRUE(rig::wait_until([&] { return line->display_mode() == process_fm_c::finished; }))
        << "done once a turn was seen";
    EXPECT_EQ(line->text(), get_translated_text(105));
    EXPECT_TRUE(line->hide_pending());
    ASSERT_TRUE(rig::wait_until([&] { return !line->active(); }));
}

TEST_F(status_line, brief_work_finishes_by_itself)
{
    line->on_msg_notify(MSG_PROCESS_STATUS, make_payload(qint16(process_fm_c::brief_work)));
    ASSERT_TRUE(rig::wait_until([&] { return line->display_mode() == process_fm_c::finished; }));
    ASSERT_TRUE(rig::wait_until([&] { return !line->active(); }));
}

TEST_F(status_line, a_finish_without_a_seen_start_shows_done_and_hides)
{
    line->on_msg_notify(MSG_PROCESS_STATUS, make_payload(qint16(process_fm_c::done)));
    EXPECT_TRUE(line->active());
    EXPECT_EQ(line->display_mode(), process_fm_c::finished);
    EXPECT_TRUE(line->hide_pending());
    ASSERT_TRUE(rig::wait_until([&] { return !line->active(); }));
    EXPECT_EQ(line->query_interface(generic_usage_i::id), nullptr);
}
