/*
 * Host-side file helpers for tests. They provide a temporary folder that removes itself,
 * whole-file reads and writes, and fixture and golden-file lookup below the compiled-in
 * TARVELON_TEST_DATA folder. They also take recursive folder snapshots keyed by "/"-separated
 * relative paths, build a hand-made archive byte string, and turn a thrown StepError into its
 * message. The functions share no state, and snapshot and filesBelow read every file through
 * readFile, so an unreadable file throws rather than being skipped.
 */
#include "TestSupport.h"

#include "lines/StepError.h"
#include "project/Settings.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace tarvelon::testsupport {

TempDir::TempDir()
{
    // create_directory returns false when the random name is taken, so a clash just draws another
    // number; after 100 clashes the constructor throws.
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = fs::temp_directory_path() / ("tarvelon-test-" + std::to_string(rd()));
        if (fs::create_directory(candidate)) {
            m_path = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir()
{
    // Every call here takes ec, so the destructor never throws; a failure only leaves the folder
    // behind.
    std::error_code ec;
    // Tests make folders read-only; give them back before removing.
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The iterator visits only entries below m_path, so the root gets its owner permissions back
    // separately.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

void writeFile(const fs::path& path, std::string_view bytes)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open also leaves the stream failed, so this one check covers both opening and
    // writing.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path fixturePath(std::string_view relative)
{
    return fs::path(TARVELON_TEST_DATA) / relative;
}

std::string goldenFile(std::string_view relative)
{
    std::string text = readFile(fixturePath(relative));
    const std::string marker = "@authorWebAddress@";
    const std::string address = project::settings::authorWebAddress();
    // The next search starts after the inserted address, so an address that itself contains the
    // marker is not replaced again and the loop ends.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + address.size()))
        text.replace(at, marker.size(), address);
    return text;
}

void copyFixture(std::string_view relative, const fs::path& target)
{
    fs::create_directories(target);
    fs::copy(fixturePath(relative), target, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::map<std::string, std::string> filesBelow(const fs::path& root)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = readFile(entry.path());
    return files;
}

std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    if (!fs::exists(root))
        return entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory())
            entries[relative + "/"];
        else
            entries[relative] = readFile(entry.path());
    }
    return entries;
}

void makeProgramLayout(const fs::path& root)
{
    for (const char* dir : {"temp/con files", "Network", "bf1942/levels"})
        fs::create_directories(root / dir);
}

std::string rawArchive(const std::vector<std::pair<std::string, std::string>>& entries)
{
    // Each value becomes four bytes, least significant first: 258 gives the bytes 2, 1, 0, 0.
    const auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::string data;
    std::string table = u32(std::uint32_t(entries.size()));
    for (const auto& [name, bytes] : entries) {
        // The offset is taken before this entry's bytes are appended, so it points at where they
        // begin; both length fields hold the same value.
        table += u32(std::uint32_t(name.size())) + name + u32(std::uint32_t(bytes.size()))
            + u32(std::uint32_t(bytes.size())) + u32(std::uint32_t(8 + data.size())) + u32(0) + u32(0) + u32(0);
        data += bytes;
    }
    // The header holds the table's offset (8 plus all data) and a zero, the data starts at offset
    // 8, and a zero ends the table; one entry "a" holding "xy" puts its bytes at 8 and the table
    // at 10.
    return u32(std::uint32_t(8 + data.size())) + u32(0) + data + table + u32(0);
}

std::string slashed(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string errorOf(const std::function<void()>& f)
{
    // Only StepError is caught; any other exception passes on and fails the test.
    try {
        f();
    } catch (const StepError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace tarvelon::testsupport
