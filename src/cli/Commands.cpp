#include "cli/Commands.h"

#include "areas/LevelContent.h"
#include "check/CheckLevel.h"
#include "check/ReportFormat.h"
#include "cli/AreasFile.h"
#include "cli/ProposedAreas.h"
#include "intake/InspectMap.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "packing/NetworkMerge.h"
#include "packing/Wait.h"
#include "picture/LevelPicture.h"
#include "picture/LevelSource.h"
#include "picture/Marks.h"
#include "picture/Overlays.h"
#include "picture/Png.h"
#include "platform/BatchFile.h"
#include "platform/ChildOutput.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "platform/ProgramLock.h"
#include "project/ProgramFolders.h"
#include "project/ProgramLayout.h"
#include "session/Session.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>

namespace tarvelon::cli {

namespace {

namespace fs = std::filesystem;

constexpr char separator = char(fs::path::preferred_separator);

// A path as a file dialog returns it: absolute, in the host's spelling.
std::string dialogPath(const std::string& typed)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(typed), ec);
    return ec ? typed : absolute.lexically_normal().string();
}

std::string folderPath(const std::string& typed)
{
    std::string folder = dialogPath(typed);
    if (folder.empty() || (folder.back() != '/' && folder.back() != separator))
        folder += separator;
    return folder;
}

project::MapProject projectIn(const project::ProgramFolders& folders)
{
    project::MapProject project;
    project.programFolder = folders.programFolder;
    project.templatesFolder = folders.templatesFolder;
    return project;
}

void requireFile(const std::string& path, const std::string& what)
{
    if (!platform::fileExists(path))
        throw UsageError(what + " is not a file: " + path);
}

void requireFolder(const std::string& path, const std::string& what)
{
    if (!platform::folderExists(path))
        throw UsageError(what + " is not a folder: " + path);
}

// The one wait of the command line: blocks until the batch's process ends (or the
// time limit passes), then tests the result once.
packing::WaitStatus waitInSystem(packing::ArchiveWait& wait)
{
    return packing::waitBlocking(wait);
}

void requireDone(const packing::WaitStatus& status)
{
    if (status.state != packing::WaitStatus::State::Done)
        throw StepError(status.message);
}

// Picking the map; the window's user waits for the unpacking window to close. A batch
// echoes its lines to standard error, so standard output carries only the results.
void pickMap(session::Session& run, const std::string& map, bool archive)
{
    const auto kind = archive ? intake::SourceKind::Archive : intake::SourceKind::Unpacked;
    {
        const platform::ChildOutputToErrors toErrors;
        run.chooseMap(kind, map);
    }
    if (archive)
        run.waitForUnpacking();
}

void line(std::ostream& out, const std::string& key, const std::string& value)
{
    out << key << ": " << value << std::endl;
}

// The window's start-up restores the remembered game folder; a "memory.tvl" that cannot
// be read is reported there and the user works on, as here.
void startUp(session::Session& run, std::ostream& err)
{
    try {
        run.restoreGameFolder();
    } catch (const StepError& e) {
        err << e.what() << std::endl;
    }
}

// The lines of the level's scripts that could not be taken, on standard error.
void reportLeftOut(const areas::LevelContent& level, std::ostream& err)
{
    for (const level::SkippedLine& line : level.leftOut)
        err << platform::hostPath(line.where.file) << ":" << line.where.line << ": " << line.reason << ": " << line.text
            << std::endl;
}

struct AddonInputs {
    std::string map;
    bool archive = false;
    std::vector<AreaEntry> areaList;
    bool proposedAreas = false;              // --areas auto
    std::optional<std::string> gameProgram;  // GAMEDIR + "BF1942.exe", as the dialog picks it
    std::optional<std::string> packTo;
};

// Everything typed is checked before the first step runs, so a usage error touches
// no file.
AddonInputs checkAddonInputs(const Invocation& inv)
{
    AddonInputs in;
    in.map = dialogPath(inv.map);
    in.archive = isArchiveName(in.map);
    requireFile(in.map, "MAP");
    in.proposedAreas = inv.areasFile == areasAuto;
    if (inv.areasFile && !in.proposedAreas) {
        std::string bytes;
        try {
            bytes = platform::readBytes(dialogPath(*inv.areasFile));
        } catch (const StepError& e) {
            throw UsageError(e.what());
        }
        try {
            in.areaList = parseAreasFile(bytes);
        } catch (const AreasFileError& e) {
            throw UsageError(*inv.areasFile + ": " + e.what());
        }
    }
    if (inv.gameFolder) {
        const std::string folder = folderPath(*inv.gameFolder);
        requireFolder(folder, "GAMEDIR");
        in.gameProgram = folder + "BF1942.exe";
    }
    if (inv.packTo) {
        in.packTo = dialogPath(*inv.packTo);
        requireFolder(lines::folderPart(*in.packTo), "The folder of OUT");
    }
    return in;
}

int runAddon(const Invocation& inv, const project::ProgramFolders& folders, std::ostream& out, std::ostream& err)
{
    const AddonInputs in = checkAddonInputs(inv);

    session::Session run(projectIn(folders), "tarvelon-cli");
    startUp(run, err);
    run.mainWindowShown();

    pickMap(run, in.map, in.archive);

    // "OK"
    run.confirmMap(in.archive ? intake::SourceKind::Archive : intake::SourceKind::Unpacked);
    line(out, "mapName", run.project().mapName);
    line(out, "worldSize", lines::formatInt(run.project().worldSize));
    line(out, "mapScale", lines::formatInt(run.project().mapScale));

    // "Start"
    const session::GeneratedAddon generated = run.generate(inv.ships, inv.landingCraft);
    for (const std::string& notice : generated.notices)
        err << notice << std::endl;
    line(out, "addonFolder", platform::hostPath(generated.addonFolder));

    if (in.proposedAreas) {
        // From the level's own scripts, in the game-mode folder the generation took.
        const session::ProposedAreas proposed = run.proposeAreas();
        reportLeftOut(proposed.level, err);
        if (proposed.proposal.areas.empty())
            err << proposed.proposal.message << std::endl;
        else
            captureAreas(run, areaEntriesFrom(proposed.proposal));
    } else if (!in.areaList.empty()) {
        captureAreas(run, in.areaList);
    }

    // Picking the game's program, then confirming the game folder field as the pick left it.
    if (in.gameProgram)
        run.confirmGameFolder(run.chooseGameFolder(*in.gameProgram));

    // The first packing, OUT being what the save dialog returns.
    if (in.packTo) {
        packing::WaitStatus end;
        {
            const platform::ChildOutputToErrors toErrors;
            end = run.packFirst(*in.packTo, waitInSystem);
        }
        requireDone(end);
        line(out, "addonArchive", run.firstPackingArchive());
    }
    return exitDone;
}

// The map taken in as "addon" takes it, then the areas its control points give, read
// from the game-mode folder the generation would take.
int runPropose(const Invocation& inv, const project::ProgramFolders& folders, std::ostream& out, std::ostream& err)
{
    const std::string map = dialogPath(inv.map);
    const bool archive = isArchiveName(map);
    requireFile(map, "MAP");

    session::Session run(projectIn(folders), "tarvelon-cli");
    startUp(run, err);
    pickMap(run, map, archive);
    run.confirmMap(archive ? intake::SourceKind::Archive : intake::SourceKind::Unpacked);

    const session::ProposedAreas proposed = run.proposeAreas();
    reportLeftOut(proposed.level, err);
    if (proposed.proposal.areas.empty())
        err << proposed.proposal.message << std::endl;
    out << areasFileText(proposed.proposal) << std::flush;
    return exitDone;
}

// A new run after the game has made the pathmaps: the pathmap import, then the final packing.
int runFinish(const project::ProgramFolders& folders, std::ostream& out, std::ostream& err)
{
    session::Session run(projectIn(folders), "tarvelon-cli");
    startUp(run, err);

    // A pathmap that could not be copied is named, and the rest goes on.
    const std::string failed = run.importPathmaps().failedMessage;
    if (!failed.empty())
        err << failed << std::endl;
    session::PackedArchive packed;
    {
        const platform::ChildOutputToErrors toErrors;
        packed = run.packFinal(waitInSystem);
    }
    requireDone(packed.end);
    line(out, "addonArchive", packed.archive);
    return failed.empty() ? exitDone : exitStepFailed;
}

// The group "Network ?": picking the map archive and the addon archive, the backup path,
// "Unpack", the options, "Connect map and addon".
int runMerge(const Invocation& inv, const project::ProgramFolders& folders, std::ostream& err)
{
    const std::string mapArchive = dialogPath(inv.mapArchive);
    const std::string addonArchive = dialogPath(inv.addonArchive);
    requireFile(mapArchive, "MAP.rfa");
    requireFile(addonArchive, "ADDON.rfa");
    std::string backupPath;
    if (inv.addonHandling == AddonHandling::Backup) {
        backupPath = dialogPath(inv.backupPath);
        requireFolder(lines::folderPart(backupPath), "The folder of the backup PATH");
    }

    session::Session run(projectIn(folders), "tarvelon-cli");
    startUp(run, err);

    run.chooseMergeMapArchive(mapArchive);
    run.chooseMergeAddonArchive(addonArchive);
    run.chooseAddonBackup(backupPath);

    {
        const platform::ChildOutputToErrors toErrors;
        run.unpackForMerge();
    }
    run.waitForMergeUnpacking();

    packing::MergeOptions options;
    options.fixOldAddon = inv.fixOld;
    options.handling = inv.addonHandling;
    const platform::ChildOutputToErrors toErrors;
    requireDone(run.connectMapAndAddon(options, waitInSystem));
    return exitDone;
}

// The report on standard output; its status tells whether errors were found.
int runCheck(const Invocation& inv, std::ostream& out)
{
    const std::string path = dialogPath(inv.checkPath);
    if (!platform::fileExists(path) && !platform::folderExists(path))
        throw UsageError("PATH is neither a folder nor a file: " + inv.checkPath);
    check::Report report = check::checkPath(path);
    report.checked = inv.checkPath;
    out << (inv.json ? check::reportJson(report) : check::reportText(report)) << std::flush;
    return report.hasErrors() ? exitStepFailed : exitDone;
}

// The world the window's areas tab maps its 512 pixels to: its rule on the terrain
// script, else the AI's own world size (an addon alone).
int frameWorldSize(const picture::LevelSource& level)
{
    if (const auto terrain = level.read("Init/Terrain.con", std::uint64_t(4) << 20))
        return intake::decideWorldSize(lines::LineList::fromBytes(*terrain)).worldSize;
    const int world = picture::levelWorldSize(level);
    return world > 0 ? world : intake::decideWorldSize(lines::LineList()).worldSize;
}

std::string percent(double share)
{
    return lines::formatFloat(std::round(share * 1000) / 10) + "%";
}

// The picture the tab "(2) Areas" would show, with the layers asked for: blocked pixels
// under the marks, whatever the order of the list.
int runPicture(const Invocation& inv, std::ostream& out, std::ostream& err)
{
    const std::string path = dialogPath(inv.checkPath);
    if (!platform::fileExists(path) && !platform::folderExists(path))
        throw UsageError("PATH is neither a folder nor a file: " + inv.checkPath);
    picture::LevelSource level = picture::LevelSource::open(path);
    // An addon folder beside its level is read over it, as the window shows it.
    const fs::path folder = fs::path(path).lexically_normal();
    const std::string name = (folder.has_filename() ? folder : folder.parent_path()).filename().string();
    const fs::path levelBeside = (folder.has_filename() ? folder : folder.parent_path()).parent_path()
        / lines::withoutLastFour(name);
    if (platform::folderExists(path) && project::layout::isAddonName(name)
        && platform::folderExists(levelBeside.string()))
        level.addBelow(picture::LevelSource::fromFolder(levelBeside.string()));
    const int world = frameWorldSize(level);
    picture::LevelPicture shown = picture::levelPicture(level, world);
    for (const std::string& note : shown.passedOver)
        err << "note: " << note << "\n";
    picture::Image image = shown.image.empty() ? picture::gridPicture() : std::move(shown.image);

    std::vector<std::string> legend;
    picture::MarkSwitches marks;
    for (const std::string& layer : inv.layers) {
        if (layer == "control-points")
            marks.controlPoints = true;
        else if (layer == "spawns")
            marks.spawns = true;
        else if (layer == "areas")
            marks.areas = true;
        else {
            const bool preview = layer.rfind("preview:", 0) == 0;
            const std::string map = layer.substr(layer.find(':') + 1);
            const picture::Image blocked = preview ? picture::previewOverlay(level, map, world)
                                                   : picture::pathmapOverlay(level, map, world);
            picture::blendOver(image, blocked);
            legend.push_back("layer: " + layer + " (blocked in " + (preview ? "orange" : "red") + ", "
                             + percent(picture::coveredShare(blocked)) + " of the picture"
                             + (preview ? ", terrain only: objects are not in it)" : ")"));
        }
    }
    if (marks.controlPoints || marks.spawns || marks.areas)
        picture::drawMarks(image, picture::readMarks(level), marks, world);
    platform::writeBytes(dialogPath(inv.pictureFile), picture::pngBytes(image));

    out << "source: " << picture::kindName(shown.kind) << (shown.file.empty() ? "" : " (" + shown.file + ")") << "\n"
        << "world size: " << world << "\n";
    for (const std::string& line : legend)
        out << line << "\n";
    out << "picture: " << inv.pictureFile << "\n" << std::flush;
    return exitDone;
}

}  // namespace

int runCommand(const Invocation& inv, const project::ProgramFolders& found, std::ostream& out, std::ostream& err)
{
    try {
        const project::ProgramFolders folders
            = inv.programFolder ? project::givenProgramFolders(folderPath(*inv.programFolder)) : found;
        project::layOutProgramFolder(folders);
        const std::string& programFolder = folders.programFolder;
        requireFolder(programFolder, "The program folder");
        // One run at a time per program folder, for the whole command.
        const platform::ProgramLock lock(programFolder, "tarvelon-cli");
        // A batch runs in the console tarvelon-cli was started from, not in a window.
        platform::setBatchTerminal(false);
        switch (inv.command) {
        case Command::Addon: return runAddon(inv, folders, out, err);
        case Command::Propose: return runPropose(inv, folders, out, err);
        case Command::Finish: return runFinish(folders, out, err);
        case Command::Merge: return runMerge(inv, folders, err);
        case Command::Check: return runCheck(inv, out);
        case Command::Picture: return runPicture(inv, out, err);
        default: break;
        }
        return exitDone;
    } catch (const UsageError& e) {
        err << "tarvelon-cli: " << e.what() << std::endl;
        return exitUsage;
    } catch (const StepError& e) {
        err << e.what() << std::endl;
        return exitStepFailed;
    }
}

int withOutputChecked(int status, std::ostream& out, std::ostream& err)
{
    if (out.flush())
        return status;
    err << "tarvelon-cli: the standard output was closed, so results are missing there; the command ran to its end"
        << std::endl;
    return status == exitDone ? exitStepFailed : status;
}

}  // namespace tarvelon::cli
