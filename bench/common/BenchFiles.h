#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace tarvelon::bench {

// A fixture file, its folders made as needed.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tarvelon::bench
