#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvelon::testsupport {

// A fresh folder below the system's temporary folder, removed with everything in it
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The folder as the program spells folders: with a final separator.
    std::string folder() const { return m_path.string() + "/"; }
    std::filesystem::path operator/(std::string_view relative) const { return m_path / relative; }

private:
    std::filesystem::path m_path;
};

// Host-side helpers for fixtures; they create parent folders as needed.
void writeFile(const std::filesystem::path& path, std::string_view bytes);
std::string readFile(const std::filesystem::path& path);
// Copies a fixture folder from the source tree's tests/data into target.
void copyFixture(std::string_view relative, const std::filesystem::path& target);
std::filesystem::path fixturePath(std::string_view relative);
// A golden file below tests/data, with the build's web address wherever it holds the
// marker "@authorWebAddress@".
std::string goldenFile(std::string_view relative);

// Every plain file below root by its path relative to root ("/" separated), with its
// bytes.
std::map<std::string, std::string> filesBelow(const std::filesystem::path& root);
// The same with every folder too, as its path with a final "/" and no bytes; nothing
// when root does not exist.
std::map<std::string, std::string> snapshot(const std::filesystem::path& root);

// A program folder with the installation layout: temp/con files, Network, bf1942/levels.
void makeProgramLayout(const std::filesystem::path& root);

// The bytes of an archive written by hand, stored entries, data at offset 8 and the
// table last: for names and layouts no packer would write.
std::string rawArchive(const std::vector<std::pair<std::string, std::string>>& entries);

// A path as messages show it on this system when every folder in it is spelt as on
// disk: the program's "\\" written as "/".
std::string slashed(std::string path);

// The message of the StepError that f throws, or "no error".
std::string errorOf(const std::function<void()>& f);

}  // namespace tarvelon::testsupport
