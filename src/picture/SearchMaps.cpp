/*
 * Reads the level's pathfinding script into search maps and search types. Each ai.addSearchMap
 * appends a map numbered by its position, and ai.addSearchType links a unit type to a map number.
 * ai.setMapSpawnPoints adds points only to a map already created, so a spawn line before its map's
 * creation is ignored.
 */
#include "picture/SearchMaps.h"

#include "level/ConsoleScript.h"
#include "lines/LineList.h"
#include "lines/Text.h"

#include <cmath>

namespace tarvelon::picture {

namespace {

constexpr std::uint64_t scriptLimit = std::uint64_t(4) << 20;

std::string findScript(const LevelSource& level)
{
    // A file at the level's top is taken in the level's own spelling; otherwise the first file of
    // that name anywhere, ignoring letter case.
    if (level.contains("AIPathFinding.con"))
        return level.spelled("AIPathFinding.con");
    for (const std::string& file : level.files())
        if (lines::equalsIgnoringCase(lines::fileName(file), "AIPathFinding.con"))
            return file;
    return {};
}

std::optional<double> number(const std::vector<std::string>& args, std::size_t i)
{
    return i < args.size() ? lines::toNumber(args[i]) : std::nullopt;
}

std::optional<int> wholeNumber(const std::string& text)
{
    const auto value = lines::toNumber(text);
    // Only whole numbers 0 to 1000 pass; 2.5, -1 or text give nothing, so callers skip the line or
    // keep their default.
    if (!value || *value != std::floor(*value) || *value < 0 || *value > 1000)
        return std::nullopt;
    return int(*value);
}

}  // namespace

const SearchMap* SearchMaps::byName(std::string_view name) const
{
    for (const SearchMap& map : maps)
        if (lines::equalsIgnoringCase(map.name, name))
            return &map;
    return nullptr;
}

const SearchMap* SearchMaps::forType(std::string_view type) const
{
    for (const SearchType& t : types)
        if (lines::equalsIgnoringCase(t.type, type) && t.map >= 0 && std::size_t(t.map) < maps.size())
            return &maps[std::size_t(t.map)];
    return nullptr;
}

SearchMaps readSearchMaps(const LevelSource& level)
{
    SearchMaps result;
    result.file = findScript(level);
    if (result.file.empty())
        return result;
    const auto bytes = level.read(result.file, scriptLimit);
    if (!bytes)
        return result;
    level::forEachCommand(*bytes, [&](const level::CommandView& c) {
        const std::vector<std::string> args = level::splitArguments(c.argumentText);
        if (level::isWord(c.word, "ai.addSearchMap") && !args.empty()) {
            SearchMap map;
            map.name = args[0];
            map.number = int(result.maps.size());
            // Missing or unreadable values take defaults: a land map, 0 m depth, 90 degree slope,
            // no brush.
            map.waterGoing = number(args, 1).value_or(0) == 1;
            map.waterDepth = number(args, 2).value_or(0);
            map.maxSlope = number(args, 3).value_or(90);
            map.brush = number(args, 4).value_or(0);
            // "... considerAITypes minLevel maxLevel": boats and landing craft 2 to 5.
            const auto low = args.size() > 9 ? wholeNumber(args[8]) : std::nullopt;
            const auto high = args.size() > 9 ? wholeNumber(args[9]) : std::nullopt;
            // The level range is kept only when both ends are given, in order and at most 5;
            // otherwise the default 0 to 2 stays.
            if (low && high && *low <= *high && *high <= 5) {
                map.minLevel = *low;
                map.maxLevel = *high;
            }
            result.maps.push_back(std::move(map));
        } else if (level::isWord(c.word, "ai.addSearchType") && args.size() >= 2) {
            if (const auto n = wholeNumber(args[1]))
                result.types.push_back({args[0], *n});
        } else if (level::isWord(c.word, "ai.setMapSpawnPoints") && args.size() >= 2) {
            const auto n = wholeNumber(args[0]);
            if (!n || std::size_t(*n) >= result.maps.size())
                return;
            std::size_t start = 0;
            const std::string& list = args[1];
            // Using <= lets the piece after the last comma be read; an empty list or trailing
            // comma yields an empty piece, which has no slash and is skipped. "10/20,30/40" gives
            // two points.
            while (start <= list.size()) {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                const std::string point = list.substr(start, comma - start);
                const std::size_t slash = point.find('/');
                const auto x = slash == std::string::npos ? std::nullopt : lines::toNumber(point.substr(0, slash));
                const auto z = slash == std::string::npos ? std::nullopt : lines::toNumber(point.substr(slash + 1));
                if (x && z)
                    result.maps[std::size_t(*n)].spawnPoints.emplace_back(*x, *z);
                start = comma + 1;
            }
        }
    });
    return result;
}

}  // namespace tarvelon::picture
