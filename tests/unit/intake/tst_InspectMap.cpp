/*
 * Tests how map inspection turns a level's terrain script into a world size and map scale, and
 * what it writes into the project and the returned texts. decideWorldSize is tested on line lists
 * alone. inspectMap runs against a temporary program folder whose terrain.con is written by the
 * Berlin fixture. The project's programFolder must be set before a level folder is built from it.
 * A failed inspection must leave the project as it was, so a later call can still succeed.
 */
#include "intake/InspectMap.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tarvelon;
using testsupport::slashed;
using testsupport::TempDir;

TEST(InspectMap, worldSizeFromTerrainLines)
{
    const std::string w1 = "GeometryTemplate.worldSize 1024";
    const std::string w2 = "GeometryTemplate.worldSize 2048";
    struct Case {
        const char* why;
        std::vector<std::string> lines;
        int size;
        int scale;
    };
    // A 2048 line wins even when a 1024 line comes first, and the match ignores letter case. A
    // line with a trailing blank, a leading tab or another number falls back to 4096, as does
    // having no such line. The scale follows the size: 1024 gives 2, 2048 gives 4 and 4096 gives
    // 8.
    const Case cases[] = {
        {"2048 before 1024", {w1, w2}, 2048, 4},
        {"1024 alone", {"rem x", w1}, 1024, 2},
        {"case ignored", {"GEOMETRYTEMPLATE.WORLDSIZE 1024"}, 1024, 2},
        {"trailing blank", {w1 + " "}, 4096, 8},
        {"leading tab", {"\t" + w1}, 4096, 8},
        {"other size", {"GeometryTemplate.worldSize 512"}, 4096, 8},
        {"neither line", {}, 4096, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const auto r = intake::decideWorldSize(lines::LineList(c.lines));
        EXPECT_EQ(r.worldSize, c.size);
        EXPECT_EQ(r.mapScale, c.scale);
    }
}

namespace {
struct Berlin {
    TempDir dir;
    project::MapProject p;
    Berlin() { p.programFolder = dir.folder(); }
    void terrain(const std::string& folder, const std::string& bytes)
    {
        testsupport::writeFile(dir / folder / "init/terrain.con", bytes);
    }
};
}  // namespace

TEST(InspectMap, archiveNamedBerlinShowsEveryText)
{
    Berlin b;
    b.terrain("bf1942/levels/Berlin", "GeometryTemplate.worldSize 2048\r\n");
    b.p.mapName = "Berlin.rfa";
    b.p.archiveBaseName = "Berlin";
    b.p.levelFolder = b.p.programFolder + "bf1942\\levels\\Berlin\\";

    const auto s = intake::inspectMap(b.p, intake::SourceKind::Archive);
    // An archive inspection drops the extension, so "Berlin.rfa" becomes "Berlin". The addon
    // folder is the level name with "_001" added.
    EXPECT_EQ(b.p.mapName, "Berlin");
    EXPECT_EQ(b.p.worldSize, 2048);
    EXPECT_EQ(b.p.mapScale, 4);
    EXPECT_EQ(b.p.levelFolder, b.p.programFolder + "bf1942\\levels\\Berlin\\");
    EXPECT_EQ(s.levelFolder, b.p.programFolder + "bf1942\\levels\\Berlin\\");
    EXPECT_EQ(s.worldSizeText, "2048");
    EXPECT_EQ(s.basePath, "bf1942/levels/Berlin");
    EXPECT_EQ(s.archiveText, "Is - RFA");
    EXPECT_EQ(s.mapName, "Berlin");
    EXPECT_EQ(s.addonFolder, "Tarvelon\\bf1942\\levels\\Berlin_001");
}

TEST(InspectMap, unpackedMapKeepsItsFolderAndName)
{
    Berlin b;
    b.terrain("maps/Berlin", "x\nGeometryTemplate.worldSize 1024\n");
    b.p.levelFolder = b.p.programFolder + "maps/Berlin/";
    b.p.mapName = "Berlin";

    const auto s = intake::inspectMap(b.p, intake::SourceKind::Unpacked);
    EXPECT_EQ(b.p.mapName, "Berlin");
    EXPECT_EQ(b.p.levelFolder, b.p.programFolder + "maps/Berlin/");
    EXPECT_EQ(s.levelFolder, b.p.levelFolder);
    EXPECT_EQ(s.archiveText, "Non - RFA");
    EXPECT_EQ(b.p.worldSize, 1024);
}

TEST(InspectMap, aFailedAttemptChangesNothingAndTheNameIsShortenedOnce)
{
    Berlin b;
    b.p.mapName = "Berlin.RFA";
    b.p.levelFolder = b.p.programFolder + "bf1942\\levels\\Berlin\\";
    const auto before = b.p.levelFolder;
    // Before terrain.con exists, the call fails naming the slashed path, and the name, size and
    // scale keep their earlier values.
    EXPECT_EQ(testsupport::errorOf([&] { intake::inspectMap(b.p, intake::SourceKind::Archive); }),
              "Cannot open file \"" + slashed(before + "init\\terrain.con") + "\".");
    EXPECT_EQ(b.p.mapName, "Berlin.RFA");
    EXPECT_EQ(b.p.worldSize, 0);
    EXPECT_EQ(b.p.mapScale, 0);

    // An empty script has no size line, so the retry gives 4096 and 8. "Berlin.RFA" loses its
    // upper-case extension as well.
    b.terrain("bf1942/levels/Berlin", "");
    intake::inspectMap(b.p, intake::SourceKind::Archive);
    EXPECT_EQ(b.p.mapName, "Berlin");
    EXPECT_EQ(b.p.worldSize, 4096);
    EXPECT_EQ(b.p.mapScale, 8);
}
