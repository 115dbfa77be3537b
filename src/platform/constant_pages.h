#pragma once
#include <cstddef>

namespace platform {

/// Takes the whole pages of [data, data + size) out of this process's resident memory. For
/// compiled-in constants only, bytes that nobody writes and that lie in the program's own file: a
/// later read maps them again from the file, unchanged.
void release_constant_pages(const void *data, std::size_t size);

}
