#include "devices/hid/hid_path.h"

#include "platform/hid_devices.h"

namespace hid_path {

int interface_number(std::string_view path)
{
    const auto found = platform::number_in_path(path, "&mi_");
    return found ? static_cast<int>(found->value) : -1;
}

int collection_id(std::string_view path)
{
    const auto found = platform::number_in_path(path, "&col");
    if (!found || (found->end < path.size() && path[found->end] != '#' && path[found->end] != '&'))
        return -1;
    return static_cast<int>(found->value);
}

}
