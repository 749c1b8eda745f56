#include "intake/SourceSelection.h"
#include "lines/StepError.h"

#include "TestSupport.h"
#include "ToolSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace tarvelon;
using testsupport::TempDir;

TEST(SourceSelection, levelNameIsTheFoldersLastElement)
{
    struct Case {
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"D:\\Games\\Mods\\levels\\Berlin\\", "Berlin"},
        {"/home/maps/levels/Berlin/", "Berlin"},
        {"D:\\", ""},
        {"Berlin\\", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(intake::levelNameOf(c.folder), c.name);
    }
}

TEST(SourceSelection, unpackedMapTakesTheFolderOfInitCon)
{
    project::MapProject p;
    p.archiveBaseName = "Earlier";  // an archive picked before
    EXPECT_EQ(intake::chooseUnpackedMap(p, "D:\\Games\\Mods\\levels\\Berlin\\init.con"),
              "D:\\Games\\Mods\\levels\\Berlin\\");
    EXPECT_EQ(p.levelFolder, "D:\\Games\\Mods\\levels\\Berlin\\");
    EXPECT_EQ(p.archiveBaseName, "");
    EXPECT_EQ(p.mapName, "Berlin");

    // Picked again in the root of a drive: the level name is empty.
    EXPECT_EQ(intake::chooseUnpackedMap(p, "D:\\init.con"), "D:\\");
    EXPECT_EQ(p.mapName, "");
    EXPECT_EQ(p.levelFolder, "D:\\");
}

TEST(SourceSelection, levelAndArchiveNamesThatWouldChangeABatchLineAreRefused)
{
    project::MapProject p;
    p.mapName = "before";
    for (const char* level : {"D:\\levels\\A&B\\init.con", "D:\\levels\\100%\\init.con", "D:\\levels\\a^b\\init.con"}) {
        SCOPED_TRACE(level);
        EXPECT_THROW(intake::chooseUnpackedMap(p, level), StepError);
        EXPECT_EQ(p.mapName, "before");
        EXPECT_EQ(p.levelFolder, "");
    }
    const std::string refusal = testsupport::errorOf([] { intake::checkArchiveName("D:\\maps\\Berlin|1.rfa"); });
    EXPECT_NE(refusal.find("Berlin|1.rfa"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("Rename the archive."), std::string::npos) << refusal;
    // Characters that are harmless in a batch line pass.
    EXPECT_NO_THROW(intake::checkArchiveName("D:\\maps (old)\\Berlin (v2).rfa"));
    // The copy line names the folder as well.
    EXPECT_NE(
        testsupport::errorOf([] { intake::checkArchiveName("D:\\100% maps\\Berlin.rfa"); }).find("Move the archive"),
        std::string::npos);
}

namespace {

// An archive holding the level's main script, and nothing outside the level's folder.
std::string level(const std::string& name)
{
    return testsupport::rawArchive({{"bf1942/levels/" + name + "/init.con", "run init/terrain\r\n"}});
}

// A program folder whose batch files are started by a runner that does nothing.
struct ProgramFolder {
    TempDir dir;
    project::MapProject p;
    testsupport::RunnerScope runner{"/bin/true"};
    ProgramFolder()
    {
        testsupport::makeProgramLayout(dir.path());
        p.programFolder = dir.folder();
    }
};

}  // namespace

TEST(SourceSelection, archiveWritesUnpackBatAndSetsTheFields)
{
    ProgramFolder f;
    TempDir maps;
    testsupport::writeFile(maps / "Berlin.rfa", level("Berlin"));
    const std::string picked = maps.folder() + "Berlin.rfa";

    intake::chooseArchive(f.p, picked);
    EXPECT_EQ(f.p.mapName, "Berlin.rfa");
    EXPECT_EQ(f.p.archiveBaseName, "Berlin");
    EXPECT_EQ(f.p.levelFolder, f.p.programFolder + "bf1942\\levels\\Berlin\\");
    EXPECT_EQ(testsupport::readFile(f.dir / "unpack.bat"),
              "copy \"" + picked + "\" \"" + f.p.programFolder
                  + "Berlin.rfa\"\r\n"
                    "rfaunpack.exe Berlin.rfa \r\n"
                    "del \""
                  + f.p.programFolder + "Berlin.rfa\"\r\n");

    // The same archive picked from the program folder itself is unpacked in place.
    testsupport::writeFile(f.dir / "Mine.rfa", level("Mine"));
    intake::chooseArchive(f.p, f.p.programFolder + "Mine.rfa");
    EXPECT_EQ(testsupport::readFile(f.dir / "unpack.bat"), "rfaunpack.exe Mine.rfa \r\n");
    EXPECT_EQ(f.p.levelFolder, f.p.programFolder + "bf1942\\levels\\Mine\\");
}

TEST(SourceSelection, archiveFailuresStopBeforeTheFolderFields)
{
    ProgramFolder f;
    f.p.levelFolder = "earlier\\";
    f.p.archiveBaseName = "earlier";

    // A refused name: nothing changes and no batch file is written.
    EXPECT_THROW(intake::chooseArchive(f.p, "D:\\maps\\Berlin&del.rfa"), StepError);
    EXPECT_EQ(f.p.mapName, "");
    EXPECT_FALSE(std::filesystem::exists(f.dir / "unpack.bat"));

    // A file of the same name kept in the program folder would be overwritten, then
    // deleted by the batch: refused, the file untouched.
    testsupport::writeFile(f.dir / "Berlin.rfa", "the user's own");
    EXPECT_THROW(intake::chooseArchive(f.p, "D:\\maps\\Berlin.rfa"), StepError);
    EXPECT_EQ(f.p.mapName, "");
    EXPECT_FALSE(std::filesystem::exists(f.dir / "unpack.bat"));
    EXPECT_EQ(testsupport::readFile(f.dir / "Berlin.rfa"), "the user's own");

    // The same bytes as the archive picked, as a killed unpacking leaves its copy: the
    // copy loses nothing, so the unpacking goes ahead.
    testsupport::writeFile(f.dir / "Berlin.rfa", level("Berlin"));
    testsupport::writeFile(f.dir / "maps/Berlin.rfa", level("Berlin"));
    EXPECT_NO_THROW(intake::chooseArchive(f.p, f.dir.folder() + "maps/Berlin.rfa"));
    EXPECT_EQ(f.p.mapName, "Berlin.rfa");
    f.p.mapName.clear();
    f.p.levelFolder = "earlier\\";
    f.p.archiveBaseName = "earlier";
    std::filesystem::remove(f.dir / "Berlin.rfa");
    std::filesystem::remove(f.dir / "unpack.bat");

    // An archive that would fill more than its level folder: nothing changes.
    TempDir maps;
    testsupport::writeFile(maps / "Berlin.rfa", testsupport::rawArchive({{"memory.tvl", "C:\\"}}));
    EXPECT_THROW(intake::chooseArchive(f.p, maps.folder() + "Berlin.rfa"), StepError);
    EXPECT_EQ(f.p.mapName, "");
    EXPECT_FALSE(std::filesystem::exists(f.dir / "unpack.bat"));

    // A batch file that cannot be written: the name is taken, the folders are not.
    testsupport::writeFile(maps / "Berlin.rfa", level("Berlin"));
    f.p.programFolder = f.dir.folder() + "missing/";
    EXPECT_THROW(intake::chooseArchive(f.p, maps.folder() + "Berlin.rfa"), StepError);
    EXPECT_EQ(f.p.mapName, "Berlin.rfa");
    EXPECT_EQ(f.p.archiveBaseName, "earlier");
    EXPECT_EQ(f.p.levelFolder, "earlier\\");
}

TEST(SourceSelection, aMapArchiveMayFillOnlyItsOwnLevelFolder)
{
    TempDir dir;
    const std::string ok = "bf1942/levels/Berlin/init.con";
    struct Case {
        const char* why;
        std::vector<std::string> names;
        const char* refused;  // the entry the message names; empty when accepted
    };
    const Case cases[] = {
        {"own level, any case, either slash", {ok, "BF1942\\Levels\\berlin\\init\\terrain.con"}, ""},
        {"the state file of the program folder", {ok, "memory.tvl", "temp/stats.tvl"}, "memory.tvl"},
        {"the pathmap state file", {"temp/pathf.tvl"}, "temp/pathf.tvl"},
        {"another level", {ok, "bf1942/levels/Paris/init.con"}, "bf1942/levels/Paris/init.con"},
        {"the addon of the same level", {"bf1942/levels/Berlin_001/ai.con"}, "bf1942/levels/Berlin_001/ai.con"},
        {"the network merge's folder",
         {"Network/bf1942/levels/Berlin/init.con"},
         "Network/bf1942/levels/Berlin/init.con"},
        {"a plugin the window would load", {"imageformats/libX.so"}, "imageformats/libX.so"},
        {"a tool the batches run", {"rfapack"}, "rfapack"},
        {"a file named like the level folder", {"bf1942/levels/Berlin"}, "bf1942/levels/Berlin"},
        {"climbing out of the level",
         {"bf1942/levels/Berlin/../../memory.tvl"},
         "bf1942/levels/Berlin/../../memory.tvl"},
        {"a program file inside the level", {"bf1942/levels/Berlin/setup.exe"}, "bf1942/levels/Berlin/setup.exe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& name : c.names)
            entries.emplace_back(name, "x");
        testsupport::writeFile(dir / "Berlin.rfa", testsupport::rawArchive(entries));
        const std::string error
            = testsupport::errorOf([&] { intake::checkMapArchive(dir.folder() + "Berlin.rfa", "Berlin"); });
        if (*c.refused == '\0') {
            EXPECT_EQ(error, "no error");
        } else {
            EXPECT_NE(error.find("Berlin.rfa\" is refused: its entry \"" + std::string(c.refused) + "\""),
                      std::string::npos)
                << error;
        }
    }

    // A damaged table is refused as well, naming the archive.
    testsupport::writeFile(dir / "Berlin.rfa", std::string("\xff\xff\xff\x7f") + std::string(40, '\0'));
    const std::string damaged = testsupport::errorOf([&] { intake::checkArchive(dir.folder() + "Berlin.rfa"); });
    EXPECT_NE(damaged.find("Berlin.rfa\" is damaged"), std::string::npos) << damaged;
}

// What the unpacking left is checked against the archive itself, since the command
// interpreter's exit status may hide a failed rfaunpack.
TEST(SourceSelection, anUnpackingIsCheckedAgainstTheArchivesEntries)
{
    ProgramFolder f;
    TempDir maps;
    testsupport::writeFile(maps / "Berlin.rfa",
                           testsupport::rawArchive({{"bf1942/levels/Berlin/init.con", "rem\r\n"},
                                                    {"bf1942\\levels\\Berlin\\Init\\terrain.con", "size"},
                                                    {"bf1942/levels/Berlin/empty.con", ""}}));
    const std::string picked = maps.folder() + "Berlin.rfa";
    const auto level = f.dir / "bf1942/levels/Berlin";
    struct Case {
        const char* why;
        std::function<void()> change;
        const char* missing;  // the file the message names; empty when the unpacking is whole
    };
    const Case cases[] = {
        {"whole (letter case of the folders as the unpacker merged them)", [] {}, ""},
        {"a file missing", [&] { std::filesystem::remove(level / "init.con"); }, "init.con"},
        {"a file cut short", [&] { testsupport::writeFile(level / "init/terrain.con", "siz"); }, "terrain.con"},
        {"a folder in a file's place",
         [&] {
             std::filesystem::remove(level / "empty.con");
             std::filesystem::create_directories(level / "empty.con");
         },
         "empty.con"},
        {"nothing unpacked", [&] { std::filesystem::remove_all(f.dir / "bf1942/levels"); }, "init.con"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(f.dir / "bf1942/levels");
        testsupport::writeFile(level / "init.con", "rem\r\n");
        testsupport::writeFile(level / "init/terrain.con", "size");
        testsupport::writeFile(level / "empty.con", "");
        c.change();
        const std::string error = testsupport::errorOf([&] { intake::checkUnpacking(f.p, picked); });
        if (*c.missing == '\0') {
            EXPECT_EQ(error, "no error");
        } else {
            EXPECT_NE(error.find("The unpacking of \"" + picked + "\" did not end well"), std::string::npos) << error;
            EXPECT_NE(error.find(std::string(c.missing) + "\" is missing or incomplete"), std::string::npos) << error;
        }
    }
}
