#pragma once
// The applications installed for this user and for everyone, as the desktop lists them.
#include <string>
#include <vector>

namespace platform {

struct installed_application {
    std::string name;
    /// Where it is installed: the folder its entry names, else the folder of its program; empty
    /// when neither is known.
    std::string folder;
};

/// Every application the desktop lists, the user's own first; an application that the user hid
/// or replaced is listed as the user's entry says.
std::vector<installed_application> installed_applications();

}
