#pragma once

#include "picture/LevelSource.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::check {

// The files of one level, held in memory: the bytes of every script and the names of
// all other files. Read from a level folder or straight out of a map or addon archive,
// never unpacked to disk; nothing in it is run or followed out of the level.
class LevelFiles {
public:
    // folder: a host path. Links are not followed. StepError naming the folder when it
    // cannot be read.
    static LevelFiles fromFolder(const std::string& folder);
    // The archive's entries below "bf1942/levels/NAME/" (any letter case) become the
    // level's files; entries outside such a folder keep their whole name. StepError
    // naming the archive when it is damaged.
    static LevelFiles fromArchive(const std::string& archive);
    static LevelFiles from(picture::LevelSource source);
    // For tests: relative path -> bytes.
    static LevelFiles fromMemory(const std::map<std::string, std::string>& files);

    // The bytes of a script; relative is matched ignoring letter case, "\" or "/"
    // between folders. nullptr when the level has no such script.
    const std::string* script(std::string_view relative) const;
    // The level's own spelling of a file's path, or "" when there is no such file.
    std::string spelled(std::string_view relative) const;
    bool contains(std::string_view relative) const { return !spelled(relative).empty(); }
    // Every file, scripts included, spelled as the level spells it, in name order.
    std::vector<std::string> files() const;
    // Scripts in name order.
    std::vector<std::string> scripts() const;
    // Scripts left unread because of their size, and other oddities of the reading.
    const std::vector<std::string>& skipped() const { return m_skipped; }
    // Any file's bytes, read when asked (pathmaps); nullopt when there is no such file.
    // StepError naming the file when it holds more than limit bytes.
    std::optional<std::string> read(std::string_view relative, std::uint64_t limit) const
    {
        return m_source->read(relative, limit);
    }

    // Larger scripts are named in skipped() instead of being read: no real one is
    // more than a few hundred kilobytes.
    static constexpr std::size_t maxScriptSize = std::size_t(32) << 20;
    // Script files: ".con" and ".inc", any letter case.
    static bool isScriptName(std::string_view name);

private:
    static std::string key(std::string_view relative);

    std::shared_ptr<const picture::LevelSource> m_source;
    std::map<std::string, std::string> m_scripts;  // bytes by key()
    std::vector<std::string> m_skipped;
};

}  // namespace tarvelon::check
