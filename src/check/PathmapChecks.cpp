// The pathmaps in the level's Pathfinding folder: whether the game can load them for
// this world, and whether the places bots start from or head for lie on pixels the
// pathmaps block, which is what a stale pathmap (or one made for another level) shows.
#include "check/Checker.h"
#include "level/ControlPoints.h"
#include "level/GameModeFolder.h"
#include "level/SpawnPositions.h"
#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "picture/Pathmap.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace tarvelon::check::detail {

namespace {

// A level-0 pathmap of a 16384 m world is 32 MB; more is no pathmap.
constexpr std::uint64_t pathmapLimit = std::uint64_t(64) << 20;
// Pyramid levels the game writes: 0 to 2, and 2 to 5 for boats and landing craft.
constexpr int highestLevel = 5;

std::string at(double x, double z)
{
    return lines::formatFloat(x) + "/" + lines::formatFloat(z);
}

}  // namespace

void Checker::checkPathmapFiles()
{
    if (m_maps.empty())
        return;
    // The finest level of each search map that could be read and fits the world is
    // decoded, the others only checked; a file is read once, however many maps carry its
    // name.
    struct Read {
        bool fine = false;
        std::shared_ptr<const picture::Pathmap> decoded;
    };
    std::map<std::string, Read> read;
    std::vector<std::shared_ptr<const picture::Pathmap>> level0(m_maps.size());
    std::vector<std::string> level0File(m_maps.size());
    for (std::size_t i = 0; i < m_maps.size(); ++i) {
        for (int level = 0; level <= highestLevel; ++level) {
            const std::string file = m_level.spelled(picture::pathmapFile(m_maps[i].name, level));
            if (file.empty())
                continue;
            const bool wanted = !level0[i];
            auto [known, added] = read.emplace(file, Read{});
            if (added || (wanted && known->second.fine && !known->second.decoded)) {
                try {
                    auto map = std::make_shared<picture::Pathmap>(
                        picture::readPathmap(*m_level.read(file, pathmapLimit), file, wanted));
                    if (m_report.worldSize)
                        picture::checkFitsWorld(*map, *m_report.worldSize, file);
                    known->second.fine = true;
                    if (wanted)
                        known->second.decoded = std::move(map);
                } catch (const StepError& e) {
                    if (added)
                        add(Severity::Error, file, 0,
                            std::string(e.what())
                                + " The game cannot use it: run the game with ai.createallmaps again and import the "
                                  "new pathmaps");
                }
            }
            if (wanted && known->second.decoded) {
                level0[i] = known->second.decoded;
                level0File[i] = file;
            }
        }
    }

    const std::string stale
        = "move it onto open ground, or run the game with ai.createallmaps again if the pathmaps are stale";
    // Soldiers take control points, gather at area centres and start from the soldier
    // spawns: the infantry's map serves them all.
    std::optional<std::size_t> infantry;
    if (const auto it = m_searchTypeMaps.find("Infantry"); it != m_searchTypeMaps.end())
        infantry = it->second;
    for (std::size_t i = 0; !infantry && i < m_maps.size(); ++i)
        if (lines::startsWithIgnoringCase(m_maps[i].name, "Infantry"))
            infantry = i;
    // A vehicle is served by the map of its kind, which a position does not say: it is
    // stuck only where every vehicle map blocks it (a boat's spawn is in the tank map's
    // list too, and blocked there).
    std::vector<std::size_t> vehicleMaps;
    std::string vehicleMapNames;
    for (std::size_t i = 0; i < m_maps.size(); ++i)
        if (i != infantry && level0[i]) {
            vehicleMaps.push_back(i);
            vehicleMapNames += (vehicleMapNames.empty() ? "" : ", ") + m_maps[i].name;
        }
    const auto blockedForVehicles = [&](double x, double z) {
        return !vehicleMaps.empty() && std::all_of(vehicleMaps.begin(), vehicleMaps.end(), [&](std::size_t i) {
                   return level0[i]->blockedAt(x, z);
               });
    };
    const auto onInfantryMap = [&] { return " lies on a blocked pixel of " + mapLabel(*infantry) + " (" + level0File[*infantry] + ")"; };
    const auto onVehicleMaps = [&] { return " lies on blocked pixels of every vehicle map (" + vehicleMapNames + ")"; };
    std::set<std::pair<double, double>> reported;

    // ai.setMapSpawnPoints, a finding per line for all the points it lists.
    for (std::size_t i = 0; i < m_maps.size(); ++i) {
        const bool soldiers = i == infantry;
        if (soldiers ? !level0[i] : vehicleMaps.empty())
            continue;
        std::map<int, std::vector<std::pair<Place, std::pair<double, double>>>> byLine;
        for (const auto& spawn : m_maps[i].spawnPoints)
            byLine[spawn.first.line].push_back(spawn);
        for (const auto& [line, spawns] : byLine) {
            std::vector<std::string> blocked;
            for (const auto& [place, point] : spawns)
                if (soldiers ? level0[i]->blockedAt(point.first, point.second)
                             : blockedForVehicles(point.first, point.second)) {
                    blocked.push_back(at(point.first, point.second));
                    reported.insert(point);
                }
            if (blocked.empty())
                continue;
            std::string list;
            for (std::size_t k = 0; k < blocked.size() && k < 5; ++k)
                list += (k ? ", " : "") + blocked[k];
            if (blocked.size() > 5)
                list += ", ...";
            add(Severity::Warning, spawns.front().first,
                lines::formatInt(std::int64_t(blocked.size())) + " of " + lines::formatInt(std::int64_t(spawns.size()))
                    + " spawn points of " + mapLabel(i)
                    + (soldiers ? " lie on blocked pixels of its pathmap (" + level0File[i] + ")"
                                : " lie on blocked pixels of every vehicle map (" + vehicleMapNames + ")")
                    + ": " + list + "; bots start nowhere from them; " + stale);
        }
    }

    // Order positions: the map of their search type.
    for (const auto& [use, point] : m_orderPositions) {
        const auto it = m_searchTypeMaps.find(use.name);
        if (it == m_searchTypeMaps.end() || !level0[it->second] || !level0[it->second]->blockedAt(point.first, point.second))
            continue;
        add(Severity::Warning, use.at,
            "order position for " + inQuotes(use.name) + " at " + at(point.first, point.second)
                + " lies on a blocked pixel of " + mapLabel(it->second) + " (" + level0File[it->second]
                + "): bots sent there cannot arrive; " + stale);
    }

    if (infantry && level0[*infantry])
        for (const Area& area : m_areas) {
            const double x = (area.minX + area.maxX) / 2, z = (area.minZ + area.maxZ) / 2;
            if (area.hasGeometry && level0[*infantry]->blockedAt(x, z))
                add(Severity::Warning, area.created,
                    "the centre of area " + inQuotes(area.name) + " at " + at(x, z) + onInfantryMap()
                        + ": soldiers cannot gather there; " + stale);
        }

    const std::string folder = gameModeFolder();
    if (folder.empty())
        return;
    if (infantry && level0[*infantry])
        for (const level::LevelControlPoint& p : controlPointsOf(folder).points)
            if (level0[*infantry]->blockedAt(p.x, p.z))
                add(Severity::Warning, p.where.file, int(p.where.line),
                    "control point " + inQuotes(p.templateName) + " at " + at(p.x, p.z) + onInfantryMap()
                        + ": soldiers cannot take it; " + stale);
    const auto spawns = [&](std::string_view script, bool soldiers) {
        const std::string file = m_level.spelled(folder + std::string(script));
        const std::string* bytes = m_level.script(file);
        if (!bytes || (soldiers ? !(infantry && level0[*infantry]) : vehicleMaps.empty()))
            return;
        for (const level::SpawnPosition& s : level::spawnPositionsFrom(file, *bytes).positions) {
            const auto readX = lines::toNumber(s.x);
            const auto readZ = lines::toNumber(s.z);
            if (!readX || !readZ || reported.count({*readX, *readZ}))
                continue;
            const double x = *readX, z = *readZ;
            if (soldiers ? level0[*infantry]->blockedAt(x, z) : blockedForVehicles(x, z))
                add(Severity::Warning, s.where.file, int(s.where.line),
                    std::string(soldiers ? "soldier" : "vehicle") + " spawn at " + at(x, z)
                        + (soldiers ? onInfantryMap() : onVehicleMaps()) + ": " + stale);
        }
    };
    spawns(level::soldierSpawnScript, true);
    spawns(level::objectSpawnScript, false);
}

}  // namespace tarvelon::check::detail
