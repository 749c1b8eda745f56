/*
 * Checks how the game folder is kept in memory.tvl in the program folder. Restoring reads only the
 * file's first line into gamePath. Choosing takes the folder of a picked file. Confirming writes
 * the typed text to the file.
 */
#include "project/GameFolder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarvelon;
using testsupport::TempDir;

TEST(GameFolder, restoresTheFirstLineOfTheMemoryFile)
{
    struct Case {
        const char* why;
        std::optional<std::string> file;
        std::optional<std::string> restored;
    };
    // Either kind of line break ends the first line. An empty file restores an empty path, and no
    // case checks that the path exists.
    const Case cases[] = {
        {"no file keeps the field", {}, {}},
        {"one line without a break", "C:\\Games\\BF1942\\", "C:\\Games\\BF1942\\"},
        {"one line with a break", "C:\\Games\\BF1942\\\r\n", "C:\\Games\\BF1942\\"},
        {"several lines: only the first", "C:\\A\\\nC:\\B\\\n", "C:\\A\\"},
        {"empty file gives empty", "", ""},
        {"a folder that does not exist is restored as well", "Q:\\nowhere\\", "Q:\\nowhere\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TempDir dir;
        if (c.file)
            testsupport::writeFile(dir / "memory.tvl", *c.file);
        project::MapProject p;
        p.programFolder = dir.folder();
        // With no file the result has no value, and gamePath keeps its empty start.
        EXPECT_EQ(project::restoreGameFolder(p), c.restored);
        EXPECT_EQ(p.gamePath, c.restored.value_or(""));
    }
}

TEST(GameFolder, choosingTakesTheFolderAndConfirmingWritesTheFieldUnchanged)
{
    TempDir dir;
    project::MapProject p;
    p.programFolder = dir.folder();
    EXPECT_EQ(project::chooseGameFolder(p, "C:\\Games\\BF1942\\NotTheGame.exe"), "C:\\Games\\BF1942\\");
    EXPECT_EQ(p.gamePath, "C:\\Games\\BF1942\\");

    testsupport::writeFile(dir / "memory.tvl", "old contents\r\nsecond\r\n");
    // The typed text replaces the whole file as it is, trailing blank kept and no break added,
    // while gamePath keeps the folder chosen before.
    project::confirmGameFolder(p, "D:\\typed by hand ");
    EXPECT_EQ(testsupport::readFile(dir / "memory.tvl"), "D:\\typed by hand ");
    EXPECT_EQ(p.gamePath, "C:\\Games\\BF1942\\");
}

TEST(GameFolder, confirmingIntoAMissingFolderFailsNamingTheFile)
{
    project::MapProject p;
    p.programFolder = "/nonexistent-tarvelon-folder/";
    EXPECT_EQ(testsupport::errorOf([&] { project::confirmGameFolder(p, "x"); }),
              "Cannot create file \"/nonexistent-tarvelon-folder/memory.tvl\".");
}
