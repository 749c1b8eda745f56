#pragma once

#include <cstdint>
#include <cstdio>

namespace tarvelon::platform {

// Copies up to size bytes, starting at offset of from, to the current position of to,
// inside the kernel where the system offers that (copy_file_range on Linux), and
// returns how many bytes it copied: 0 where it cannot, and the caller copies the rest
// itself. to is flushed first and left positioned after the copied bytes; the
// position of from is not used.
std::uint64_t copyFileRange(std::FILE* from, std::uint64_t offset, std::FILE* to, std::uint64_t size);

}  // namespace tarvelon::platform
