#include "check/LevelFiles.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "platform/Files.h"
#include "rfa/ArchiveReader.h"

#include <filesystem>
#include <system_error>

namespace tarvelon::check {

namespace {

namespace fs = std::filesystem;

bool endsWithIgnoringCase(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && lines::equalsIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

std::string withSlashes(std::string_view path)
{
    std::string result(path);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    while (!result.empty() && result.front() == '/')
        result.erase(0, 1);
    return result;
}

// "bf1942/levels/NAME/rest" -> "rest", letter case ignored; other names stay whole.
std::string insideLevel(const std::string& name)
{
    constexpr std::string_view levels = "bf1942/levels/";
    if (name.size() <= levels.size() || !lines::equalsIgnoringCase(name.substr(0, levels.size()), levels))
        return name;
    const std::size_t slash = name.find('/', levels.size());
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

bool LevelFiles::isScriptName(std::string_view name)
{
    return endsWithIgnoringCase(name, ".con") || endsWithIgnoringCase(name, ".inc");
}

std::string LevelFiles::key(std::string_view relative)
{
    return lines::lowerAscii(withSlashes(relative));
}

void LevelFiles::add(std::string relative, std::string bytes, bool isScript)
{
    relative = withSlashes(relative);
    if (relative.empty())
        return;
    std::string k = key(relative);
    m_items[std::move(k)] = Item{std::move(relative), std::move(bytes), isScript};
}

LevelFiles LevelFiles::fromFolder(const std::string& folder)
{
    LevelFiles level;
    const fs::path root(folder);
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        throw StepError("I/O error: cannot open folder \"" + folder + "\".");
    // Directory links are not followed, and links to files are skipped: the level may
    // only ever show its own files.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        throw StepError("I/O error: cannot open folder \"" + folder + "\".");
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        const fs::file_status status = it->symlink_status(ec);
        if (ec || !fs::is_regular_file(status))
            continue;
        const std::string relative = it->path().lexically_relative(root).generic_string();
        if (!isScriptName(relative)) {
            level.add(relative, {}, false);
            continue;
        }
        const auto size = it->file_size(ec);
        if (ec || size > maxScriptSize) {
            level.m_skipped.push_back(relative);
            continue;
        }
        level.add(relative, platform::readBytes(it->path().string()), true);
    }
    return level;
}

LevelFiles LevelFiles::fromArchive(const std::string& archive)
{
    LevelFiles level;
    rfa::ArchiveReader reader{fs::path(archive)};
    const auto& entries = reader.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string relative = insideLevel(withSlashes(entries[i].name));
        if (!isScriptName(relative)) {
            level.add(relative, {}, false);
            continue;
        }
        if (entries[i].ucsize > maxScriptSize) {
            level.m_skipped.push_back(relative);
            continue;
        }
        std::string bytes;
        bytes.reserve(entries[i].ucsize);
        reader.read(i, [&](const std::uint8_t* data, std::size_t size) {
            bytes.append(reinterpret_cast<const char*>(data), size);
        });
        level.add(relative, std::move(bytes), true);
    }
    return level;
}

LevelFiles LevelFiles::fromMemory(const std::map<std::string, std::string>& files)
{
    LevelFiles level;
    for (const auto& [relative, bytes] : files)
        level.add(relative, bytes, isScriptName(relative));
    return level;
}

const std::string* LevelFiles::script(std::string_view relative) const
{
    const auto it = m_items.find(key(relative));
    return it == m_items.end() || !it->second.isScript ? nullptr : &it->second.bytes;
}

std::string LevelFiles::spelled(std::string_view relative) const
{
    const auto it = m_items.find(key(relative));
    return it == m_items.end() ? std::string() : it->second.spelled;
}

std::vector<std::string> LevelFiles::files() const
{
    std::vector<std::string> result;
    result.reserve(m_items.size());
    for (const auto& [k, item] : m_items)
        result.push_back(item.spelled);
    return result;
}

std::vector<std::string> LevelFiles::scripts() const
{
    std::vector<std::string> result;
    for (const auto& [k, item] : m_items)
        if (item.isScript)
            result.push_back(item.spelled);
    return result;
}

}  // namespace tarvelon::check
