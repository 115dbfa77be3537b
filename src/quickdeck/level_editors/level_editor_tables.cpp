#include "quickdeck/level_editors/level_editor_tables.h"

namespace level_tables {
namespace {
// The colours that the level buttons show until the panel gives them the levels' own.
constexpr QRgb red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
constexpr int communication_app = 4098;

const level_editor_table::text usage_heading = {"lb_usage", "USAGE", 450};
const level_editor_table::text apps_heading = {"lb_assigned_apps", "ASSIGNED APPS", 469};

// Low, mid and high of a load, and of a charge above its warning.
const QList<level_editor_table::level> load_levels = {
    {"low", "lb_low_usage", "LOW USAGE", 451, red, "widget_2", "widget_3", "gridLayout_4", "gridLayout_5"},
    {"mid", "lb_mid_usage", "MID USAGE", 452, green, "widget_5", "widget_4", "gridLayout_7", "gridLayout_6"},
    {"high", "lb_high_usage", "HIGH USAGE", 453, blue, "widget_8", "widget_7", "gridLayout_9", "gridLayout_8"},
};
const level_editor_table::level battery_warning = {"warning", "lb_warning", "WARNING", 349,
                                                   red,       "widget_6",   "widget_9"};

QList<level_editor_table::level> battery_levels()
{
    return QList<level_editor_table::level>{battery_warning} + load_levels;
}
} // namespace

const level_editor_table battery = {"qdf_battery_editor_fm_c",
                                    {423, 571},
                                    true,
                                    100,
                                    "%",
                                    "percentage",
                                    usage_heading,
                                    0,
                                    {},
                                    {{"wg_key_container", "gridLayout_10", battery_levels(), 0, "widget_10"}},
                                    {}};

const level_editor_table load = {"qdf_performance_editor_fm_c",
                                 {423, 571},
                                 true,
                                 100,
                                 "%",
                                 "percentage",
                                 usage_heading,
                                 0,
                                 {},
                                 {{"wg_key_container", "gridLayout_10", load_levels, 0, "widget_10"}},
                                 {}};

// Temperatures keep the "%" of the usage page; the selector heads both.
const level_editor_table gpu = {"qdf_performance_editor_v2_fm_c",
                                {451, 634},
                                true,
                                100,
                                "%",
                                "percentage",
                                {},
                                0,
                                {},
                                {{"tab_usage",
                                  "gridLayout_10",
                                  {{"usage_low", "lb_usage_low_usage", "LOW USAGE", 451, red, "widget_2", "widget_3",
                                    "gridLayout_4", "gridLayout_5"},
                                   {"usage_mid", "lb_usage_mid_usage", "MID USAGE", 452, green, "widget_5", "widget_4",
                                    "gridLayout_7", "gridLayout_6"},
                                   {"usage_high", "lb_usage_high_usage", "HIGH USAGE", 453, blue, "widget_8",
                                    "widget_7", "gridLayout_9", "gridLayout_8"}},
                                  0,
                                  "widget_10"},
                                 {"tab_temperature",
                                  "gridLayout_28",
                                  {{"temp_low", "lb_temp_low_usage", "LOW USAGE", 451, red, "widget_21", "widget_23",
                                    "gridLayout_23", "gridLayout_25"},
                                   {"temp_mid", "lb_temp_mid_usage", "MID USAGE", 452, green, "widget_19", "widget_22",
                                    "gridLayout_21", "gridLayout_24"},
                                   {"temp_high", "lb_temp_high_usage", "HIGH USAGE", 453, blue, "widget_26",
                                    "widget_18", "gridLayout_27", "gridLayout_20"},
                                   {"temp_warning", "lb_temp_warning", "WARNING", 349, red, "widget_25", "widget_20",
                                    "gridLayout_26", "gridLayout_22", true}},
                                  2,
                                  "widget_24"}},
                                {{"", "USAGE", 450}, {"", "TEMPERATURE", 1080}}};

const level_editor_table call = {
    "instant_call_editor_fm_c",
    {417, 388},
    false,
    0,
    "",
    "",
    {"lb_call", "CALL", 470},
    communication_app,
    apps_heading,
    {{"wg_key_container",
      "gridLayout_10",
      {{"incoming_call", "lb_incoming_call", "INCOMING CALL", 471, red, "widget_2", nullptr},
       {"answer_call", "lb_answer_call", "ANSWER CALL", 472, green, "widget_5", nullptr},
       {"decline_call", "lb_decline_call", "DECLINE CALL", 473, blue, "widget_8", nullptr}},
      0,
      "widget_10"}},
    {}};

// The old state reaches to the end: its age is kept, but not set here.
const level_editor_table message = {
    "instant_msg_editor_fm_c",
    {441, 526},
    true,
    120,
    "Sec",
    "sec",
    {"lb_messages", "MESSAGES", 465},
    communication_app,
    apps_heading,
    {{"wg_key_container",
      "gridLayout_10",
      {{"new", "lb_new_msg", "NEW MESSAGE", 466, red, "widget_2", "widget_3", "gridLayout_4", "gridLayout_5"},
       {"recent", "lb_recent_msg", "RECENT MESSAGE", 467, green, "widget_5", "widget_4", "gridLayout_7",
        "gridLayout_6"},
       {"old", "lb_old_msg", "OLD MESSAGE", 468, blue, "widget_8", "widget_7", "gridLayout_9", "gridLayout_8"}},
      0,
      "widget_10"}},
    {}};

} // namespace level_tables
