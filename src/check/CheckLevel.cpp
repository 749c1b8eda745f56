/*
 * Checks a level's scripts and gathers findings into a Report. run calls the steps in a fixed
 * order. World size and level kind come first, so positions have bounds and overlays are known.
 * Next ai.con and the scripts it runs are walked in run order, numbering each line, and the area,
 * search map and strategy findings are finished. Then every script is checked on its own, followed
 * by control points against areas and the pathmap files. The overlay note comes last because it
 * needs the scripts that checkEveryScript left to the game.
 */
#include "check/CheckLevel.h"

#include "check/Checker.h"
#include "check/EngineWords.h"
#include "level/ControlPoints.h"
#include "level/GameModeFolder.h"
#include "level/SpawnPositions.h"
#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace tarvelon::check {

namespace detail {

namespace {

// Run lines nested deeper than this are not followed, and nothing is reported for them.
constexpr std::size_t maxRunDepth = 32;
// Run lines can make a few small scripts run each other millions of times; real AI
// scripts run a few thousand lines.
constexpr long maxRunLines = 200000;

// Turns backslashes into forward slashes, so "AI\x.con" and "AI/x.con" compare alike.
std::string withSlashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

// The script a run or include line names, relative to the level folder; nullopt for
// names Tarvelon cannot follow (variables, paths out of the level).
std::optional<std::string> runTarget(const std::string& argument)
{
    // Variables (v_ names, $), parent steps (..) and drive-like colons give nullopt. Leading
    // slashes are dropped, and a file name without a dot gets ".con", so "\AI\StrategicAreas"
    // becomes "AI/StrategicAreas.con".
    if (argument.empty() || lines::startsWithIgnoringCase(argument, "v_") || argument.find('$') != std::string::npos
        || argument.find("..") != std::string::npos || argument.find(':') != std::string::npos)
        return std::nullopt;
    std::string path = withSlashes(argument);
    while (!path.empty() && path.front() == '/')
        path.erase(0, 1);
    if (lines::fileName(path).find('.') == std::string::npos)
        path += ".con";
    return path;
}

// Both run and include lines start another script, so the walk and the run-line check treat them
// the same.
bool isRunWord(std::string_view word)
{
    return level::isWord(word, "run") || level::isWord(word, "include");
}

// Game modes whose scripts real levels ship although bots never play them.
constexpr std::array<std::string_view, 3> unplayedModes = {"Ctf", "TDM", "ObjectiveMode"};

// The scripts every complete level holds; an overlay holds only what it changes.
constexpr std::array<std::string_view, 2> mainScripts = {"init.con", "Init/Terrain.con"};

// Overlays run many scripts of the game's archive: the note names a few.
constexpr std::size_t namedLeftToGame = 3;

}  // namespace

// Splits at the first slash into X and Z. Text without a slash, or with a half that toNumber
// rejects, gives nullopt.
std::optional<std::pair<double, double>> pointOf(const std::string& text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::nullopt;
    const auto x = lines::toNumber(text.substr(0, slash));
    const auto z = lines::toNumber(text.substr(slash + 1));
    if (!x || !z)
        return std::nullopt;
    return std::make_pair(*x, *z);
}

// from_chars has to consume the whole text. "12a", an empty string, a leading space or a plus sign
// fail, and a value too large for long fails with an error code.
std::optional<long> wholeNumberOf(const std::string& text)
{
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A 45-character text keeps its first 40 characters plus "..." before it is quoted.
std::string inQuotes(const std::string& text)
{
    // A finding stays one line: long words (point lists) are cut.
    constexpr std::size_t longest = 40;
    return lines::quoted(text.size() > longest ? text.substr(0, longest) + "..." : text);
}

// Returns nothing when the name is new. For a duplicate it returns the earlier place, which stays
// in the table.
std::optional<Place> NameTable::create(const std::string& name, const Place& at)
{
    const auto [it, added] = m_names.emplace(name, at);
    if (added)
        return std::nullopt;
    return it->second;
}

const Place* NameTable::find(const std::string& name) const
{
    const auto it = m_names.find(name);
    return it == m_names.end() ? nullptr : &it->second;
}

// Returns the first name in map order that equals the given one ignoring case; an exact match
// counts too. Gives an empty string when none does.
std::string NameTable::similar(const std::string& name) const
{
    for (const auto& [known, place] : m_names)
        if (lines::equalsIgnoringCase(known, name))
            return known;
    return {};
}

void Checker::add(Severity severity, const std::string& file, int line, std::string text)
{
    m_report.findings.push_back(Finding{severity, file, line, std::move(text)});
}

// With no known world size every point counts as inside. Otherwise both coordinates must lie
// within 0..size, ends included.
bool Checker::insideWorld(double x, double z) const
{
    if (!m_report.worldSize)
        return true;
    const double size = *m_report.worldSize;
    return x >= 0 && z >= 0 && x <= size && z <= size;
}

// Called only after insideWorld has failed, which needs a world size, so the 0 fallback does not
// show up in those findings.
std::string Checker::worldRange() const
{
    return "0 to " + lines::formatInt(m_report.worldSize.value_or(0));
}

// Files the level skipped as too large get a note first. The steps then run in order, because each
// reads state the earlier ones set: world size, bots' mode, missing main scripts, AI script names
// and the scripts left to the game.
Report Checker::run(const std::string& checked)
{
    m_report.checked = checked;
    for (const std::string& skipped : m_level.skipped())
        add(Severity::Note, skipped, 0, "too large for a script: not checked");
    findWorldSize();
    findLevelKind();
    runAiScripts();
    checkEveryScript();
    checkControlPoints();
    checkPathmaps();
    checkPathmapFiles();
    reportOverlay();
    // The report is moved out, so a Checker serves one run.
    return std::move(m_report);
}

void Checker::findLevelKind()
{
    // The bots' mode is the first folder in gameModeFolders that holds both spawn scripts. It is
    // stored lowered with a trailing slash, ready for prefix tests.
    for (const std::string_view mode : level::gameModeFolders) {
        const std::string folder = std::string(mode) + "/";
        if (m_level.script(folder + std::string(level::soldierSpawnScript))
            && m_level.script(folder + std::string(level::objectSpawnScript))) {
            m_botsMode = lines::lowerAscii(folder);
            break;
        }
    }
    // Each missing main script is recorded. A non-empty list marks the level as an overlay for
    // checkRunLine and reportOverlay.
    for (const std::string_view main : mainScripts)
        if (!m_level.script(main))
            m_missingMainScripts.emplace_back(main);
    // These two always count as AI scripts for run-line grading, even when ai.con never runs them.
    for (const char* script : {"AIPathFinding.con", "AI/StrategicAreas.con"})
        m_aiScripts.insert(lines::lowerAscii(script));
}

// Tells whether a path lies in a game mode folder whose scripts bots never play. The bots' own
// mode folder is excluded, even when it is one of those modes.
bool Checker::inUnplayedMode(const std::string& relative) const
{
    const std::string path = withSlashes(relative);
    // A level whose only spawn scripts lie in such a folder gives the bots those.
    if (!m_botsMode.empty() && lines::startsWithIgnoringCase(path, m_botsMode))
        return false;
    return std::any_of(unplayedModes.begin(), unplayedModes.end(), [&](std::string_view mode) {
        return lines::startsWithIgnoringCase(path, std::string(mode) + "/");
    });
}

void Checker::reportOverlay()
{
    if (m_missingMainScripts.empty())
        return;
    // Joins the missing scripts, for example "no init.con and no Init/Terrain.con".
    std::string text = "no " + m_missingMainScripts[0];
    for (std::size_t i = 1; i < m_missingMainScripts.size(); ++i)
        text += " and no " + m_missingMainScripts[i];
    text += ": an overlay, which the game lays over its own archive of the level (an addon, or a mod's changed files)";
    // Gives the count of all distinct scripts left to the game, but names at most namedLeftToGame
    // of them and ends with "..." when there are more.
    if (!m_leftToGame.empty()) {
        text += "; scripts its lines run but it does not hold, left to that archive and not checked: "
            + lines::formatInt(std::int64_t(m_leftToGame.size())) + " (";
        for (std::size_t i = 0; i < m_leftToGameNamed.size(); ++i)
            text += (i ? ", " : "") + m_leftToGameNamed[i];
        text += m_leftToGame.size() > m_leftToGameNamed.size() ? ", ...)" : ")";
    }
    add(Severity::Note, "", 0, text);
}

// A worldsize line in the terrain script sets the size; among valid lines the last wins, and only
// 1..1048576 (1 << 20) is accepted. ai.con's setWorldMapSize supplies the size only when the
// terrain gave none, and a different value there is warned about.
void Checker::findWorldSize()
{
    std::optional<Place> terrainAt;
    const std::string terrain = m_level.spelled("Init/Terrain.con");
    if (const std::string* bytes = m_level.script("Init/Terrain.con")) {
        for (const Command& c : level::parseScript(terrain, *bytes).commands) {
            if ((level::isWord(c.word, "geometrytemplate.worldsize") || level::isWord(c.word, "console.worldsize"))
                && !c.arguments.empty())
                if (const auto size = wholeNumberOf(c.arguments[0]); size && *size > 0 && *size <= 1 << 20) {
                    m_report.worldSize = int(*size);
                    terrainAt = Place{terrain, int(c.where.line), 0};
                }
        }
    }
    if (terrainAt)
        add(Severity::Note, *terrainAt, "world size " + lines::formatInt(*m_report.worldSize));

    m_aiScript = m_level.spelled("ai.con");
    const std::string* ai = m_level.script("ai.con");
    // Without ai.con nothing is walked. A missing world size is noted here, because the note at
    // the end is never reached.
    if (!ai) {
        add(Severity::Note, "", 0,
            "no ai.con: the level has no bot scripts yet; Tarvelon's \"Start\" writes them into an addon");
        if (!terrainAt)
            add(Severity::Note, "", 0, "no world size found: positions are not checked against the world");
        return;
    }
    for (const Command& c : level::parseScript(m_aiScript, *ai).commands) {
        if (!level::isWord(c.word, "aisettings.setworldmapsize"))
            continue;
        const auto size = c.arguments.empty() ? std::nullopt : wholeNumberOf(c.arguments[0]);
        if (!size || *size <= 0 || *size > 1 << 20) {
            add(Severity::Error, m_aiScript, int(c.where.line),
                "the AI's world size is no whole number: write aiSettings.setWorldMapSize SIZE SIZE");
        } else if (!m_report.worldSize) {
            m_report.worldSize = int(*size);
            add(Severity::Note, m_aiScript, int(c.where.line), "world size " + lines::formatInt(*size));
        } else if (*size != *m_report.worldSize) {
            const std::string real = lines::formatInt(*m_report.worldSize);
            add(Severity::Warning, m_aiScript, int(c.where.line),
                "the AI's world is " + lines::formatInt(*size) + " but the terrain is " + real
                    + ": write aiSettings.setWorldMapSize " + real + " " + real);
        }
    }
    if (!m_report.worldSize)
        add(Severity::Note, m_aiScript, 0, "no world size found: positions are not checked against the world");
}

// The finishing steps run only after the whole run tree, because they compare lines across every
// script it reached.
void Checker::runAiScripts()
{
    if (m_aiScript.empty())
        return;
    std::vector<std::string> stack;
    runScript(m_aiScript, stack);
    finishAreas();
    finishSearchMaps();
    finishStrategies();
}

// A script is skipped when the level lacks it, the nesting is already maxRunDepth deep, or it is
// already on the stack (compared lowered), which stops loops. Sibling run lines can still run a
// script again, and its lines then get new order numbers. Parsed commands are cached per spelled
// name.
void Checker::runScript(const std::string& relative, std::vector<std::string>& stack)
{
    const std::string* bytes = m_level.script(relative);
    if (!bytes || stack.size() >= maxRunDepth
        || std::find(stack.begin(), stack.end(), lines::lowerAscii(relative)) != stack.end())
        return;
    stack.push_back(lines::lowerAscii(relative));
    const std::string file = m_level.spelled(relative);
    m_aiScripts.insert(lines::lowerAscii(file));
    auto parsed = m_commands.find(file);
    if (parsed == m_commands.end())
        parsed = m_commands.emplace(file, level::parseScript(file, *bytes).commands).first;
    for (const Command& c : parsed->second) {
        // Once the limit is hit the note is added only once, and every later call breaks at its
        // first line.
        if (m_order >= maxRunLines) {
            if (!m_runLinesExceeded)
                add(Severity::Note, file, int(c.where.line),
                    "the scripts run more than " + lines::formatInt(maxRunLines)
                        + " lines through run lines: the rest is not checked");
            m_runLinesExceeded = true;
            break;
        }
        // The pre-increment numbers every walked line from 1 upward across all scripts.
        // finishAreas compares these numbers.
        const Place at{file, int(c.where.line), ++m_order};
        // Run lines with unreadable or absent targets are only skipped here; checkRunLine reports
        // them.
        if (isRunWord(c.word)) {
            if (!c.arguments.empty())
                if (const auto target = runTarget(c.arguments[0]); target && m_level.script(*target))
                    runScript(*target, stack);
            continue;
        }
        if (level::isWord(c.word, "ai.createallmaps"))
            m_createAllMaps = at;
        // || stops at the first handler that takes the line.
        areaLine(at, c) || searchMapLine(at, c) || strategyLine(at, c);
    }
    stack.pop_back();
}

// Checks each script on its own, whether or not a run line reaches it. relativePaths follows the
// last console.useRelativePaths line so far: "0" turns it off, any other value on.
void Checker::checkEveryScript()
{
    for (const std::string& file : m_level.scripts()) {
        // Nothing there reaches the bots.
        if (inUnplayedMode(file))
            continue;
        const std::string& bytes = *m_level.script(file);
        const level::Script script = level::parseScript(file, bytes);
        bool relativePaths = true;
        for (const Command& c : script.commands) {
            if (level::isWord(c.word, "console.userelativepaths") && !c.arguments.empty())
                relativePaths = c.arguments[0] != "0";
            else if (isRunWord(c.word))
                checkRunLine(file, c, relativePaths);
            else if (!isKnownCommandWord(lines::lowerAscii(c.word)))
                add(Severity::Note, file, int(c.where.line),
                    "Tarvelon knows no command " + inQuotes(c.word)
                        + ": check its spelling; the game skips commands it does not know");
        }
        for (const level::SkippedLine& s : script.skipped)
            add(Severity::Warning, file, int(s.where.line), s.reason + ": check where the comment should end");
        checkPositions(file, bytes);
    }
}

// Grades a run line whose target the level lacks. From an AI script or the bots' mode folder it is
// an error; elsewhere it is a warning. In an overlay, non-AI targets are only collected for
// reportOverlay.
void Checker::checkRunLine(const std::string& file, const Command& command, bool relativePaths)
{
    if (command.arguments.empty()) {
        add(Severity::Warning, file, int(command.where.line),
            command.word + " names no script: name one or remove the line");
        return;
    }
    // With relative paths off, names start at the game's folder, outside the level.
    if (!relativePaths)
        return;
    const auto target = runTarget(command.arguments[0]);
    // The target is looked up from the level root and then from the file's own folder, so "x.con"
    // run from "AI/ai.con" also finds "AI/x.con".
    if (!target || m_level.contains(*target) || m_level.contains(lines::folderPart(file) + *target))
        return;
    // Graded by what the missing script does to the bots.
    if (inUnplayedMode(*target))
        return;
    // The addon brings ai.con; the note on its absence says so once.
    if (m_aiScript.empty() && lines::equalsIgnoringCase(*target, "ai.con"))
        return;
    const bool aiScript = m_aiScripts.count(lines::lowerAscii(file)) > 0;
    if (!aiScript && !m_missingMainScripts.empty()) {
        // Targets are deduplicated lowered; only the first namedLeftToGame spellings are kept for
        // the note.
        if (m_leftToGame.insert(lines::lowerAscii(*target)).second && m_leftToGameNamed.size() < namedLeftToGame)
            m_leftToGameNamed.push_back(*target);
        return;
    }
    const bool botsMode = !m_botsMode.empty()
        && (lines::startsWithIgnoringCase(*target, m_botsMode) || lines::startsWithIgnoringCase(file, m_botsMode));
    const std::string missing
        = command.word + " " + command.arguments[0] + " names a script the level does not have (" + *target + ")";
    if (aiScript || botsMode)
        add(Severity::Error, file, int(command.where.line), missing + ": add the file or fix the name");
    else
        add(Severity::Warning, file, int(command.where.line),
            missing + ": the game skips the line; the bots do not need it, but add the file or fix the name");
}

void Checker::checkPositions(const std::string& file, const std::string& bytes)
{
    // Each left-out position line gets a warning with the text after "object.absoluteposition".
    // The offset 23 is that word's length, and it applies to the original text because lowering
    // keeps its length.
    for (const level::SkippedLine& line : level::spawnPositionsFrom(file, bytes).leftOut) {
        // Values given through variables are the engine's to fill in.
        if (lines::lowerAscii(line.text).find("v_") != std::string::npos)
            continue;
        std::string position = line.text;
        const std::size_t word = lines::lowerAscii(position).find("object.absoluteposition");
        position = word == std::string::npos ? std::string() : position.substr(word + 23);
        position = std::string(lines::trimmed(position));
        add(Severity::Warning, file, int(line.where.line),
            position.empty() ? std::string("position line without a position: write X/Y/Z or remove the line")
                             : "position " + inQuotes(position)
                    + " holds no X/Y/Z numbers: the object lands nowhere meant and gives no spawn point; write X/Y/Z");
    }
}

// The first mode folder holding the control point script is used. It can differ from the bots'
// mode.
std::string Checker::gameModeFolder() const
{
    for (const std::string_view mode : level::gameModeFolders)
        if (m_level.script(std::string(mode) + "/" + std::string(level::controlPointScript)))
            return std::string(mode) + "/";
    return {};
}

level::ControlPoints Checker::controlPointsOf(const std::string& folder) const
{
    const auto parsed = [&](std::string_view name) {
        const std::string file = m_level.spelled(folder + std::string(name));
        const std::string* bytes = m_level.script(file);
        // A script the level lacks parses as empty text, so it contributes no points.
        return level::parseScript(file, bytes ? std::string_view(*bytes) : std::string_view());
    };
    return level::controlPointsFrom(parsed(level::controlPointScript), parsed(level::controlPointTemplateScript));
}

// A control point counts as covered when it lies inside any parsed area's box, ends included. For
// example, X 150 is covered by X 100..200. Points that cannot change team only get a note.
void Checker::checkControlPoints()
{
    const std::string folder = gameModeFolder();
    if (folder.empty() || m_areas.empty())
        return;
    const level::ControlPoints points = controlPointsOf(folder);
    for (const level::LevelControlPoint& point : points.points) {
        const bool covered = std::any_of(m_areas.begin(), m_areas.end(), [&](const Area& a) {
            return a.hasGeometry && point.x >= a.minX && point.x <= a.maxX && point.z >= a.minZ && point.z <= a.maxZ;
        });
        if (covered)
            continue;
        const std::string where
            = inQuotes(point.templateName) + " at " + lines::formatFloat(point.x) + "/" + lines::formatFloat(point.z);
        if (point.unableToChangeTeam)
            add(Severity::Note, point.where.file, int(point.where.line),
                "control point " + where + " lies in no strategic area; no side can take it, so that may be meant");
        else
            add(Severity::Warning, point.where.file, int(point.where.line),
                "control point " + where + " lies in no strategic area: bots do not go for it; draw an area around it");
    }
}

void Checker::checkPathmaps()
{
    if (m_maps.empty())
        return;
    std::vector<std::string> pathmaps;
    // Pathmaps are .raw files directly in Pathfinding/, matched ignoring case; only their file
    // names are kept.
    for (const std::string& file : m_level.files()) {
        const std::string folder = lines::folderPart(file);
        if (lines::equalsIgnoringCase(folder, "Pathfinding/") && lines::endsWithIgnoringCase(file, ".raw"))
            pathmaps.push_back(lines::fileName(file));
    }
    // With no pathmaps but an ai.createallmaps line, one note replaces all per-map findings. While
    // that line exists, maps without files get no error either.
    if (pathmaps.empty() && m_createAllMaps) {
        add(Severity::Note, *m_createAllMaps,
            "no pathmaps yet: the game creates them when it runs this line; then import them (\"Copy the generated "
            "pathmaps into my addon\")");
        return;
    }
    for (const SearchMap& map : m_maps) {
        // Counts the pathmap files whose names start with the map's name, ignoring case.
        const auto count = std::count_if(pathmaps.begin(), pathmaps.end(), [&](const std::string& name) {
            return lines::startsWithIgnoringCase(name, map.name);
        });
        if (count > 0)
            add(Severity::Note, map.created,
                "search map " + inQuotes(map.name) + ": " + lines::formatInt(count) + " pathmap files in Pathfinding");
        else if (!m_createAllMaps)
            add(Severity::Error, map.created,
                "no pathmap files for search map " + inQuotes(map.name)
                    + " in Pathfinding: run the game with ai.createallmaps in ai.con and import the pathmaps");
    }
}

// Gives, for example, "map 2 (Name)".
std::string Checker::mapLabel(std::size_t index) const
{
    return "map " + lines::formatInt(std::int64_t(index)) + " (" + m_maps[index].name + ")";
}

// Gives, for example, "0 A, 1 B".
std::string Checker::mapList() const
{
    std::string list;
    for (std::size_t i = 0; i < m_maps.size(); ++i)
        list += (i ? ", " : "") + lines::formatInt(std::int64_t(i)) + " " + m_maps[i].name;
    return list;
}

}  // namespace detail

Report checkLevel(const LevelFiles& level, const std::string& checked)
{
    return detail::Checker(level).run(checked);
}

// A folder or an .rfa path is checked and labelled as given. Any other path is taken as a file of
// the level, and the report is labelled with its parent folder, or "." when it has none. The level
// itself is always opened from the path as given.
Report checkPath(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string checked = path;
    if (!fs::is_directory(fs::path(path), ec) && !lines::endsWithIgnoringCase(path, ".rfa")) {
        // A file of the level: its folder is the level.
        checked = fs::path(path).parent_path().string();
        if (checked.empty())
            checked = ".";
    }
    return checkLevel(LevelFiles::from(picture::LevelSource::open(path)), checked);
}

}  // namespace tarvelon::check
