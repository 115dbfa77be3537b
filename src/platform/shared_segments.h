#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

/// A shared-memory segment as the system keeps it.
struct shared_segment_info {
    /// Created by and belonging to the current user.
    bool own_user = false;
    std::size_t size = 0;
};

/// The segment whose system key is made from `key_file` and `project_id`; empty when there is
/// none or its details can't be read.
std::optional<shared_segment_info> find_shared_segment(const std::string &key_file, int project_id);

}
