#pragma once
// The kernel interface of a test host that has no main window: every request is answered with
// nothing; a host overrides what its test looks at.
#include "shared/kernel_interfaces.h"

namespace rig {

class windowless_kernel : public orvex_kernel_i {
public:
    void init() override {}
    void show_main_window() override {}
    void close_main_window() override {}
    bool has_main_window() override { return false; }
    QWidget *module_content_widget() override { return nullptr; }
    orvex_overlay_i *overlay_host(bool) override { return nullptr; }
};

}
