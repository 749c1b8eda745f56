/*
 * Tests LineList. fromBytes splits bytes at CR LF, at a lone LF and at a lone CR. toBytes writes
 * CR LF after every line, and toBytesWithoutFinalBreak writes it only between lines. Reading at()
 * outside the list gives an empty line, and removeFirst on an empty list does nothing. indexOf and
 * withCrLf are checked here as well.
 */
#include "lines/LineList.h"

#include <gtest/gtest.h>

using tarvelon::lines::LineList;

TEST(LineList, loadsEveryKindOfLineEnd)
{
    struct Case {
        const char* why;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A final line end does not add an empty line, but a line end alone gives one empty line. LF
    // followed by CR counts as two line ends, so an empty line lies between them. Bytes above 127
    // pass through unchanged.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF only", "a\nb\n", {"a", "b"}},
        {"CR only", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"empty line against one-blank line", "\r\n \r\n", {"", " "}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"empty file", "", {}},
        {"only a line end", "\r\n", {""}},
        {"8-bit bytes kept", "\xe4\xf6\xfc\r\n", {"\xe4\xf6\xfc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(LineList::fromBytes(c.bytes).lines(), c.lines);
    }
}

TEST(LineList, savesCrLfAfterEveryLineOrBetweenLines)
{
    const LineList list{"a", " ", "", "b"};
    EXPECT_EQ(list.toBytes(), "a\r\n \r\n\r\nb\r\n");
    EXPECT_EQ(list.toBytesWithoutFinalBreak(), "a\r\n \r\n\r\nb");
    EXPECT_EQ(LineList().toBytes(), "");
    // Saving and loading again gives back an equal list, blank and empty lines included.
    EXPECT_EQ(LineList::fromBytes(list.toBytes()), list);
}

TEST(LineList, readsPastTheEndAsEmptyAndRemovesFirstOfEmptyQuietly)
{
    LineList list{"x"};
    EXPECT_EQ(list.at(0), "x");
    // Both an index past the end and a negative index read as an empty line, not as an error.
    EXPECT_EQ(list.at(1), "");
    EXPECT_EQ(list.at(-1), "");
    list.removeFirst();
    EXPECT_TRUE(list.empty());
    // Removing from an already empty list raises no error and leaves it empty.
    list.removeFirst();
    EXPECT_TRUE(list.empty());
}

TEST(LineList, searchesWholeLinesIgnoringCaseWithBlanksCounting)
{
    // Whole lines are compared without regard to letter case, but a trailing blank or a leading
    // tab makes a line differ. Only the third line matches, so the result is 2.
    const LineList list{"ai.createAllMaps ", "\tai.createallmaps", "AI.CREATEALLMAPS", "ai.createallmaps"};
    EXPECT_EQ(list.indexOf("ai.createallmaps"), 2);
    EXPECT_EQ(list.indexOf("ai.createallmap"), -1);
    // -1 means no match; a prefix of a line ("ai.createallmap") is no match.
    EXPECT_EQ(LineList().indexOf(""), -1);
    // An empty search text matches an empty line.
    EXPECT_EQ((LineList{"", "x"}.indexOf("")), 0);
}

TEST(LineList, rewritesAnyLineBreakAsCrLfKeepingTheEnd)
{
    // CR LF stays as it is, while each lone LF or CR becomes CR LF; a break at the end is kept,
    // and none is added.
    EXPECT_EQ(tarvelon::lines::withCrLf("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(tarvelon::lines::withCrLf("a\n"), "a\r\n");
    EXPECT_EQ(tarvelon::lines::withCrLf(""), "");
}
