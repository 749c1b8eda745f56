#include "generate/PathfindingScript.h"

#include "platform/Files.h"

#include <cstring>

namespace tarvelon::generate {

namespace {

constexpr std::string_view keyWord = "Object.absolutePosition";

class Collector {
public:
    void add(std::string_view line)
    {
        // Cheap test first: most lines of a spawn script are not position lines.
        if (line.size() < keyWord.size() || line[0] != 'O')
            return;
        std::string point = spawnPointOf(line);
        if (point.empty())
            return;
        if (m_result.points.size() < maxSpawnPoints)
            m_result.points.push_back(std::move(point));
        else
            ++m_result.leftOut;
    }
    SpawnPoints take() { return std::move(m_result); }

private:
    SpawnPoints m_result;
};

}  // namespace

std::string spawnPointOf(std::string_view line)
{
    if (line.substr(0, keyWord.size()) != keyWord)
        return {};
    // The character after the key word is skipped whatever it is.
    const std::string_view position
        = line.size() > keyWord.size() + 1 ? line.substr(keyWord.size() + 1) : std::string_view();
    std::string point;
    std::size_t piece = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = position.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? position.size() : slash;
        if (piece % 2 == 0) {
            if (piece > 0)
                point += '/';
            point.append(position.substr(start, end - start));
        }
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
        ++piece;
    }
    return point;
}

SpawnPoints extractSpawnPointsFromBytes(std::string_view bytes)
{
    // Splits at every CR and at every LF: the empty line this makes inside a CR LF is
    // never a position line, so the points are those of the line list. memchr keeps
    // the scan of a large spawn script near copying speed.
    Collector collector;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* const stretchEnd = lf ? lf : end;
        while (true) {
            const char* cr = static_cast<const char*>(std::memchr(p, '\r', std::size_t(stretchEnd - p)));
            const char* const lineEnd = cr ? cr : stretchEnd;
            collector.add(std::string_view(p, std::size_t(lineEnd - p)));
            if (!cr)
                break;
            p = cr + 1;
        }
        p = stretchEnd + (lf ? 1 : 0);
    }
    return collector.take();
}

SpawnPoints extractSpawnPoints(const lines::LineList& script)
{
    Collector collector;
    for (const auto& line : script.lines())
        collector.add(line);
    return collector.take();
}

SpawnPoints extractSpawnPoints(const std::string& path)
{
    return extractSpawnPointsFromBytes(platform::readBytes(path));
}

std::string joinSpawnPoints(const std::vector<std::string>& points)
{
    std::string joined;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            joined += ',';
        joined += points[i];
    }
    return joined;
}

lines::LineList pathfindingScript(const std::vector<std::string>& soldierPoints,
                                  const std::vector<std::string>& objectPoints, bool ships, bool landingCraft)
{
    const std::string soldiers = joinSpawnPoints(soldierPoints);
    const std::string objects = joinSpawnPoints(objectPoints);
    lines::LineList l;
    l.append("");
    l.append("rem *** Set number of AStar resources ***");
    l.append("ai.numAStarResources 10");
    l.append("");
    l.append("rem *** Tank ***");
    l.append("ai.addSearchMap Tank0 0 0 25 3.0 0.3 2.5 0");
    l.append("ai.addSearchType Tank 0 0");
    l.append("ai.setMapSpawnPoints 0 " + objects);
    l.append("");
    l.append("rem *** Infantry ***");
    l.append("ai.addSearchMap Infantry1 0 1.5 30 1.0 0.4 2.0 1");
    l.append("ai.addSearchType Infantry 1 0");
    l.append("ai.setMapSpawnPoints 1 " + soldiers);
    l.append("");
    if (ships) {
        l.append("rem *** Boat ***");
        l.append("ai.addSearchMap Boat2 1 8 30 125.0 0.3 2.5 0 2 5");
        l.append("ai.addSearchType Boat 2 2");
        l.append("ai.setMapSpawnPoints 2 " + objects);
        l.append("ai.setSmoothing 2 20");
        l.append("");
    }
    if (landingCraft) {
        l.append("rem *** LandingCraft ***");
        l.append("ai.addSearchMap LandingCraft3 1 1.4 30 4.0 0.3 2.5 0 2 5");
        l.append("ai.addSearchType LandingCraft 3 2");
        l.append("ai.setMapSpawnPoints 3 " + objects);
        l.append("ai.setSmoothing 3 20");
        l.append("");
    }
    l.append("rem *** Car ***");
    l.append("ai.addSearchMap Car4 0 0 20 4.0 0.3 2.5 0");
    l.append("ai.addSearchType Car 2 0");
    // No blank after the 4: the file has always been written so.
    l.append("ai.setMapSpawnPoints 4" + objects);
    l.append("");
    l.append("rem *** Load maps ***");
    l.append("ai.loadMaps");
    l.append("");
    l.append("rem I hope that worx fine...mfKestrano");
    return l;
}

void writePathfindingScript(const std::string& path, const std::vector<std::string>& soldierPoints,
                            const std::vector<std::string>& objectPoints, bool ships, bool landingCraft)
{
    platform::writeLines(path, pathfindingScript(soldierPoints, objectPoints, ships, landingCraft));
}

}  // namespace tarvelon::generate
