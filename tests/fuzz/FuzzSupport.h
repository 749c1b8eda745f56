#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// What the fuzz targets share: a scratch folder of their own, and a way to fail loudly
// when a property breaks (libFuzzer keeps the input that made it abort).
namespace tarvelon::fuzz {

// A folder for this process, in memory where the system offers it: the targets write
// files for every input, and a disk would make them crawl. Removed at exit.
class Scratch {
public:
    Scratch()
    {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
        m_path = base / ("tarvelon-fuzz-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~Scratch()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

[[noreturn]] inline void broken(const char* property)
{
    std::fprintf(stderr, "Property broken: %s\n", property);
    std::abort();
}

inline void require(bool holds, const char* property)
{
    if (!holds)
        broken(property);
}

}  // namespace tarvelon::fuzz
