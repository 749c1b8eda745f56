/*
 * Tests that the script editor opens, converts and writes the same files a generate run produces.
 * GeneratedAddon runs generateAddonScripts once per test and keeps its editorEntries, which is the
 * list the editor shows. loadScriptText and saveScriptText are then called either with an entry
 * name or with that list and an index. Loaded text is checked against withLf, saved files against
 * CR LF bytes, and failures against their exact error text and an unchanged folder tree.
 */
#include "generate/GenerateAddon.h"
#include "generate/ScriptEditor.h"
#include "lines/StepError.h"

#include "GenerateFixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tarvelon;
using testsupport::errorOf;
using testsupport::GenerateFixture;
using testsupport::readFile;
using testsupport::slashed;
using testsupport::writeFile;

namespace {
// Fixture that runs a generation with both flags false, so every test starts from a freshly
// written addon and its editor entry list.
struct GeneratedAddon : GenerateFixture {
    std::vector<std::string> entries;
    GeneratedAddon() { entries = generate::generateAddonScripts(p, false, false).editorEntries; }
    int indexOf(const std::string& entry) const
    {
        // Returns entries.size() when the entry is absent, so a missing name gives an index one
        // past the end rather than -1.
        return int(std::find(entries.begin(), entries.end(), entry) - entries.begin());
    }
};

// The oracle for what the text box shows: CR LF, CR and LF each as one "\n".
std::string withLf(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Skips the CR of a CR LF pair so that the following LF alone yields the newline; for
        // example "a\r\nb\rc" becomes "a\nb\nc".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        out += bytes[i] == '\r' ? '\n' : bytes[i];
    }
    return out;
}
}  // namespace

TEST(ScriptEditor, everyEntryOpensTheFileTheRunWrote)
{
    GeneratedAddon a;
    const fs::path addon = a.addon();
    // Pairs each editor entry with the name of the file the run writes on disk. The case differs
    // between them: "Singleplayer/Bots.con" must open "SinglePlayer/Bots.con", so loading has to
    // find the file whatever the case.
    const std::pair<const char*, const char*> files[] = {
        {"AI.con", "ai.con"},
        {"AIPathfinding.con", "AIPathFinding.con"},
        {"COOP.con", "Coop.con"},
        {"SinglePlayerAllied.con", "SinglePlayerAllied.con"},
        {"SinglePlayerAxis.con", "SinglePlayerAxis.con"},
        {"AI/Conditions.con", "AI/conditions.con"},
        {"AI/Prerequisites.con", "AI/prerequisites.con"},
        {"AI/Strategies.con", "AI/strategies.con"},
        {"AI/StrategicAreas.con", "AI/StrategicAreas.con"},
        {"GameTypes/COOP.con", "GameTypes/Coop.con"},
        {"Singleplayer/Bots.con", "SinglePlayer/Bots.con"},
        {"Singleplayer/ControlPoints.con", "SinglePlayer/ControlPoints.con"},
        {"Singleplayer/ControlpointTemplates.con", "SinglePlayer/ControlPointTemplates.con"},
        {"Singleplayer/ObjectSpawns.con", "SinglePlayer/ObjectSpawns.con"},
        {"Singleplayer/ObjectSpawnTemplates.con", "SinglePlayer/ObjectSpawnTemplates.con"},
        {"Singleplayer/SoldierSpawns.con", "SinglePlayer/SoldierSpawns.con"},
        {"Singleplayer/SoldierSpawnTemplates.con", "SinglePlayer/SoldierSpawnTemplates.con"},
        {"Singleplayer/SpawnPointManagerSettings.con", "SinglePlayer/spawnPointManagerSettings.con"},
        {"Singleplayer/Skirmish.con", "SinglePlayer/Skirmish.con"},
    };
    // The entries must come in exactly this order and number, 19, because each one is checked by
    // its index.
    ASSERT_EQ(a.entries.size(), std::size(files));
    for (std::size_t i = 0; i < std::size(files); ++i) {
        SCOPED_TRACE(files[i].first);
        EXPECT_EQ(a.entries[i], files[i].first);
        // Mark the file so that a wrong file cannot pass for the right one.
        const std::string marked = readFile(addon / files[i].second) + "marked " + files[i].second;
        writeFile(addon / files[i].second, marked);
        // Loading by index i must return the marked bytes with every line break turned into "\n".
        EXPECT_EQ(generate::loadScriptText(a.addonFolder, a.entries, int(i)), withLf(marked));
    }
}

TEST(ScriptEditor, loadTurnsEveryLineBreakIntoNewlineAndSaveIntoCrLf)
{
    GeneratedAddon a;
    // Holds a CR LF, a lone CR, a lone LF and a final empty line, so each kind of break is checked
    // to load as one newline.
    writeFile(a.addon() / "Coop.con", "a\r\nb\rc\nd\r\n\r\n");
    EXPECT_EQ(generate::loadScriptText(a.addonFolder, "COOP.con"), "a\nb\nc\nd\n\n");

    // Both "\n" and a lone "\r" in the text are written as CR LF, and no line end is added after
    // the last line.
    generate::saveScriptText(a.addonFolder, "COOP.con", "x\ny\rz");
    EXPECT_EQ(readFile(a.addon() / "Coop.con"), "x\r\ny\r\nz");
    // Saving empty text leaves an empty file, and an empty file loads as an empty string.
    generate::saveScriptText(a.addonFolder, "COOP.con", "");
    EXPECT_EQ(readFile(a.addon() / "Coop.con"), "");
    EXPECT_EQ(generate::loadScriptText(a.addonFolder, "AI/StrategicAreas.con"), "");
}

TEST(ScriptEditor, botsLoadedAndSavedUnchangedStays127Bytes)
{
    GeneratedAddon a;
    const int bots = a.indexOf("Singleplayer/Bots.con");
    const std::string before = readFile(a.addon() / "SinglePlayer/Bots.con");
    // Fixes the starting size, so a round trip that adds or drops even one byte is caught.
    ASSERT_EQ(before.size(), 127u);

    // A load followed by a save with no edit in between must reproduce the file byte for byte.
    generate::saveScriptText(a.addonFolder, a.entries, bots, generate::loadScriptText(a.addonFolder, a.entries, bots));
    EXPECT_EQ(readFile(a.addon() / "SinglePlayer/Bots.con"), before);
}

TEST(ScriptEditor, missingFileThrowsNamingItAndSavingThereCreatesIt)
{
    GenerateFixture f;
    // With the map's template removed, the run leaves this addon file absent, so loading it fails.
    fs::remove(f.map() / "conquest/ControlPointTemplates.con");
    const auto entries = generate::generateAddonScripts(f.p, false, false).editorEntries;
    const std::string entry = "Singleplayer/ControlpointTemplates.con";

    // The error path uses the on-disk case for the directory but the entry's case for the file
    // name.
    EXPECT_EQ(errorOf([&] { generate::loadScriptText(f.addonFolder, entry); }),
              "Cannot open file \"" + slashed(f.addonFolder) + "SinglePlayer/ControlpointTemplates.con\".");
    // The text box still holds the text loaded before; saving writes it here.
    generate::saveScriptText(f.addonFolder, entry, "kept text\n");
    EXPECT_EQ(readFile(f.addon() / "SinglePlayer/ControlpointTemplates.con"), "kept text\r\n");
}

TEST(ScriptEditor, noSelectionWritesNothing)
{
    GeneratedAddon a;
    // Snapshot of the whole temporary tree, so any file written by a rejected save shows up as a
    // difference.
    const std::string before = testsupport::treeOf(a.dir.path());

    EXPECT_EQ(errorOf([&] { generate::saveScriptText(a.addonFolder, a.entries, -1, "text"); }),
              "List index out of bounds (-1).");
    EXPECT_EQ(errorOf([&] { generate::saveScriptText(a.addonFolder, {}, -1, "text"); }),
              "List index out of bounds (-1).");
    // 19 is one past the last index of the 19 entries.
    EXPECT_EQ(errorOf([&] { generate::saveScriptText(a.addonFolder, a.entries, 19, "text"); }),
              "List index out of bounds (19).");
    EXPECT_EQ(errorOf([&] { generate::loadScriptText(a.addonFolder, a.entries, -1); }),
              "List index out of bounds (-1).");
    EXPECT_EQ(testsupport::treeOf(a.dir.path()), before);
}

TEST(ScriptEditor, aWriteProtectedFileStaysUnchanged)
{
    GeneratedAddon a;
    const fs::path coop = a.addon() / "Coop.con";
    const std::string before = readFile(coop);
    // Leaves the owner only read permission, so opening the file for writing fails.
    fs::permissions(coop, fs::perms::owner_read);

    EXPECT_EQ(errorOf([&] { generate::saveScriptText(a.addonFolder, "COOP.con", "new"); }),
              "Cannot create file \"" + slashed(a.addonFolder) + "Coop.con\".");
    // The failed save must neither truncate the old content nor write part of the new text.
    EXPECT_EQ(readFile(coop), before);
}
