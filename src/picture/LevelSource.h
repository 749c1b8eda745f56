#pragma once

#include <cstdint>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::picture {

// The files of a level, read where they lie: a level or addon folder, or a map or addon
// archive read without unpacking anything. Names are relative to the level folder and
// matched as the game matches them: letter case ignored, "\" or "/" between folders.
// Nothing is followed out of the level (links are left out) and nothing is read before
// its size is known to be within what the caller asked for.
class LevelSource {
public:
    LevelSource();
    ~LevelSource();
    LevelSource(LevelSource&&) noexcept;
    LevelSource& operator=(LevelSource&&) noexcept;

    // folder: a host path. StepError naming the folder when it cannot be listed.
    static LevelSource fromFolder(const std::string& folder);
    // The archive's entries below "bf1942/levels/NAME/" (any letter case) become the
    // level's files; entries outside such a folder keep their whole name. StepError
    // naming the archive when it is damaged.
    static LevelSource fromArchive(const std::string& archive);
    // path: a level or addon folder, a file in it (its init.con or ai.con: its folder is
    // the level), or a map or addon archive (".rfa", any letter case).
    static LevelSource open(const std::string& path);
    // For tests: relative path -> bytes.
    static LevelSource fromMemory(const std::map<std::string, std::string>& files);

    // Files of other stand under this one's: a name this source has is read here (an
    // addon over the level it is made for).
    void addBelow(LevelSource other);

    bool empty() const;
    // The source's own spelling of a file's path, or "" when there is none.
    std::string spelled(std::string_view relative) const;
    bool contains(std::string_view relative) const { return !spelled(relative).empty(); }
    std::optional<std::uint64_t> size(std::string_view relative) const;
    // Every file in name order, each once, spelled as its source spells it.
    std::vector<std::string> files() const;

    // The bytes of a file, or length of them from offset (fewer where the file ends
    // first); nullopt when there is none. StepError naming the file when that is more
    // than limit bytes or it cannot be read.
    std::optional<std::string> read(std::string_view relative, std::uint64_t limit, std::uint64_t offset = 0,
                                    std::uint64_t length = UINT64_MAX) const;

    // A path relative to the level: separators "/", none in front.
    static std::string normalised(std::string_view relative);

private:
    struct Layer;
    struct Found;
    std::optional<Found> find(std::string_view relative) const;
    std::vector<std::unique_ptr<Layer>> m_layers;
};

}  // namespace tarvelon::picture
