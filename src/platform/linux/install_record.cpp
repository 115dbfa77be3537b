// The install record: "<configuration folder>/<vendor>/install.ini", one section for each product
// with its "InstallLocation".
#include "platform/install_record.h"
#include "platform/linux/key_file.h"

namespace platform {

std::string install_location(std::string_view vendor, std::string_view product)
{
    const std::string folder = linux_impl::config_home();
    if (folder.empty())
        return {};
    const auto keys = linux_impl::key_file_group(folder + "/" + std::string(vendor) + "/install.ini", product);
    const auto location = keys.find("InstallLocation");
    return location == keys.end() ? std::string() : location->second;
}

}
