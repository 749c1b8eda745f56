#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <fcntl.h>
#include <unistd.h>

// A level-like folder of mixed files, generated at run time (never committed): console
// scripts that compress well, height maps that compress somewhat, textures that hardly
// compress and pathmaps of long runs. The same size gives the same files.
namespace tarvelon::bench {

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Writes the file's pages out and drops them from the page cache, so that every input
// is read back from disk the same way whoever wrote it. How a file was written (one
// large write or many small ones) shapes its cached pages and with them the speed of
// reading it, which would otherwise decide the comparison.
inline void dropFromCache(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

inline std::string script(std::mt19937_64& random, std::size_t size)
{
    static const char* const words[] = {"ObjectTemplate.create",
                                        "ObjectTemplate.setPosition",
                                        "Object.create",
                                        "ObjectTemplate.geometry",
                                        "rem",
                                        "ObjectTemplate.addTemplate",
                                        "SpawnPoint.setGroup",
                                        "Object.absolutePosition"};
    std::string out;
    while (out.size() < size) {
        out += words[random() % 8];
        out += ' ';
        out += std::to_string(random() % 4096) + "/" + std::to_string(random() % 300) + "."
            + std::to_string(random() % 100) + "/" + std::to_string(random() % 4096) + "\r\n";
    }
    out.resize(size);
    return out;
}

inline std::string heightMap(std::mt19937_64& random, std::size_t size)
{
    std::string out(size, '\0');
    int height = 2000;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        height = std::clamp(height + int(random() % 9) - 4, 0, 65535);
        out[i] = char(height);
        out[i + 1] = char(height >> 8);
    }
    return out;
}

inline std::string texture(std::mt19937_64& random, std::size_t size)
{
    std::string out(size, '\0');
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t value = (i % 64 < 8) ? 0x00FF00FF00FF00FFull : random();
        for (std::size_t k = 0; k < 8 && i + k < size; ++k)
            out[i + k] = char(value >> (8 * k));
    }
    return out;
}

inline std::string pathmap(std::mt19937_64& random, std::size_t size)
{
    std::string out;
    while (out.size() < size)
        out.append(std::size_t(1 + random() % 300), (random() % 3) ? '\0' : '\xFF');
    out.resize(size);
    return out;
}

// Writes about megabytes MB below root; returns the bytes written.
inline std::uint64_t makeCorpus(const std::filesystem::path& root, std::uint64_t megabytes)
{
    std::mt19937_64 random(42);
    const std::uint64_t target = megabytes << 20;
    std::uint64_t total = 0;
    for (int n = 0; total < target; ++n) {
        const std::string level = "Level" + std::to_string(n / 40) + "/";
        std::string bytes;
        std::string name;
        switch (n % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
            bytes = script(random, 2000 + random() % 60000);
            name = level + "Conquest/Spawn" + std::to_string(n) + ".con";
            break;
        case 4:
            bytes = heightMap(random, (1 + random() % 4) << 20);
            name = level + "Heightmap" + std::to_string(n) + ".raw";
            break;
        case 5:
        case 6:
            bytes = texture(random, (256 + random() % 1792) << 10);
            name = level + "Textures/Tex" + std::to_string(n) + ".dds";
            break;
        default:
            bytes = pathmap(random, (256 + random() % 768) << 10);
            name = level + "Pathfinding/Map" + std::to_string(n) + ".raw";
            break;
        }
        if (total + bytes.size() > target)
            bytes.resize(std::size_t(target - total));
        writeBytes(root / name, bytes);
        total += bytes.size();
    }
    return total;
}

}  // namespace tarvelon::bench
