// Bad input at start-up and on the map tab: the remembered game folder, the map
// source (an unpacked level or an archive, planted files included) and its inspection.

#include "BadInputRows.h"

#include "intake/InspectMap.h"
#include "intake/SourceSelection.h"
#include "platform/BatchFile.h"
#include "platform/Files.h"
#include "project/GameFolder.h"

#include <gtest/gtest.h>

#include <random>

namespace fs = std::filesystem;
using namespace tarvelon;
using namespace tarvelon::badinput;
using testsupport::Bench;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Fills a string of the given size with bytes drawn from a Mersenne Twister seeded with the
// caller's seed, so a row's garbage is the same on every run and different seeds (1 and 2 below)
// give different contents.
std::string garbage(std::size_t size, unsigned seed)
{
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    // Only the low eight bits of each 32-bit draw are kept, so any byte value may appear, NUL
    // included.
    for (char& c : bytes)
        c = char(engine() & 0xff);
    return bytes;
}

// This is the message expected when the archive was never unpacked, so the Berlin level has no
// terrain script below the program folder.
const std::string terrainBerlin = "Cannot open file \"{prog}bf1942/levels/Berlin/init/terrain.con\".";

// A map archive that would plant a file outside its own level folder, through the
// window's step and the command line alike: refused before anything is written.
std::vector<Row> plantingRows()
{
    // Each archive pairs one of these names with a valid init.con for Berlin, so the refusal can
    // come only from the planted entry.
    const char* const planted[] = {
        "memory.tvl",
        "temp/pathf.tvl",
        "bf1942/levels/Paris/init.con",
        "Network/bf1942/levels/Berlin/init.con",
        "imageformats/libX.so",
        "rfapack",
    };
    std::vector<Row> rows;
    for (const char* name : planted) {
        // The name is captured by value because the row's prepare step runs after this loop has
        // ended.
        const auto prepare = [name](Bench& b) {
            b.rawArchive("Berlin.rfa", {{"bf1942/levels/Berlin/init.con", "ok"}, {name, "planted"}});
            remember(b);
        };
        // Built from the planted name, so each row checks that the message names the exact entry
        // that was refused.
        const std::string refusal
            = "~The archive \"{user}Berlin.rfa\" is refused: its entry \"" + std::string(name) + "\" lies outside*";
        // This is the window's route: the archive step must show the refusal and leave the project
        // as it was when remembered.
        rows.push_back({name,
                        "Image12Click (archive)",
                        prepare,
                        logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Berlin.rfa"); }),
                        box(refusal),
                        {"*"},
                        unchanged});
        // The command-line route uses the same prepared bench and expects exit status 1 with the
        // same message. It has no state check of its own.
        rows.push_back({name,
                        "tarvelon-cli addon",
                        prepare,
                        [](Bench& b) {
                            return cli(b, {"addon", b.user + "Berlin.rfa"});
                        },
                        exitWith(1, refusal),
                        {"*"}});
    }
    return rows;
}

}  // namespace

// The game folder and "memory.tvl", read at start-up (FormShow stops with it).
TEST(BadInput, startUp)
{
    // The two permission rows are marked Unprivileged because permission bits stop only a user
    // without elevated rights.
    const std::vector<Row> rows = {
        {"memory.tvl that cannot be read",
         "start-up restore (FormShow)",
         [](Bench& b) {
             writeFile(b.dir / "prog/memory.tvl", "D:\\Games\\BF1942\\");
             // With every permission bit removed, the restore at start-up cannot open memory.tvl
             // even though the file exists.
             fs::permissions(b.dir / "prog/memory.tvl", fs::perms::none);
         },
         logic([](Bench& b) { project::restoreGameFolder(b.project); }),
         box("Cannot open file \"{prog}memory.tvl\"."),
         {"memory.tvl"},
         {},
         As::Unprivileged},
        {"read-only program folder",
         "Button5Click (memory.tvl)",
         [](Bench& b) {
             writeFile(b.dir / "prog/memory.tvl", "D:\\Games\\BF1942\\");
             // The old memory.tvl stays readable, but confirmGameFolder cannot create the new one
             // in the read-only folder.
             readOnly(b.dir / "prog");
         },
         logic([](Bench& b) { project::confirmGameFolder(b.project, "D:\\Other\\"); }),
         box("Cannot create file \"{prog}memory.tvl\"."),
         {"*"},
         {},
         As::Unprivileged},
        {"full disk (failing write)",
         "Button5Click (memory.tvl)",
         [](Bench& b) { writeFile(b.dir / "prog/memory.tvl", "D:\\Games\\BF1942\\"); },
         logic([](Bench& b) {
             // The failure is forced through the platform's testing switch, so the create error
             // appears without a real full disk.
             platform::testing::setWritesFail(true);
             project::confirmGameFolder(b.project, "D:\\Other\\");
         }),
         box("Cannot create file \"{prog}memory.tvl\"."),
         {"memory.tvl"}},
    };
    runRows(rows);
}

TEST(BadInput, mapSource)
{
    using intake::SourceKind;
    const std::vector<Row> rows = {
        {"full disk at unpack.bat",
         "Image12Click (archive)",
         [](Bench& b) {
             // The earlier folder and base name let the after-check show that a failed unpack.bat
             // keeps them. The mapName field still takes the new archive name.
             b.archive();
             b.project.levelFolder = "D:\\earlier\\";
             b.project.archiveBaseName = "earlier";
         },
         logic([](Bench& b) {
             platform::testing::setWritesFail(true);
             intake::chooseArchive(b.project, b.user + "Berlin.rfa");
         }),
         box("Cannot create file \"{prog}unpack.bat\"."),
         {"*"},
         [](Bench& b) {
             EXPECT_EQ(b.project.mapName, "Berlin.rfa");
             EXPECT_EQ(b.project.levelFolder, "D:\\earlier\\");
             EXPECT_EQ(b.project.archiveBaseName, "earlier");
         }},
        {"read-only program folder",
         "Image12Click (archive)",
         [](Bench& b) {
             b.archive();
             readOnly(b.dir / "prog");
         },
         logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Berlin.rfa"); }),
         box("Cannot create file \"{prog}unpack.bat\"."),
         {"*"},
         {},
         As::Unprivileged},
        {"a batch file the shell cannot start",
         "Image12Click (archive), then OK",
         [](Bench& b) { b.archive(); },
         logic([](Bench& b) {
             // The runner is pointed at a path that does not exist, so the batch never starts and
             // nothing is unpacked.
             platform::setBatchRunner((b.dir / "no-such-runner").string());
             const platform::BatchProcess batch = intake::chooseArchive(b.project, b.user + "Berlin.rfa");
             EXPECT_FALSE(batch.started());
             // The project is remembered after the choice, so the check compares against that
             // state. The failed inspection that follows must leave it unchanged.
             remember(b);
             // This stands for the OK press. With nothing unpacked, it fails on Berlin's missing
             // terrain script.
             intake::inspectMap(b.project, SourceKind::Archive);
         }),
         box(terrainBerlin),
         {},
         unchanged},
        {"an archive whose table is garbage",
         "Image12Click (archive)",
         [](Bench& b) {
             // 3000 random bytes stand where an archive table should be. The archive is reported
             // damaged and no unpack.bat is written.
             writeFile(b.dir / "user/Berlin.rfa", garbage(3000, 1));
             remember(b);
         },
         logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Berlin.rfa"); }),
         box("~The archive \"{user}Berlin.rfa\" is damaged: *"),
         {"*"},
         [](Bench& b) {
             unchanged(b);
             noFile(b, b.prog + "unpack.bat");
         }},
        {"an archive whose level folder is not named like the file",
         "Image12Click (archive)",
         [](Bench& b) {
             // The file is named Berlin but its only level folder is Paris, so every entry lies
             // outside the expected level folder and the archive is refused.
             b.archive("Berlin.rfa", "Paris");
             remember(b);
         },
         logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Berlin.rfa"); }),
         box("~The archive \"{user}Berlin.rfa\" is refused: its entry \"bf1942/levels/Paris/*\" lies outside the "
             "level folder \"bf1942/levels/Berlin/\"*"),
         {"*"},
         [](Bench& b) {
             unchanged(b);
             noFile(b, b.prog + "unpack.bat");
         }},
        {"a map name with a command-interpreter special character (archive)",
         "Image12Click (archive)",
         [](Bench& b) {
             // The '&' in the archive's own name must be refused before any batch line is built
             // from it.
             b.archive("Ber&lin.rfa");
             remember(b);
         },
         logic([](Bench& b) { intake::chooseArchive(b.project, b.user + "Ber&lin.rfa"); }),
         box("~Cannot use \"Ber&lin.rfa\" in a batch file: *Rename the archive."),
         {"*"},
         unchanged},
        {"a map name with a command-interpreter special character (level folder)",
         "Image12Click (unpacked)",
         [](Bench& b) {
             // The '%' sits in the level folder's name, so the unpacked route refuses it and asks
             // for the folder to be renamed.
             b.map("Ber%lin");
             remember(b);
         },
         logic([](Bench& b) { intake::chooseUnpackedMap(b.project, b.user + "Ber%lin\\init.con"); }),
         box("~Cannot use \"Ber%lin\" in a batch file: *Rename the level folder."),
         {"*"},
         unchanged},
    };
    runRows(rows);
}

TEST(BadInput, inspection)
{
    using intake::SourceKind;
    const std::vector<Row> rows = {
        {"no map picked (empty levelFolder)",
         "Button1Click (OK)",
         [](Bench& b) {
             // The level folder is empty here, so inspection looks for "init/terrain.con" with no
             // folder in front, as the expected message shows.
             b.enterEmptyFolder();
             remember(b);
         },
         logic([](Bench& b) { intake::inspectMap(b.project, SourceKind::Archive); }),
         box("Cannot open file \"init/terrain.con\"."),
         {"*"},
         unchanged},
        {"a terrain script without a world size line",
         "Button1Click (OK)",
         [](Bench& b) {
             intake::chooseUnpackedMap(b.project, b.map());
             // Neither line counts as a size line: the first has a trailing blank and the second a
             // leading tab. The after-check therefore expects the fallback of 4096 with scale 8
             // and no message.
             writeFile(b.dir / "user/Berlin/init/terrain.con",
                       "GeometryTemplate.worldSize 2048 \r\n\tGeometryTemplate.worldSize 1024\r\n");
         },
         logic([](Bench& b) { intake::inspectMap(b.project, SourceKind::Unpacked); }),
         nothing(),
         {"*"},
         [](Bench& b) {
             EXPECT_EQ(b.project.worldSize, 4096);
             EXPECT_EQ(b.project.mapScale, 8);
         }},
        {"a terrain script that links to a file outside the level",
         "Button1Click (OK)",
         [](Bench& b) {
             intake::chooseUnpackedMap(b.project, b.map());
             writeFile(b.dir / "user/secret.con", "GeometryTemplate.worldSize 1024\r\n");
             fs::remove(b.dir / "user/Berlin/init/terrain.con");
             // terrain.con is replaced by a link to a file outside the level folder. Inspection
             // must refuse to read it and keep the project unchanged, even though the target holds
             // a valid size line.
             fs::create_symlink(b.dir / "user/secret.con", b.dir / "user/Berlin/init/terrain.con");
             remember(b);
         },
         logic([](Bench& b) { intake::inspectMap(b.project, SourceKind::Unpacked); }),
         box("The file \"{user}Berlin\\init\\terrain.con\" is a link that leads outside the level folder "
             "\"{user}Berlin\\\"; it is not read."),
         {"*"},
         unchanged},
        {"a terrain script that is binary garbage",
         "Button1Click (OK)",
         [](Bench& b) {
             intake::chooseUnpackedMap(b.project, b.map());
             // 64 KiB of random bytes hold no size line, so inspection ends without a message and
             // falls back to 4096 with scale 8.
             writeFile(b.dir / "user/Berlin/init/terrain.con", garbage(1 << 16, 2));
         },
         logic([](Bench& b) { intake::inspectMap(b.project, SourceKind::Unpacked); }),
         nothing(),
         {"*"},
         [](Bench& b) {
             EXPECT_EQ(b.project.worldSize, 4096);
             EXPECT_EQ(b.project.mapScale, 8);
         }},
    };
    runRows(rows);
}

TEST(BadInput, plantedFilesInAMapArchive)
{
    // The same planted-file rows are run through both the window's step and the command line.
    runRows(plantingRows());
}
