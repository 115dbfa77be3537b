#include "platform/hid/hid_node.h"
#include "platform/hid/report_descriptor.h"
#include "rig/device_simulator.h"

#include <gtest/gtest.h>

using platform::hid::parse_report_descriptor;

namespace {

const rig::sim_model &model(const char *name)
{
    static const auto models = rig::standard_models();
    for (const auto &m : models)
        if (m.name == name)
            return m;
    throw std::out_of_range(name);
}

std::vector<platform::hid::top_collection> parsed(const rig::report &descriptor)
{
    auto result = parse_report_descriptor(descriptor.data(), descriptor.size());
    EXPECT_TRUE(result.has_value());
    return result.value_or(std::vector<platform::hid::top_collection>{});
}

} // namespace

TEST(report_descriptor, gives_usages_ids_and_lengths_of_each_top_level_collection)
{
    const auto mouse = parsed(model("mouse").interfaces[0].descriptor);
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(mouse[0].usage_page, 1);
    EXPECT_EQ(mouse[0].usage, 2);
    EXPECT_TRUE(mouse[0].input_ids.empty()) << "a descriptor without report ids";
    EXPECT_EQ(mouse[0].input_length, 4u) << "an unnumbered report has no id byte";
    EXPECT_EQ(mouse[0].output_length, 0u);

    const auto media = parsed(model("mouse").interfaces[1].descriptor);
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].usage_page, 0x0C);
    EXPECT_EQ(media[0].input_ids, std::vector<std::uint8_t>{2});
    EXPECT_EQ(media[0].input_length, 3u);
    EXPECT_EQ(media[1].usage_page, 1);
    EXPECT_EQ(media[1].usage, 0x80);
    EXPECT_EQ(media[1].input_ids, std::vector<std::uint8_t>{3});

    const auto vendor = parsed(model("mouse").interfaces[2].descriptor);
    ASSERT_EQ(vendor.size(), 1u);
    EXPECT_EQ(vendor[0].usage_page, 0xFF00);
    EXPECT_EQ(vendor[0].input_length, 32u);
    EXPECT_EQ(vendor[0].output_length, 32u);
    EXPECT_EQ(vendor[0].feature_length, 32u);

    const auto keyboard = parsed(model("keyboard").interfaces[0].descriptor);
    ASSERT_EQ(keyboard.size(), 1u);
    EXPECT_EQ(keyboard[0].input_length, 8u);
    EXPECT_EQ(keyboard[0].output_length, 1u);
}

TEST(report_descriptor, a_four_byte_usage_carries_its_own_page_and_long_items_are_skipped)
{
    const rig::report descriptor = {0xFE, 0x02, 0x10, 0xAA, 0xBB, // a long item
                                    0x0B, 0x01, 0x00, 0xC0, 0xFF, // usage 0xFFC0:0001
                                    0xA1, 0x01, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0xC0};
    const auto result = parsed(descriptor);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].usage_page, 0xFFC0);
    EXPECT_EQ(result[0].usage, 1);
    EXPECT_EQ(result[0].input_length, 2u);
}

TEST(report_descriptor, refuses_malformed_descriptors)
{
    const std::pair<const char *, rig::report> cases[] = {
        {"empty", {}},
        {"no collection", {0x05, 0x01, 0x75, 0x08}},
        {"truncated item", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x26, 0xFF}},
        {"collection never closed", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01}},
        {"end without collection", {0xC0}},
        {"pop without push", {0xB4, 0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xC0}},
        {"report id 0", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x00, 0xC0}},
        {"numbered and unnumbered reports",
         {0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0x85, 0x01, 0x81, 0x02, 0xC0}},
        {"oversized report", {0x09, 0x01, 0xA1, 0x01, 0x75, 0x20, 0x96, 0xFF, 0xFF, 0x81, 0x02, 0xC0}},
        {"main item outside a collection", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
        {"truncated long item", {0xFE, 0x05, 0x10, 0x01}},
    };
    for (const auto &[name, descriptor] : cases)
        EXPECT_FALSE(parse_report_descriptor(descriptor.data(), descriptor.size())) << name;
}

TEST(hid_node, gives_one_record_for_each_collection_with_paths_that_open_it_again)
{
    platform::hid::hid_node node;
    node.node = "/dev/hidraw7";
    node.vendor_id = 0x3A17;
    node.product_id = 0x1001;
    node.interface_number = 1;
    node.descriptor = model("mouse").interfaces[1].descriptor;
    const auto records = platform::hid::collections_of(node);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].path, "/dev/hidraw7#vid_3a17&pid_1001&mi_01&col01");
    EXPECT_EQ(records[1].path, "/dev/hidraw7#vid_3a17&pid_1001&mi_01&col02");
    EXPECT_EQ(records[1].usage, 0x80);

    const auto parts = platform::hid::split_path(records[1].path);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->node, "/dev/hidraw7");
    EXPECT_EQ(parts->collection, 1);
    std::string error;
    const auto collection = platform::hid::named_collection(node, *parts, error);
    ASSERT_TRUE(collection);
    EXPECT_EQ(collection->input_ids, std::vector<std::uint8_t>{3});

    node.product_id = 0x1002;
    EXPECT_FALSE(platform::hid::named_collection(node, *parts, error)) << "another device on the same node";

    node.interface_number = -1;
    node.descriptor = model("mouse").interfaces[0].descriptor;
    EXPECT_EQ(platform::hid::collections_of(node).at(0).path, "/dev/hidraw7#vid_3a17&pid_1002")
        << "one collection and no interface number: no further pieces";
}

TEST(hid_node, reports_of_other_collections_are_not_delivered)
{
    platform::hid::top_collection consumer;
    consumer.input_ids = {2};
    const std::uint8_t mine[] = {2, 0xE9, 0}, other[] = {3, 1};
    EXPECT_TRUE(platform::hid::belongs_to(consumer, mine, sizeof mine));
    EXPECT_FALSE(platform::hid::belongs_to(consumer, other, sizeof other));
    EXPECT_TRUE(platform::hid::belongs_to(platform::hid::top_collection{}, other, sizeof other))
        << "without report ids every report belongs to the one collection";
}
