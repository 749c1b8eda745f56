/*
 * Carries one workflow run over the project record, step by step. Each public method forwards to
 * the intake, generate, areas, project or packing code, then marks in m_state how far the run got.
 * Steps that write into the program folder hold a ProgramLock from lockStep for their length. The
 * map and merge unpackings started by chooseMap and unpackForMerge run on past their step, so
 * holdWhileBatchesRun keeps a second lock in m_batchLock until batchEnded finds both batches
 * stopped. Packing batches are awaited through the front end's Wait callback, the unpackings
 * through waitForEnd.
 */
#include "session/Session.h"

#include "generate/GenerateAddon.h"
#include "generate/ScriptEditor.h"
#include "lines/StepError.h"
#include "packing/FinalPacking.h"
#include "project/GameFolder.h"
#include "project/ProgramLayout.h"

namespace tarvelon::session {

namespace {

// For a batch whose end is all that is awaited; the caller checks how it ended.
void waitForEnd(platform::BatchProcess& batch, const std::string& batchFile, const packing::WaitPolicy& policy)
{
    packing::BatchEnd end(batch, batchFile);
    // Any state but Done, such as a failure or the time limit passing, becomes a StepError
    // carrying the wait's own message.
    const packing::WaitStatus status = packing::waitBlocking(end, policy);
    if (status.state != packing::WaitStatus::State::Done)
        throw StepError(status.message);
}

}  // namespace

Session::Session(project::MapProject project, std::string program, RunState reached)
    : m_project(std::move(project)), m_program(std::move(program)), m_state(reached)
{}

Session::~Session() = default;

std::unique_ptr<platform::ProgramLock> Session::lockStep() const
{
    // m_program is the name this process goes by toward another run that holds the lock. A
    // unique_ptr lets m_batchLock keep the lock beyond the step.
    return std::make_unique<platform::ProgramLock>(m_project.programFolder, m_program);
}

void Session::holdWhileBatchesRun()
{
    // Only a still running unpacking needs the lock to outlive its step.
    if (!m_unpackBatch.running() && !m_mergeUnpackBatch.running())
        return;
    // Taken once, however many unpackings are started while it is held.
    if (!m_batchLock)
        m_batchLock = lockStep();
}

void Session::batchEnded()
{
    // Both batches must have stopped; the end of one while the other still runs keeps the lock.
    if (!m_unpackBatch.running() && !m_mergeUnpackBatch.running())
        m_batchLock.reset();
}

std::optional<std::string> Session::restoreGameFolder()
{
    return project::restoreGameFolder(m_project);
}

std::optional<std::string> Session::chooseMap(intake::SourceKind kind, const std::optional<std::string>& picked)
{
    // A cancelled dialog still counts as answered, but no map is picked and nothing else changes.
    if (!picked) {
        m_state.sourceAsked = true;
        return std::nullopt;
    }
    std::string shown;
    if (kind == intake::SourceKind::Archive) {
        const auto lock = lockStep();
        // The table is read once: checked before anything is written, then the
        // yardstick of the unpacking.
        intake::CheckedArchive checked = intake::checkArchive(*picked);
        // The source is set before chooseArchive, so the field shows the checked archive even when
        // its batch file cannot be written. If checkArchive throws, nothing has changed yet.
        m_mapSource = *picked;
        m_unpackBatch = intake::chooseArchive(m_project, checked);
        // The checked table is kept for confirmMap, which compares the unpacked files against it.
        m_unpackArchive = std::move(checked);
        // Called while the step's own lock is still in scope, so the batch lock is taken before
        // the step's lock is released.
        holdWhileBatchesRun();
        shown = *picked;
    } else {
        shown = intake::chooseUnpackedMap(m_project, *picked);
        m_mapSource = shown;
    }
    // The flags are set only once the chosen path returned without throwing.
    m_state.mapPicked = true;
    m_state.sourceAsked = true;
    return shown;
}

void Session::waitForUnpacking(const packing::WaitPolicy& policy)
{
    waitForEnd(m_unpackBatch, m_project.programFolder + project::layout::unpackBatch, policy);
}

intake::MapStats Session::confirmMap(intake::SourceKind kind)
{
    // The terrain script of a level the unpacking left half-done would be trusted.
    if (kind == intake::SourceKind::Archive) {
        // Before the terrain script is read, the batch must have ended. m_unpackArchive is set
        // only after chooseArchive returned, so without it there is no table to compare against.
        platform::checkBatchEnded(m_unpackBatch, m_project.programFolder + project::layout::unpackBatch);
        if (m_unpackArchive)
            intake::checkUnpacking(m_project, *m_unpackArchive);
    }
    intake::MapStats stats = intake::inspectMap(m_project, kind);
    // Set only after inspectMap succeeded; a throw leaves the map unconfirmed.
    m_state.mapConfirmed = true;
    return stats;
}

GeneratedAddon Session::generate(bool ships, bool landingCraft)
{
    const auto lock = lockStep();
    generate::GenerationResult result = generate::generateAddonScripts(m_project, ships, landingCraft);
    // The folder and entries are copied into the session before result's members are moved into
    // the returned value. loadScript and saveScript look entries up in m_editorEntries by number.
    m_project.addonFolder = result.addonFolder;
    m_editorEntries = result.editorEntries;
    m_state.generated = true;
    return {std::move(result.addonFolder), std::move(result.editorEntries), std::move(result.notices)};
}

std::string Session::loadScript(int entry) const
{
    return generate::loadScriptText(addonFolder(), m_editorEntries, entry);
}

void Session::saveScript(int entry, std::string_view text) const
{
    generate::saveScriptText(addonFolder(), m_editorEntries, entry, text);
}

void Session::mainWindowShown()
{
    // The area calls below pass straight to m_editor; of them, only walkNext also changes m_state.
    m_editor.mainWindowShown();
}

void Session::moveAreaPoint(areas::Direction direction, std::string_view stepText)
{
    m_editor.move(direction, stepText);
}

void Session::placeAreaPoint(areas::PointId point, areas::Pixel at)
{
    m_editor.placePoint(point, at);
}

void Session::beginArea()
{
    m_editor.beginArea();
}

void Session::applyFirstPoint()
{
    m_editor.applyFirstPoint();
}

std::optional<areas::SurfaceRect> Session::applyArea()
{
    return m_editor.applyArea(m_project);
}

void Session::recordArea(const areas::AreaProperties& properties)
{
    m_editor.recordArea(properties);
}

ProposedAreas Session::proposeAreas() const
{
    ProposedAreas proposed;
    // The level is read anew on each call. The recorded names are passed so that areas already
    // recorded are left out of the proposal.
    proposed.level = areas::readLevelContent(levelFolder());
    proposed.proposal
        = areas::proposeFromLevel(proposed.level, {m_project.worldSize, m_project.mapScale}, m_editor.recordedNames());
    return proposed;
}

RecordedProposal Session::recordProposedAreas(const areas::LevelContent& level)
{
    RecordedProposal proposed;
    proposed.proposal
        = areas::proposeFromLevel(level, {m_project.worldSize, m_project.mapScale}, m_editor.recordedNames());
    // An empty proposal leaves the editor untouched and recorded at 0.
    if (!proposed.proposal.areas.empty())
        proposed.recorded = m_editor.recordProposal(proposed.proposal, m_project);
    return proposed;
}

void Session::changeArea(std::size_t index, const areas::AreaProperties& properties,
                         std::vector<std::string> neighbours)
{
    m_editor.changeArea(index, properties, std::move(neighbours), m_project);
}

void Session::reshapeArea(std::size_t index, areas::Pixel first, areas::Pixel second)
{
    m_editor.reshapeArea(index, first, second, m_project);
}

void Session::removeArea(std::size_t index)
{
    m_editor.removeArea(index);
}

void Session::openNeighbourWalk()
{
    m_editor.openNeighbourWalk();
}

areas::WalkStep Session::walkNext(const std::vector<bool>& ticked)
{
    const areas::WalkStep step = m_editor.nextNeighbour(m_project, ticked);
    // Only the step that writes the script marks the areas finished.
    if (step.next == areas::WalkNext::ScriptWritten)
        m_state.areasFinished = true;
    return step;
}

std::string Session::chooseGameFolder(const std::string& pickedFile)
{
    return project::chooseGameFolder(m_project, pickedFile);
}

void Session::confirmGameFolder(const std::string& fieldText)
{
    project::confirmGameFolder(m_project, fieldText);
    m_state.gameFolderConfirmed = true;
}

packing::WaitStatus Session::packFirst(const std::string& chosenPath, const Wait& wait,
                                       const std::function<void(int)>& progress)
{
    const auto lock = lockStep();
    // 20: the place was accepted, the archive's path is set.
    const auto reported = [this, &progress](int value) {
        // Once the packing reports 20, a later failure counts as Failed rather than NotStarted, so
        // the step may be tried again.
        if (value == 20)
            m_state.firstPacking = FirstPackingState::Packing;
        if (progress)
            progress(value);
    };
    // The last packing is dropped first. If the new one cannot be built, firstPackingArchive
    // returns an empty text rather than the old archive.
    m_firstPacking.reset();
    try {
        m_firstPacking.emplace(m_project, chosenPath, reported);
    } catch (const StepError&) {
        // A StepError before 20 leaves the state as it was; in both cases the error goes on to the
        // front end.
        if (m_state.firstPacking == FirstPackingState::Packing)
            m_state.firstPacking = FirstPackingState::Failed;
        throw;
    }
    const packing::WaitStatus end = wait(*m_firstPacking);
    // A wait that ends failed or cancelled is returned as its status, not thrown.
    if (end.state != packing::WaitStatus::State::Done) {
        m_state.firstPacking = FirstPackingState::Failed;
        return end;
    }
    // Done is set before writePathmapState, so when that throws the packing still counts as done.
    m_state.firstPacking = FirstPackingState::Done;
    packing::writePathmapState(m_project);
    return end;
}

std::string Session::firstPackingArchive() const
{
    return m_firstPacking ? m_firstPacking->copiedArchive() : std::string();
}

ImportedPathmaps Session::importPathmaps()
{
    const auto lock = lockStep();
    ImportedPathmaps imported;
    imported.import = packing::importPathmaps(m_project);
    imported.pathmapFolder = packing::pathmapFolder(m_project);
    // The message is derived from the import just made; it is empty when every pathmap was copied.
    imported.failedMessage = packing::failedPathmapsMessage(m_project, imported.import);
    return imported;
}

PackedArchive Session::packFinal(const Wait& wait)
{
    const auto lock = lockStep();
    packing::FinalPacking packing(m_project);
    PackedArchive packed;
    packed.end = wait(packing);
    // The archive's path is read however the wait ended; the caller judges by end.
    packed.archive = packing.copiedArchive();
    return packed;
}

std::string Session::chooseMergeMapArchive(const std::string& picked)
{
    packing::chooseMergeMapArchive(m_project, picked);
    // Returns what the project holds after the choice, which is the text for the field.
    return m_project.mergeMapArchive;
}

std::string Session::chooseMergeAddonArchive(const std::string& picked)
{
    packing::chooseMergeAddonArchive(m_project, picked);
    return m_project.mergeAddonArchive;
}

void Session::unpackForMerge()
{
    const auto lock = lockStep();
    m_mergeUnpackBatch = packing::unpackForMerge(m_project);
    holdWhileBatchesRun();
    // Marked only after the batch was started and its lock arranged.
    m_state.mergeUnpacked = true;
}

void Session::waitForMergeUnpacking(const packing::WaitPolicy& policy)
{
    // This batch file lies in the network folder, not in the program folder as the map's does.
    waitForEnd(m_mergeUnpackBatch, packing::networkFolder(m_project) + project::layout::unpackBatch, policy);
}

packing::WaitStatus Session::connectMapAndAddon(const packing::MergeOptions& options, const Wait& wait)
{
    const auto lock = lockStep();
    // The merge unpacking is checked first; when that check throws, no MergePacking is built.
    packing::checkUnpackEnded(m_mergeUnpackBatch);
    packing::MergePacking merge(m_project, options);
    return wait(merge);
}

}  // namespace tarvelon::session
