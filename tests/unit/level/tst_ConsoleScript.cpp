/*
 * Tests how console scripts become commands and skipped lines, each tied to a file name and a
 * one-based line number. parseScript works on bytes already in memory, forEachCommand walks the
 * same bytes without building a script, and readScript opens a file first. The line numbers must
 * agree with lines::LineList for every kind of line ending. A file that cannot be opened is named
 * in the error.
 */
#include "level/ConsoleScript.h"
#include "lines/LineList.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace tarvelon;
using level::Command;
using level::Place;
using level::SkippedLine;

namespace {

Command command(std::size_t line, std::string word, std::vector<std::string> arguments)
{
    return Command{Place{"a.con", line}, std::move(word), std::move(arguments)};
}

}  // namespace

TEST(ConsoleScript, commandsAsTheGameReadsThem)
{
    const std::string bytes = "rem *** Object.absolutePosition 1/2/3 ***\r\n"  // 1
                              "\tobject.create  Spawner_1 \r\n"                // 2
                              "  OBJECT.absolutePosition\t10/20/30\t \r\n"     // 3
                              "\r\n"                                           // 4
                              "REM Object.absolutePosition 4/5/6\r\n"          // 5
                              "beginrem\r\n"                                   // 6
                              "Object.absolutePosition 7/8/9\r\n"              // 7
                              "  EndRem trailing words\r\n"                    // 8
                              "endrem\r\n"                                     // 9: stray
                              "rem\r\n"                                        // 10
                              "remark 1\r\n"                                   // 11: not a comment word
                              " \t \r\n"                                       // 12
                              "if v_arg1 == host";                             // 13, no line end
    const level::Script script = level::parseScript("a.con", bytes);
    EXPECT_EQ(script.file, "a.con");
    const std::vector<Command> expected = {
        command(2, "object.create", {"Spawner_1"}),
        command(3, "OBJECT.absolutePosition", {"10/20/30"}),
        command(11, "remark", {"1"}),
        command(13, "if", {"v_arg1", "==", "host"}),
    };
    EXPECT_EQ(script.commands, expected);
    const std::vector<SkippedLine> skipped = {{Place{"a.con", 9}, "endrem", "endrem without beginrem"}};
    EXPECT_EQ(script.skipped, skipped);
}

TEST(ConsoleScript, aBeginremThatNothingEndsCommentsOutTheRestAndIsNamed)
{
    const level::Script script
        = level::parseScript("b.con", "Object.create A\nbeginRem why\nObject.create B\nObject.create C\n");
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].word, "Object.create");
    ASSERT_EQ(script.skipped.size(), 1u);
    EXPECT_EQ(script.skipped[0].where, (Place{"b.con", 2}));
    EXPECT_EQ(script.skipped[0].text, "beginRem why");
}

TEST(ConsoleScript, lineNumbersAreThoseOfTheLineList)
{
    // Each command names its line: the line list's line of that number must hold it.
    const char* const cases[] = {
        "a 1\r\nb 2\r\nc 3",
        "a 1\nb 2\n\nc 3\n",
        "a 1\rb 2\r\rc 3\r",
        "a 1\r\n\rb 2\n\r\nc 3",
        "\r\n\r\na 1\r\r\nb",
        "\n\r",
        "",
    };
    for (const char* bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
        const lines::LineList list = lines::LineList::fromBytes(bytes);
        std::size_t seen = 0;
        // Every command's text must equal its line in the LineList at index line minus one. The
        // count check below makes each non-empty line yield exactly one command, so "\n\r" and ""
        // give none.
        level::forEachCommand(bytes, [&](const level::CommandView& c) {
            ++seen;
            ASSERT_GE(c.line, 1u);
            EXPECT_EQ(list.at(std::ptrdiff_t(c.line - 1)), c.text);
        });
        std::size_t nonEmpty = 0;
        for (const auto& line : list.lines())
            nonEmpty += line.empty() ? 0u : 1u;
        EXPECT_EQ(seen, nonEmpty);
    }
}

TEST(ConsoleScript, aScriptThatCannotBeReadIsNamed)
{
    testsupport::TempDir dir;
    const std::string path = dir.folder() + "Conquest\\ControlPoints.con";
    EXPECT_EQ(testsupport::errorOf([&] { level::readScript(path); }),
              "Cannot open file \"" + testsupport::slashed(path) + "\".");

    // The file is written under lower-case names but asked for as "Conquest\ControlPoints.con",
    // and it is still found. Each command keeps the path exactly as asked.
    testsupport::writeFile(dir / "conquest/controlpoints.con", "Object.create CP_1\r\n");
    const level::Script script = level::readScript(path);
    ASSERT_EQ(script.commands.size(), 1u);
    EXPECT_EQ(script.commands[0].where, (Place{path, 1}));
}
