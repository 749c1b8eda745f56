// The search maps of the pathfinding script: map numbers count the ai.addSearchMap
// lines in the order they run (Tank 0, Infantry 1, then the next ones).
#include "check/Checker.h"
#include "lines/LineList.h"
#include "lines/Text.h"

namespace tarvelon::check::detail {

namespace {

// True when mapName begins with type, letters compared without regard to case, so map "Tank1" is
// named for type "tank". A type longer than the name never matches, and the size test keeps substr
// from being asked for more than the name holds.
bool namedFor(const std::string& mapName, const std::string& type)
{
    return mapName.size() >= type.size() && lines::equalsIgnoringCase(mapName.substr(0, type.size()), type);
}

// Joins the arguments from index from onward, each with a blank in front, so the result can be
// appended straight after a rewritten command: {"Tank", "5", "3"} from 2 gives " 3". A from at or
// past the end gives an empty string.
std::string rest(const std::vector<std::string>& args, std::size_t from)
{
    std::string text;
    for (std::size_t i = from; i < args.size(); ++i)
        text += " " + args[i];
    return text;
}

}  // namespace

// Handles one line if its word is one of the four search map commands and returns true, else
// returns false so the caller can try its other checks. m_maps grows in line order, so a map
// number on a line can only reach maps created above it.
bool Checker::searchMapLine(const Place& at, const Command& c)
{
    if (level::isWord(c.word, "ai.addsearchmap")) {
        if (c.arguments.empty()) {
            add(Severity::Error, at, "search map without a name: write ai.addSearchMap NAME ...");
            return true;
        }
        // The position in m_maps is the map number; both flags start false and are set by later
        // search type and spawn lines.
        m_maps.push_back(SearchMap{c.arguments[0], at, false, false, {}});
        return true;
    }

    if (level::isWord(c.word, "ai.addsearchtype")) {
        // A missing or negative map number is reported, and no map is touched.
        const auto index = c.arguments.size() >= 2 ? wholeNumberOf(c.arguments[1]) : std::nullopt;
        if (!index || *index < 0) {
            add(Severity::Error, at, "search type line does not parse: write ai.addSearchType TYPE MAPNUMBER LEVEL");
            return true;
        }
        const std::string& type = c.arguments[0];
        // meant is the first map whose name begins with the type, used only to suggest the right
        // number: with maps Tank and Infantry, type Infantry gives meant 1.
        std::optional<std::size_t> meant;
        for (std::size_t i = 0; i < m_maps.size(); ++i)
            if (namedFor(m_maps[i].name, type)) {
                meant = i;
                break;
            }
        // With no map named for the type, the message can only give general advice.
        const std::string fix = meant
            ? ": write ai.addSearchType " + type + " " + lines::formatInt(std::int64_t(*meant)) + rest(c.arguments, 2)
            : ": use the number of its map";
        const auto number = std::size_t(*index);
        if (number >= m_maps.size()) {
            add(Severity::Error, at,
                "search type " + inQuotes(type) + " points at map " + c.arguments[1] + ", but only "
                    + lines::formatInt(std::int64_t(m_maps.size())) + " maps are created before it (" + mapList() + ")"
                    + fix);
        } else if (!namedFor(m_maps[number].name, type) && meant) {
            add(Severity::Error, at,
                "search type " + inQuotes(type) + " points at " + mapLabel(number) + ", but its own map is "
                    + mapLabel(*meant) + " (maps count in the order they are created)" + fix);
            // The map the line points at still counts as used, so finishSearchMaps adds no second
            // warning for it.
            m_maps[number].hasSearchType = true;
        } else {
            m_maps[number].hasSearchType = true;
        }
        // Only numbers in range are kept for later lookups by type, but every type is entered into
        // m_searchTypes, even one whose number was wrong.
        if (number < m_maps.size())
            m_searchTypeMaps.emplace(type, number);
        m_searchTypes.create(type, at);
        return true;
    }

    if (level::isWord(c.word, "ai.setmapspawnpoints")) {
        if (c.arguments.empty()) {
            add(Severity::Error, at, "spawn points without a map number: write ai.setMapSpawnPoints MAP X/Z,X/Z,...");
            return true;
        }
        const auto index = wholeNumberOf(c.arguments[0]);
        if (!index || *index < 0) {
            // A first argument that starts with a digit but does not parse, such as "0100/200",
            // suggests that the number and the points ran together without a blank.
            const bool runsOn = !c.arguments[0].empty() && c.arguments[0][0] >= '0' && c.arguments[0][0] <= '9';
            add(Severity::Error, at,
                runsOn ? "no blank between the map number and the points (" + inQuotes(c.arguments[0])
                        + " reads as one number): put a blank after the map number"
                       : "map number " + inQuotes(c.arguments[0])
                        + " is no whole number: write ai.setMapSpawnPoints MAP "
                          "X/Z,X/Z,...");
            return true;
        }
        const auto number = std::size_t(*index);
        if (number >= m_maps.size()) {
            add(Severity::Error, at,
                "spawn points for map " + c.arguments[0] + ", but only " + lines::formatInt(std::int64_t(m_maps.size()))
                    + " maps are created before this line (" + mapList()
                    + "): use the number of the map they belong to");
            return true;
        }
        SearchMap& map = m_maps[number];
        map.hasSpawnLine = true;
        // Remembered so that a following ai.setSmoothing can be compared with the map that was
        // just given spawn points; it is set even when the list below turns out empty or partly
        // bad.
        m_lastSpawnMap = number;
        if (c.arguments.size() == 1) {
            add(Severity::Warning, at,
                mapLabel(number)
                    + " gets an empty spawn list: the game has nowhere to start it from; "
                      "give it spawn points or leave the map out");
            return true;
        }
        // Only the second argument is read as the point list; the extra arguments are reported but
        // never parsed.
        if (c.arguments.size() > 2) {
            add(Severity::Error, at,
                "blank inside the point list: the engine reads only " + inQuotes(c.arguments[1])
                    + "; remove the blanks between the points");
        }
        // Splits the list at commas and parses each X/Z piece, so "10/20,30/40" gives two points.
        // The first piece that fails is reported and ends the loop, and the points read before it
        // are kept.
        std::size_t start = 0;
        const std::string& list = c.arguments[1];
        while (true) {
            const std::size_t comma = list.find(',', start);
            const std::string point = list.substr(start, comma == std::string::npos ? comma : comma - start);
            const auto parsed = pointOf(point);
            if (!parsed) {
                add(Severity::Error, at,
                    "spawn point " + inQuotes(point) + " is not X/Z of two numbers: fix or remove it");
                break;
            }
            map.spawnPoints.emplace_back(at, *parsed);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        return true;
    }

    // Real files smooth the map whose spawn points they have just set; addons of older
    // Tarvelon versions wrote "ai.setSmoothing 3 20" after landing craft as map 2.
    if (level::isWord(c.word, "ai.setsmoothing")) {
        const auto index = c.arguments.empty() ? std::nullopt : wholeNumberOf(c.arguments[0]);
        if (!index || *index < 0) {
            add(Severity::Warning, at, "smoothing line does not parse: write ai.setSmoothing MAPNUMBER VALUE");
            return true;
        }
        const auto number = std::size_t(*index);
        // Names the smoothed map for the messages, also when its number lies past the maps created
        // so far.
        const std::string smoothed = number < m_maps.size()
            ? mapLabel(number)
            : "map " + c.arguments[0] + ", which is not created before this line";
        // A mismatch with the map of the last spawn line comes first: spawn points for map 2
        // followed by "ai.setSmoothing 3 20" suggests "ai.setSmoothing 2 20". m_lastSpawnMap is
        // always in range, so the out-of-range warning is reached only when no spawn line has run
        // yet.
        if (m_lastSpawnMap && *m_lastSpawnMap != number)
            add(Severity::Warning, at,
                "ai.setSmoothing follows the spawn points of " + mapLabel(*m_lastSpawnMap) + " but smooths " + smoothed
                    + ": write ai.setSmoothing " + lines::formatInt(std::int64_t(*m_lastSpawnMap))
                    + rest(c.arguments, 1));
        else if (number >= m_maps.size())
            add(Severity::Warning, at, "ai.setSmoothing smooths " + smoothed + ": use the number of its map");
        return true;
    }
    // Any other word is left to the caller.
    return false;
}

// Runs after all lines have been read. Each map that never got a spawn line, or that no search
// type uses, gets a warning at the line that created it, so one map can draw two warnings.
void Checker::finishSearchMaps()
{
    for (std::size_t i = 0; i < m_maps.size(); ++i) {
        const SearchMap& map = m_maps[i];
        if (!map.hasSpawnLine)
            add(Severity::Warning, map.created,
                mapLabel(i) + " gets no spawn points: add ai.setMapSpawnPoints " + lines::formatInt(std::int64_t(i))
                    + " X/Z,X/Z,...");
        if (!map.hasSearchType)
            add(Severity::Warning, map.created,
                "no search type uses " + mapLabel(i) + ": add ai.addSearchType TYPE "
                    + lines::formatInt(std::int64_t(i)) + " LEVEL or leave the map out");
    }
}

}  // namespace tarvelon::check::detail
