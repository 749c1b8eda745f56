#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

// C streams on host paths with 64-bit offsets, for the archive tools.
namespace tarvelon::platform {

// std::fopen for any path the system takes (wide names on Windows); null on failure.
std::FILE* openFile(const std::filesystem::path& path, const char* mode);

// Moves the stream to offset from the start; false on failure.
bool seekFile(std::FILE* file, std::uint64_t offset);

}  // namespace tarvelon::platform
