/*
 * Checks the batch lines that the packing steps build, comparing whole line lists so any change in
 * spacing, quoting or order fails. First-packing lines put two blanks between the level folder and
 * the level path, while network-merge unpack and pack lines use single blanks. Each builder quotes
 * only the arguments that hold a blank. Every builder also throws, naming the value and "in a
 * batch file", when any argument holds a command-interpreter special character.
 */
#include "packing/BatchLines.h"

#include "PackingTestSupport.h"

#include <gtest/gtest.h>

using namespace tarvelon;
using testsupport::contains;
using testsupport::errorOf;

TEST(BatchLines, firstPackingKeepsTwoBlanksAfter001AndQuotesOnlyWhatNeedsIt)
{
    // The chosen path is what the save dialog returned, without the ".rfa" the builder appends.
    struct Case {
        const char* why;
        const char* mapName;
        const char* chosen;
        lines::LineList expected;
    };
    // Traced: "D:\Addons\Berlin_001" gives the packed name "Berlin_001.rfa", copied from
    // "C:\Tarvelon\" to the chosen path plus ".rfa". A typed ".rfa" is not stripped, so it
    // doubles. A forward-slash path still yields "Berlin_001" from its last component, and the
    // copy keeps its slashes.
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
        EXPECT_EQ(packing::firstPackLines("C:\\Tarvelon\\", c.mapName, c.chosen), c.expected);
    }
}

TEST(BatchLines, networkMergeLinesUseSingleBlanks)
{
    // Six lines, map first and then addon: each archive is copied into the network folder,
    // unpacked by its bare name, then its copy is deleted.
    EXPECT_EQ(packing::mergeUnpackLines("C:\\T\\Network\\", "D:\\Maps\\Berlin.rfa", "Berlin",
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
    EXPECT_EQ(packing::mergePackLines("Berlin", "Berlin.joined.rfa"),
              (lines::LineList{"rfaPack.exe bf1942\\levels\\Berlin bf1942/levels/Berlin \"Berlin.joined.rfa\""}));

    // Names with blanks: the bare tool arguments are quoted, nothing else changes.
    const auto unpack = packing::mergeUnpackLines("C:\\T\\Network\\", "D:\\El Alamein.rfa", "El Alamein",
                                                  "D:\\El Alamein_001.rfa", "El Alamein_001");
    // Index 1 and index 4 are the rfaunpack lines of the map and of the addon.
    EXPECT_EQ(unpack.at(1), "rfaunpack.exe \"El Alamein.rfa\"");
    EXPECT_EQ(unpack.at(4), "rfaunpack.exe \"El Alamein_001.rfa\"");
    EXPECT_EQ(packing::mergePackLines("El Alamein", "El Alamein.joined.rfa").at(0),
              "rfaPack.exe \"bf1942\\levels\\El Alamein\" \"bf1942/levels/El Alamein\" \"El Alamein.joined.rfa\"");
}

TEST(BatchLines, everyValueWithASpecialCharacterIsRefused)
{
    // "R&D" is placed into one argument at a time. errorOf yields "no error" when nothing throws,
    // so a builder that accepted the value fails both checks below.
    const std::string bad = "R&D";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"level name", [&] { packing::firstPackLines("C:\\T\\", bad, "D:\\x"); }},
        {"archive name", [&] { packing::firstPackLines("C:\\T\\", "Berlin", "D:\\" + bad); }},
        {"archive folder", [&] { packing::firstPackLines("C:\\T\\", "Berlin", "D:\\" + bad + "\\x"); }},
        {"program folder", [&] { packing::firstPackLines("C:\\" + bad + "\\", "Berlin", "D:\\x"); }},
        {"map archive", [&] { packing::mergeUnpackLines("N\\", "D:\\" + bad + ".rfa", "a", "b.rfa", "b"); }},
        {"map name", [&] { packing::mergeUnpackLines("N\\", "a.rfa", bad, "b.rfa", "b"); }},
        {"addon archive", [&] { packing::mergeUnpackLines("N\\", "a.rfa", "a", bad + ".rfa", "b"); }},
        {"addon name", [&] { packing::mergeUnpackLines("N\\", "a.rfa", "a", "b.rfa", bad); }},
        {"merged map name", [&] { packing::mergePackLines(bad, "a.joined.rfa"); }},
        {"joined archive", [&] { packing::mergePackLines("a", bad + ".rfa"); }},
    };
    for (const auto& [why, build] : cases) {
        SCOPED_TRACE(why);
        const std::string message = errorOf(build);
        EXPECT_TRUE(contains(message, "R&D")) << message;
        EXPECT_TRUE(contains(message, "in a batch file")) << message;
    }
}
