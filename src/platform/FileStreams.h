#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

// C streams on host paths with 64-bit offsets, for the archive tools.
namespace tarvelon::platform {

// std::fopen for any path the system takes (wide names on Windows); null on failure.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// The size of the open stream's file, asked of the open file itself; none when it is
// not a plain file or cannot be asked.
std::optional<std::uint64_t> openedFileSize(std::FILE* file);

// Moves the stream to offset from the start; false on failure.
bool seekFile(std::FILE* file, std::uint64_t offset);

}  // namespace tarvelon::platform
