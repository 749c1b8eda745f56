/*
 * Reads what a level places on its map from a LevelSource and draws it onto an Image. readMarks
 * takes the first game-mode folder that holds both spawn scripts, parses its control point and
 * spawn scripts into world x, z values, then scans AI/StrategicAreas.con for areas and their
 * sides. Every script goes through the same size cap. drawMarks maps world metres into frame
 * pixels with z flipped so larger z is higher up, and put clips each pixel at the picture's edge.
 */
#include "picture/Marks.h"

#include "level/ConsoleScript.h"
#include "level/ControlPoints.h"
#include "level/GameModeFolder.h"
#include "level/SpawnPositions.h"
#include "lines/Text.h"

#include <algorithm>
#include <cmath>

namespace tarvelon::picture {

namespace {

// 32 MiB cap on each script read; a larger file makes LevelSource::read raise StepError.
constexpr std::uint64_t scriptLimit = std::uint64_t(32) << 20;

// A missing file parses as an empty script, so absent control point scripts give no points rather
// than an error.
level::Script scriptOf(const LevelSource& level, const std::string& file)
{
    const auto bytes = level.read(file, scriptLimit);
    return level::parseScript(level.spelled(file), bytes ? std::string_view(*bytes) : std::string_view());
}

// Only x and z are kept, and a spawn whose x or z is not a number is dropped.
void spawnsOf(const LevelSource& level, const std::string& file, std::vector<std::pair<double, double>>& into)
{
    const auto bytes = level.read(file, scriptLimit);
    if (!bytes)
        return;
    for (const level::SpawnPosition& p : level::spawnPositionsFrom(file, *bytes).positions) {
        const auto x = lines::toNumber(p.x);
        const auto z = lines::toNumber(p.z);
        if (x && z)
            into.emplace_back(*x, *z);
    }
}

// Splits "x/z" at the first slash; e.g. "120/340" sets x 120 and z 340. On failure x may already
// be set, but the caller then drops the whole area.
bool point(std::string_view text, double& x, double& z)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return false;
    const auto readX = lines::toNumber(text.substr(0, slash));
    if (!readX)
        return false;
    x = *readX;
    const auto readZ = lines::toNumber(text.substr(slash + 1));
    if (!readZ)
        return false;
    z = *readZ;
    return true;
}

// Colours are packed 0xRRGGBBAA. Their alpha is ignored and every written pixel becomes opaque.
// Pixels outside the frame are skipped, so marks near an edge are clipped.
void put(Image& picture, int x, int y, std::uint32_t colour)
{
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height)
        return;
    std::uint8_t* p = picture.at(x, y);
    p[0] = std::uint8_t(colour >> 24), p[1] = std::uint8_t(colour >> 16), p[2] = std::uint8_t(colour >> 8);
    p[3] = 255;
}

}  // namespace

// Any side other than 1 or 2, including 0, takes the neutral colour.
std::uint32_t sideColour(int side)
{
    switch (side) {
    case 1: return rgba(220, 40, 40);
    case 2: return rgba(40, 90, 230);
    default: return rgba(255, 255, 255);
    }
}

Marks readMarks(const LevelSource& level)
{
    Marks marks;
    // The order of gameModeFolders decides which folder wins when several hold both spawn scripts.
    for (const std::string_view mode : level::gameModeFolders) {
        const std::string folder = std::string(mode) + "/";
        if (level.contains(folder + std::string(level::soldierSpawnScript))
            && level.contains(folder + std::string(level::objectSpawnScript))) {
            // The source's own spelling is taken, so the folder keeps its letter case in the later
            // file names.
            marks.gameModeFolder = level.spelled(folder + std::string(level::soldierSpawnScript));
            marks.gameModeFolder = lines::folderPart(marks.gameModeFolder);
            break;
        }
    }
    if (!marks.gameModeFolder.empty()) {
        const std::string& folder = marks.gameModeFolder;
        const level::ControlPoints points
            = level::controlPointsFrom(scriptOf(level, folder + std::string(level::controlPointScript)),
                                       scriptOf(level, folder + std::string(level::controlPointTemplateScript)));
        for (const level::LevelControlPoint& p : points.points)
            marks.controlPoints.push_back({p.templateName, p.x, p.z, p.team});
        spawnsOf(level, folder + std::string(level::soldierSpawnScript), marks.soldierSpawns);
        spawnsOf(level, folder + std::string(level::objectSpawnScript), marks.vehicleSpawns);
    }

    const auto areas = level.read("AI/StrategicAreas.con", scriptLimit);
    if (!areas)
        return marks;
    // Index of the area named by the last setActive, or SIZE_MAX when none matched, in which case
    // setSide is ignored.
    std::size_t active = SIZE_MAX;
    level::forEachCommand(*areas, [&](const level::CommandView& c) {
        const std::vector<std::string> args = level::splitArguments(c.argumentText);
        // create takes a name, a corner and a centre, each written "x/z"; the other corner is the
        // first mirrored through the centre. E.g. corner 100/200 and centre 150/260 give a maximum
        // of 200/320.
        if (level::isWord(c.word, "aiStrategicArea.create") && args.size() >= 3) {
            Marks::Area area;
            double centreX = 0, centreZ = 0;
            if (!point(args[1], area.minX, area.minZ) || !point(args[2], centreX, centreZ))
                return;
            area.name = args[0];
            area.maxX = 2 * centreX - area.minX;
            area.maxZ = 2 * centreZ - area.minZ;
            marks.areas.push_back(area);
        } else if (level::isWord(c.word, "aiStrategicArea.setActive") && !args.empty()) {
            // When names repeat, the last area with that name becomes active; an unknown name
            // clears the selection.
            active = SIZE_MAX;
            for (std::size_t i = 0; i < marks.areas.size(); ++i)
                if (marks.areas[i].name == args[0])
                    active = i;
        } else if (level::isWord(c.word, "aiStrategicArea.setSide") && !args.empty() && active < marks.areas.size()) {
            const auto side = lines::toNumber(args[0]);
            // A side other than 0, 1 or 2 leaves the area's side unchanged.
            if (side && (*side == 0 || *side == 1 || *side == 2))
                marks.areas[active].side = int(*side);
        }
    });
    return marks;
}

void drawMarks(Image& picture, const Marks& marks, MarkSwitches switches, double worldSize)
{
    // A world size of zero or below gives no scale, so nothing is drawn.
    if (worldSize <= 0)
        return;
    // Metres per picture pixel. E.g. with worldSize 2048 and scale 4, x 100 lands in column 25,
    // and z 100 lands in row floor(1948 / 4) = 487.
    const double scale = worldSize / frameSize;
    const auto px = [&](double x) { return int(std::floor(x / scale)); };
    const auto py = [&](double z) { return int(std::floor((worldSize - z) / scale)); };
    if (switches.areas)
        for (const Marks::Area& a : marks.areas) {
            // min and max keep outlines right whichever corner came first; because rows are
            // flipped, the larger z gives the top row.
            const int left = px(std::min(a.minX, a.maxX)), right = px(std::max(a.minX, a.maxX));
            const int top = py(std::max(a.minZ, a.maxZ)), bottom = py(std::min(a.minZ, a.maxZ));
            // Areas with no side set are outlined in their own colour.
            const std::uint32_t colour = a.side < 0 ? rgba(255, 220, 0) : sideColour(a.side);
            for (int x = left; x <= right; ++x)
                put(picture, x, top, colour), put(picture, x, bottom, colour);
            for (int y = top; y <= bottom; ++y)
                put(picture, left, y, colour), put(picture, right, y, colour);
        }
    if (switches.spawns) {
        // Vehicle spawns are 3 x 3 squares centred on the spawn; soldier spawns below are 2 x 2
        // squares that grow right and down from it.
        for (const auto& [x, z] : marks.vehicleSpawns)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    put(picture, px(x) + dx, py(z) + dy, rgba(255, 140, 0));
        for (const auto& [x, z] : marks.soldierSpawns)
            for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}})
                put(picture, px(x) + dx, py(z) + dy, rgba(255, 230, 0));
    }
    // A disc of radius 5 pixels: cells whose squared distance is above 12 form a black ring, and
    // the inner cells take the team colour. Control points are drawn last, so they lie over spawns
    // and areas.
    if (switches.controlPoints)
        for (const Marks::ControlPoint& p : marks.controlPoints)
            for (int dy = -5; dy <= 5; ++dy)
                for (int dx = -5; dx <= 5; ++dx) {
                    const int d = dx * dx + dy * dy;
                    if (d <= 25)
                        put(picture, px(p.x) + dx, py(p.z) + dy, d > 12 ? rgba(0, 0, 0) : sideColour(p.team));
                }
}

}  // namespace tarvelon::picture
