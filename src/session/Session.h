#pragma once

#include "areas/AreaEditor.h"
#include "areas/LevelContent.h"
#include "intake/InspectMap.h"
#include "intake/SourceSelection.h"
#include "packing/FirstPacking.h"
#include "packing/NetworkMerge.h"
#include "packing/PathmapImport.h"
#include "packing/Wait.h"
#include "platform/BatchFile.h"
#include "platform/ProgramLock.h"
#include "project/MapProject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One run of the workflow, without widgets: the window and tarvelon-cli both drive it,
// one call per user step, so the two cannot drift apart. Each call runs its step to its
// end and returns what the step made as a value; a failed step throws StepError, leaving
// done what was done, and the state it reached unchanged.
namespace tarvelon::session {

enum class FirstPackingState {
    NotStarted,
    Packing,  // its place was accepted; the batch runs or is awaited
    Failed,   // failed or cancelled after its place was accepted: it can be tried again
    Done,
};

// What the run has reached so far; nothing leads back. The window derives from it what
// the user can reach (app/Usable.cpp).
struct RunState {
    bool sourceAsked = false;          // the map source dialog was answered, Cancel included
    bool mapPicked = false;            // a map was taken: its kind stays as it was picked
    bool mapConfirmed = false;         // its terrain script was read: the map is fixed for the run
    bool generated = false;            // the addon's scripts were written
    bool areasFinished = false;        // the neighbour walk wrote the strategic areas script
    bool gameFolderConfirmed = false;  // "memory.tvl" was written
    FirstPackingState firstPacking = FirstPackingState::NotStarted;
    bool mergeUnpacked = false;  // "Network\unpack.bat" was started
};

struct GeneratedAddon {
    std::string addonFolder;
    // The script editor's entries, relative to the addon folder.
    std::vector<std::string> editorEntries;
    // What the user should know of a run that completed (generate::GenerationResult).
    std::vector<std::string> notices;
};

struct ProposedAreas {
    areas::LevelContent level;  // what was read; leftOut names the lines not taken
    areas::Proposal proposal;
};

struct RecordedProposal {
    areas::Proposal proposal;  // its message says why there is nothing to propose
    std::size_t recorded = 0;  // how many of its areas were new to the record
};

struct ImportedPathmaps {
    packing::PathmapImport import;
    std::string pathmapFolder;  // where the game wrote them
    std::string failedMessage;  // names those that could not be copied; empty when none
};

struct PackedArchive {
    packing::WaitStatus end;
    std::string archive;  // the archive at the user's place
};

// How a front end waits for a batch's result: the window behind a progress dialog, the
// command line blocked in the system. Returns Done or Failed.
using Wait = std::function<packing::WaitStatus(packing::ArchiveWait&)>;

class Session {
public:
    // project: the program folder and templates of the run, and whatever a run that
    // goes on from elsewhere already knows; reached: the steps such a run has taken.
    // program: the name this process goes by when another run holds the lock.
    Session(project::MapProject project, std::string program, RunState reached = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const RunState& state() const { return m_state; }
    // The run's record, for the readers that take it whole (the area editor, the check).
    project::MapProject& project() { return m_project; }
    const project::MapProject& project() const { return m_project; }
    // What the area steps left, to be shown: the points, the recorded areas, the walk.
    // Only the calls below change it.
    const areas::AreaEditor& editor() const { return m_editor; }

    // Start-up: the remembered game folder, when "memory.tvl" exists.
    std::optional<std::string> restoreGameFolder();

    // Picking the map source of the kind chosen; nothing picked is a cancelled dialog.
    // An archive is checked, then "unpack.bat" copies and unpacks it next to the
    // program, without waiting. Returns the text for the source field, nothing when
    // cancelled. A refused archive changes nothing.
    std::optional<std::string> chooseMap(intake::SourceKind kind, const std::optional<std::string>& picked);
    // What the source field shows: the picked archive once it passed its check (also
    // when its batch file could not be written), the level folder of a picked init.con.
    const std::string& mapSource() const { return m_mapSource; }
    // Whether the map's "unpack.bat" still runs.
    bool unpacking() { return m_unpackBatch.running(); }
    // Blocks until the map's "unpack.bat" has ended; StepError when it never started or
    // the time limit passed. How it ended, confirmMap checks.
    void waitForUnpacking(const packing::WaitPolicy& policy = {});
    // "OK": a picked archive must have been unpacked whole (the batch ended well and
    // every file of its table is there); then the terrain script settles the map.
    intake::MapStats confirmMap(intake::SourceKind kind);

    // "Start": writes the addon's scripts.
    GeneratedAddon generate(bool ships, bool landingCraft);
    // The addon folder the later steps work in and the bot check reports on: empty until
    // the generation made it or the pathmap import read it back.
    std::string addonFolder() const { return m_project.addonFolder; }
    // The map's own level folder, where its control points and spawns lie; empty in a
    // run that goes on from the pathmap state file.
    std::string levelFolder() const { return m_project.levelFolder; }
    // The script editor: the text of an entry of the generation, and saving it back.
    std::string loadScript(int entry) const;
    void saveScript(int entry, std::string_view text) const;

    // The tab "(2) Areas", each call as areas::AreaEditor has it. Start-up: the moves
    // act on the second point until a new area is begun.
    void mainWindowShown();
    // The arrows and the keys 4, 6, 8, 5 by the step as typed; the command line places
    // a point straight at a pixel instead.
    void moveAreaPoint(areas::Direction direction, std::string_view stepText);
    void placeAreaPoint(areas::PointId point, areas::Pixel at);
    // "New Strategic - Area", "Apply the current point", "Apply the current area" (the
    // rectangle to draw, nothing when the points frame no area) and the properties
    // panel's "OK".
    void beginArea();
    void applyFirstPoint();
    std::optional<areas::SurfaceRect> applyArea();
    void recordArea(const areas::AreaProperties& properties);

    // The areas the level's control points give, not yet recorded.
    ProposedAreas proposeAreas() const;
    // "Propose areas from control points": the areas the level, as read, gives are
    // recorded, but for those recorded already. Nothing proposed records nothing.
    RecordedProposal recordProposedAreas(const areas::LevelContent& level);
    // A recorded area changed before the walk begins: its properties and neighbours
    // ("Selected area"), its corners (a drag on the map), or removed.
    void changeArea(std::size_t index, const areas::AreaProperties& properties, std::vector<std::string> neighbours);
    void reshapeArea(std::size_t index, areas::Pixel first, areas::Pixel second);
    void removeArea(std::size_t index);

    // The banner "Fertig" opens the neighbour walk; "Next one" with the candidates'
    // ticks in list order; after the last area the script is written and the areas
    // are finished.
    void openNeighbourWalk();
    areas::WalkStep walkNext(const std::vector<bool>& ticked);

    // The game's program picked: its folder becomes the game folder; returns it.
    std::string chooseGameFolder(const std::string& pickedFile);
    // The game folder field confirmed: written to "memory.tvl" as it stands.
    void confirmGameFolder(const std::string& fieldText);

    // The first packing to chosenPath (as the save dialog returned it), waited for by
    // wait; progress gets the progress bar's positions. StepError when it cannot start;
    // Failed when the wait ends without the archive. Done writes the pathmap state file
    // (StepError when it cannot; the packing counts as done).
    packing::WaitStatus packFirst(const std::string& chosenPath, const Wait& wait,
                                  const std::function<void(int)>& progress = {});
    // Whether the last first packing's "pack.bat" still runs, also after its wait ended.
    bool firstPackingRunning() { return m_firstPacking && m_firstPacking->batchRunning(); }
    // The archive the last first packing copied to the user's place.
    std::string firstPackingArchive() const;

    // A new run after the game made the pathmaps: the project from "temp\pathf.tvl",
    // then the pathmaps copied into the addon.
    ImportedPathmaps importPathmaps();
    // "Pack": "pack.bat" again, waited for by wait.
    PackedArchive packFinal(const Wait& wait);

    // The network merge: the two archives picked (returns the field's text), the backup
    // place, "Unpack", then "Connect map and addon".
    std::string chooseMergeMapArchive(const std::string& picked);
    std::string chooseMergeAddonArchive(const std::string& picked);
    const std::string& mergeAddonArchive() const { return m_project.mergeAddonArchive; }
    void chooseAddonBackup(const std::string& path) { m_project.addonBackupPath = path; }
    void unpackForMerge();
    bool mergeUnpacking() { return m_mergeUnpackBatch.running(); }
    void waitForMergeUnpacking(const packing::WaitPolicy& policy = {});
    packing::WaitStatus connectMapAndAddon(const packing::MergeOptions& options, const Wait& wait);

    // The unpackings that outlive the step that started them, for a front end to watch
    // their ends; call batchEnded() at each end.
    const platform::BatchProcess& unpackBatch() const { return m_unpackBatch; }
    const platform::BatchProcess& mergeUnpackBatch() const { return m_mergeUnpackBatch; }
    // Lets go of the program folder once no unpacking runs any more.
    void batchEnded();

private:
    // One run at a time per program folder: a step that writes there holds the lock
    // for its length (StepError when another run holds it).
    std::unique_ptr<platform::ProgramLock> lockStep() const;
    // Keeps the lock while an unpacking a step started runs on after it.
    void holdWhileBatchesRun();

    project::MapProject m_project;
    std::string m_program;
    RunState m_state;
    areas::AreaEditor m_editor;
    std::string m_mapSource;
    platform::BatchProcess m_unpackBatch;
    std::optional<intake::CheckedArchive> m_unpackArchive;  // what m_unpackBatch unpacks
    std::optional<packing::FirstPacking> m_firstPacking;    // its batch may outlive the wait
    platform::BatchProcess m_mergeUnpackBatch;
    std::unique_ptr<platform::ProgramLock> m_batchLock;
    std::vector<std::string> m_editorEntries;
};

}  // namespace tarvelon::session
