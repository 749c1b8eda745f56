#pragma once

// The checker's state, shared by the files that hold its parts (areas, search maps,
// strategies); not part of the module's interface.
#include "check/Finding.h"
#include "check/LevelFiles.h"
#include "level/ConsoleScript.h"
#include "level/ControlPoints.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvelon::check::detail {

// A script's command as the level reader gives it; words are compared without regard to
// letter case (level::isWord).
using level::Command;

// Where a line stands, and when it runs: `order` counts the AI's lines in the order
// the game runs them, starting from ai.con.
struct Place {
    std::string file;
    int line = 0;
    long order = 0;
};

// Names that lines create and other lines name (areas, conditions, strategies...).
// Argument words are exact keys to the engine.
class NameTable {
public:
    // The earlier creation of the same name, if any; the first creation stays.
    std::optional<Place> create(const std::string& name, const Place& at);
    const Place* find(const std::string& name) const;
    // A created name equal to name ignoring letter case, or "".
    std::string similar(const std::string& name) const;
    const std::map<std::string, Place>& all() const { return m_names; }

private:
    std::map<std::string, Place> m_names;
};

struct Area {
    std::string name;
    Place created;
    std::optional<Place> block;  // its first setActive line
    bool hasGeometry = false;
    double minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool hasSide = false;
    std::vector<std::pair<std::string, Place>> neighbours;
};

struct SearchMap {
    std::string name;
    Place created;
    bool hasSpawnLine = false;
    bool hasSearchType = false;
    std::vector<std::pair<Place, std::pair<double, double>>> spawnPoints;  // x, z
};

// A position a search map must leave free, with where it is written and what it is.
struct PlacedPosition {
    Place at;
    double x = 0, z = 0;
    std::string what;  // "control point \"CP_Bunker\""
};

struct NamedUse {
    std::string name;
    Place at;
};

class Checker {
public:
    explicit Checker(const LevelFiles& level) : m_level(level) {}
    Report run(const std::string& checked);

private:
    // Whole level
    void findWorldSize();
    void findLevelKind();
    void runAiScripts();
    void runScript(const std::string& relative, std::vector<std::string>& stack);
    void checkEveryScript();
    void checkRunLine(const std::string& file, const Command& command, bool relativePaths);
    void checkPositions(const std::string& file, const std::string& bytes);
    void checkControlPoints();
    void checkPathmaps();
    // The pathmap files themselves, and the positions that lie on their blocked pixels.
    void checkPathmapFiles();
    // The first game-mode folder with control points ("Conquest/"), "" when none.
    std::string gameModeFolder() const;
    level::ControlPoints controlPointsOf(const std::string& folder) const;
    void reportOverlay();
    // Whether a path lies in the folder of a game mode bots never play.
    bool inUnplayedMode(const std::string& relative) const;

    // One AI line, in running order; false when the line is none of that part's.
    bool areaLine(const Place& at, const Command& command);
    bool searchMapLine(const Place& at, const Command& command);
    bool strategyLine(const Place& at, const Command& command);
    void finishAreas();
    void finishSearchMaps();
    void finishStrategies();

    // "map 2 (Car4)"
    std::string mapLabel(std::size_t index) const;
    std::string mapList() const;
    bool insideWorld(double x, double z) const;
    std::string worldRange() const;

    void add(Severity severity, const std::string& file, int line, std::string text);
    void add(Severity severity, const Place& at, std::string text) { add(severity, at.file, at.line, std::move(text)); }

    const LevelFiles& m_level;
    Report m_report;
    long m_order = 0;
    bool m_runLinesExceeded = false;
    std::map<std::string, std::vector<Command>> m_commands;  // parsed once per file
    std::string m_aiScript;                                  // the level's spelling of ai.con, "" when it has none
    std::optional<Place> m_createAllMaps;
    // The bots' own scripts, lower case: what ai.con runs, the pathfinding script and
    // the strategic areas.
    std::set<std::string> m_aiScripts;
    // The game-mode folder whose spawn and control point scripts the bots take
    // ("conquest/"), "" when none holds both spawn scripts.
    std::string m_botsMode;
    // A level without its main scripts is laid over the game's own archive of the level;
    // what it runs without holding it comes from there.
    std::vector<std::string> m_missingMainScripts;
    std::set<std::string> m_leftToGame;           // lower case
    std::vector<std::string> m_leftToGameNamed;  // the first few, as run lines name them

    // Areas
    std::vector<Area> m_areas;
    std::map<std::string, std::size_t> m_areaIndex;  // by exact name
    std::optional<std::size_t> m_activeArea;
    std::vector<NamedUse> m_orderPositionTypes;
    std::vector<std::pair<NamedUse, std::pair<double, double>>> m_orderPositions;  // type, x/z

    // Search maps
    std::vector<SearchMap> m_maps;
    NameTable m_searchTypes;
    std::map<std::string, std::size_t> m_searchTypeMaps;  // type -> map number
    std::optional<std::size_t> m_lastSpawnMap;  // of the last spawn point line

    // Strategies
    NameTable m_conditions, m_prerequisites, m_strategies;
    std::vector<NamedUse> m_conditionUses, m_prerequisiteUses, m_strategyUses;
    bool m_prerequisiteActive = false;
};

// "X/Z" of two numbers.
std::optional<std::pair<double, double>> pointOf(const std::string& text);
std::optional<long> wholeNumberOf(const std::string& text);
std::string inQuotes(const std::string& text);

}  // namespace tarvelon::check::detail
