/*
 * Checks the batch-file lines that the program writes for the archive tools and for copies. The
 * tests pin which lines appear, where blanks fall and which arguments are quoted. Any value
 * holding a command-interpreter special character is refused with a message that names it. The
 * builders return line lists, and their exact text is compared.
 */
#include "project/BatchLines.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tarvelon;
using testsupport::errorOf;

namespace {

// True when part occurs anywhere in text; used to check refusal messages without pinning their
// whole wording.
bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(BatchLines, mapArchiveIsCopiedUnpackedAndDeletedUnlessItLiesInTheProgramFolder)
{
    // The program folder in program form, with a trailing backslash; archives from elsewhere are
    // copied into it.
    const std::string prog = "C:\\Tarvelon\\";
    struct Case {
        const char* why;
        const char* archive;
        std::vector<std::string> lines;
    };
    // The unpack line always ends in a blank after the archive name, and only a name with a blank
    // is quoted. The copy and delete lines quote both paths.
    const Case cases[] = {
        {"archive elsewhere",
         "D:\\Maps\\Berlin.rfa",
         {"copy \"D:\\Maps\\Berlin.rfa\" \"C:\\Tarvelon\\Berlin.rfa\"", "rfaunpack.exe Berlin.rfa ",
          "del \"C:\\Tarvelon\\Berlin.rfa\""}},
        {"blank in the folder only",
         "D:\\My Maps\\Berlin.RFA",
         {"copy \"D:\\My Maps\\Berlin.RFA\" \"C:\\Tarvelon\\Berlin.RFA\"", "rfaunpack.exe Berlin.RFA ",
          "del \"C:\\Tarvelon\\Berlin.RFA\""}},
        {"blank in the file name is quoted, final blank kept",
         "D:\\Maps\\Old Berlin.rfa",
         {"copy \"D:\\Maps\\Old Berlin.rfa\" \"C:\\Tarvelon\\Old Berlin.rfa\"", "rfaunpack.exe \"Old Berlin.rfa\" ",
          "del \"C:\\Tarvelon\\Old Berlin.rfa\""}},
        {"in the program folder: no copy, no delete of the user's archive",
         "c:/tarvelon/Berlin.rfa",
         {"rfaunpack.exe Berlin.rfa "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // In the last case the program folder is recognised despite lower case and forward
        // slashes, so the user's archive is neither copied in nor deleted afterwards.
        EXPECT_EQ(project::unpackBatchLines(prog, c.archive).lines(), c.lines);
    }
}

TEST(BatchLines, firstPackingKeepsTwoBlanksAfter001AndQuotesOnlyWhatNeedsIt)
{
    struct Case {
        const char* why;
        const char* mapName;
        const char* chosen;
        lines::LineList expected;
    };
    // Two blanks stand between the addon folder and the level path. The archive name is always
    // quoted, and the two folder arguments only when they hold a blank. The archive is named after
    // the chosen path's last part plus .rfa and is copied beside it, whatever separators the
    // chosen path uses.
    const Case cases[] = {
        {"plain names",
         "Berlin",
         "D:\\Addons\\Berlin_001",
         {"rfaPack.exe bf1942\\levels\\Berlin_001  bf1942/levels/Berlin \"Berlin_001.rfa\"",
          "copy \"C:\\Tarvelon\\Berlin_001.rfa\" \"D:\\Addons\\Berlin_001.rfa\""}},
        {"extension typed into the dialog gets a second one",
         "Berlin",
         "D:\\Addons\\Berlin_001.rfa",
         {"rfaPack.exe bf1942\\levels\\Berlin_001  bf1942/levels/Berlin \"Berlin_001.rfa.rfa\"",
          "copy \"C:\\Tarvelon\\Berlin_001.rfa.rfa\" \"D:\\Addons\\Berlin_001.rfa.rfa\""}},
        {"level name with a blank is quoted in both arguments",
         "El Alamein",
         "D:\\My Addons\\El Alamein_001",
         {"rfaPack.exe \"bf1942\\levels\\El Alamein_001\"  \"bf1942/levels/El Alamein\" \"El Alamein_001.rfa\"",
          "copy \"C:\\Tarvelon\\El Alamein_001.rfa\" \"D:\\My Addons\\El Alamein_001.rfa\""}},
        {"a dialog on Linux returns forward slashes",
         "Berlin",
         "/home/me/Berlin_001",
         {"rfaPack.exe bf1942\\levels\\Berlin_001  bf1942/levels/Berlin \"Berlin_001.rfa\"",
          "copy \"C:\\Tarvelon\\Berlin_001.rfa\" \"/home/me/Berlin_001.rfa\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The level folder in the pack line follows the map name, Berlin giving Berlin_001, even
        // when the chosen file already ends in .rfa.
        EXPECT_EQ(project::firstPackLines("C:\\Tarvelon\\", c.mapName, c.chosen), c.expected);
    }
}

TEST(BatchLines, networkMergeLinesUseSingleBlanks)
{
    // Unlike the first packing, these lines use single blanks and no trailing blank. Each archive
    // is copied into the Network folder, unpacked there, and its copy is deleted.
    EXPECT_EQ(project::mergeUnpackLines("C:\\T\\Network\\", "D:\\Maps\\Berlin.rfa", "Berlin",
                                        "D:\\Addons\\Berlin_001.rfa", "Berlin_001"),
              (lines::LineList{
                  "copy \"D:\\Maps\\Berlin.rfa\" \"C:\\T\\Network\\Berlin.rfa\"",
                  "rfaunpack.exe Berlin.rfa",
                  "del \"C:\\T\\Network\\Berlin.rfa\"",
                  "copy \"D:\\Addons\\Berlin_001.rfa\" \"C:\\T\\Network\\Berlin_001.rfa\"",
                  "rfaunpack.exe Berlin_001.rfa",
                  "del \"C:\\T\\Network\\Berlin_001.rfa\"",
              }));
    // Packing only: the program itself puts the joined archive in the map archive's place.
    EXPECT_EQ(project::mergePackLines("Berlin", "Berlin.joined.rfa"),
              (lines::LineList{"rfaPack.exe bf1942\\levels\\Berlin bf1942/levels/Berlin \"Berlin.joined.rfa\""}));

    // Names with blanks: the bare tool arguments are quoted, nothing else changes.
    const auto unpack = project::mergeUnpackLines("C:\\T\\Network\\", "D:\\El Alamein.rfa", "El Alamein",
                                                  "D:\\El Alamein_001.rfa", "El Alamein_001");
    // Entries 1 and 4 are the two unpack lines, in the order shown in the list above.
    EXPECT_EQ(unpack.at(1), "rfaunpack.exe \"El Alamein.rfa\"");
    EXPECT_EQ(unpack.at(4), "rfaunpack.exe \"El Alamein_001.rfa\"");
    EXPECT_EQ(project::mergePackLines("El Alamein", "El Alamein.joined.rfa").at(0),
              "rfaPack.exe \"bf1942\\levels\\El Alamein\" \"bf1942/levels/El Alamein\" \"El Alamein.joined.rfa\"");
}

// Each input of the four builders is tried on its own with & inside it. Every one must be refused,
// and the message must quote the value and say that it cannot go in a batch file.
TEST(BatchLines, everyValueWithASpecialCharacterIsRefused)
{
    const std::string bad = "R&D";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"picked map archive", [&] { project::unpackBatchLines("C:\\T\\", "D:\\" + bad + "\\a.rfa"); }},
        {"program folder of the unpacking", [&] { project::unpackBatchLines("C:\\" + bad + "\\", "D:\\a.rfa"); }},
        {"level name", [&] { project::firstPackLines("C:\\T\\", bad, "D:\\x"); }},
        {"archive name", [&] { project::firstPackLines("C:\\T\\", "Berlin", "D:\\" + bad); }},
        {"archive folder", [&] { project::firstPackLines("C:\\T\\", "Berlin", "D:\\" + bad + "\\x"); }},
        {"program folder", [&] { project::firstPackLines("C:\\" + bad + "\\", "Berlin", "D:\\x"); }},
        {"map archive", [&] { project::mergeUnpackLines("N\\", "D:\\" + bad + ".rfa", "a", "b.rfa", "b"); }},
        {"map name", [&] { project::mergeUnpackLines("N\\", "a.rfa", bad, "b.rfa", "b"); }},
        {"addon archive", [&] { project::mergeUnpackLines("N\\", "a.rfa", "a", bad + ".rfa", "b"); }},
        {"addon name", [&] { project::mergeUnpackLines("N\\", "a.rfa", "a", "b.rfa", bad); }},
        {"merged map name", [&] { project::mergePackLines(bad, "a.joined.rfa"); }},
        {"joined archive", [&] { project::mergePackLines("a", bad + ".rfa"); }},
    };
    for (const auto& [why, build] : cases) {
        SCOPED_TRACE(why);
        // A builder that does not throw gives errorOf's "no error", which fails both checks below.
        const std::string message = errorOf(build);
        EXPECT_TRUE(contains(message, "R&D")) << message;
        EXPECT_TRUE(contains(message, "in a batch file")) << message;
    }
}
