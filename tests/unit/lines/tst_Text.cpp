/*
 * Tests the text helpers. They cover whole-number and decimal parsing, number formatting for
 * scripts, and path splitting at either slash. They also cover trimming, ASCII-only case folding
 * and comparison, and quoting and joining.
 */
#include "lines/Text.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tarvelon::lines;
using tarvelon::testsupport::errorOf;

TEST(Text, convertsWholeNumbersOrNamesTheText)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // A leading blank is accepted, but a leading tab or a trailing blank is not, and neither is
    // anything outside the 32-bit signed range. Leading zeros are allowed ("007" gives 7).
    const Case cases[] = {
        {"12", 12},
        {" 12", 12},
        {"-5", -5},
        {"+7", 7},
        {"0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"12 ", {}},
        {"1.5", {}},
        {"", {}},
        {"abc", {}},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"-", {}},
        {" ", {}},
        {"\t12", {}},
        {"99999999999999999999", {}},
        {"Priority (from 1 - 200)", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.value)
            EXPECT_EQ(toInt(c.text), *c.value);
        else
            EXPECT_EQ(errorOf([&] { toInt(c.text); }), "'" + std::string(c.text) + "' is not a valid integer value.");
    }
}

TEST(Text, formatsNumbersAsTheScriptsWantThem)
{
    EXPECT_EQ(formatInt(-80), "-80");
    EXPECT_EQ(formatInt(2048), "2048");
    // Whole values print without a decimal point or fraction, and large ones print without an
    // exponent.
    EXPECT_EQ(formatFloat(1768.0), "1768");
    EXPECT_EQ(formatFloat(-10.0), "-10");
    EXPECT_EQ(formatFloat(0.0), "0");
    EXPECT_EQ(formatFloat(0.5), "0.5");
    EXPECT_EQ(formatFloat(123456789012.0), "123456789012");
}

TEST(Text, splitsPathsAtEitherSlash)
{
    // folderPart keeps the last separator, whether backslash or slash, and gives "" when there is
    // none.
    EXPECT_EQ(folderPart("D:\\Games\\Berlin\\init.con"), "D:\\Games\\Berlin\\");
    EXPECT_EQ(folderPart("/home/u/Berlin/init.con"), "/home/u/Berlin/");
    EXPECT_EQ(folderPart("C:\\maps/x.rfa"), "C:\\maps/");
    EXPECT_EQ(folderPart("init.con"), "");
    EXPECT_EQ(fileName("D:\\Games\\Berlin.rfa"), "Berlin.rfa");
    EXPECT_EQ(fileName("/a/b/Berlin.RFA"), "Berlin.RFA");
    EXPECT_EQ(fileName("plain"), "plain");
    // fileName is the text after the last separator, so a path ending in one gives "".
    EXPECT_EQ(fileName("ends\\"), "");
}

TEST(Text, archiveNamesLoseTheirLastFourCharactersWhateverTheyAre)
{
    // The last four characters are dropped whatever they are, so ".zip" goes as well as ".RFA". A
    // text shorter than four gives "".
    EXPECT_EQ(withoutLastFour("Berlin.RFA"), "Berlin");
    EXPECT_EQ(withoutLastFour("Berlin.zip"), "Berlin");
    EXPECT_EQ(withoutLastFour(".rfa"), "");
    EXPECT_EQ(withoutLastFour("abc"), "");
}

TEST(Text, readsNumbersAsScriptsWriteThem)
{
    // Signs, a leading or trailing decimal point and exponents count as numbers; blanks, commas,
    // hex and a bare exponent mark do not.
    for (const char* number : {"0", "-3", "+7", "1024.5", "-0.25", ".5", "5.", "1e3", "2.5E-2"})
        EXPECT_TRUE(isNumber(number)) << number;
    for (const char* other : {"", "-", ".", "v_arg1", "1,5", "1.2.3", "1e", "12a", " 1", "0x10", "1 2"})
        EXPECT_FALSE(isNumber(other)) << other;

    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // toNumber returns no value both for non-numbers and for numbers out of double range such as
    // 1e999. A blank on either side also gives no value.
    const Case cases[] = {
        {"+7", 7.0},     {"-0.25", -0.25},  {".5", 0.5},   {"5.", 5.0},
        {"1e3", 1000.0}, {"2.5E-2", 0.025}, {"1e999", {}},  // a number, but beyond a double
        {"-1e999", {}},  {"v_arg1", {}},    {" 1", {}},    {"1 ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toNumber(c.text), c.value);
    }
}

TEST(Text, trimsBlanksAndTabsOnly)
{
    struct Case {
        const char* text;
        const char* trimmedText;
    };
    // Only blanks and tabs are removed, from both ends; CR, LF and vertical tab stay.
    const Case cases[] = {
        {"  a b\t", "a b"},
        {"\t \t", ""},
        {"", ""},
        {"a", "a"},
        // Line ends and other control bytes are no blanks.
        {"\r a \n", "\r a \n"},
        {"\va\v", "\va\v"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimmed(c.text), c.trimmedText) << "[" << c.text << "]";
}

TEST(Text, comparesAsciiLettersWithoutRegardToCase)
{
    struct Case {
        const char* text;
        const char* other;
        bool equal, starts, ends;
    };
    // Only A–Z and a–z are folded, so 8-bit letters never match across case. An empty other text
    // is a prefix and a suffix of any text, yet is not equal to a non-empty one.
    const Case cases[] = {
        {"Init/Terrain.CON", "init/terrain.con", true, true, true},
        {"Berlin.RFA", ".rfa", false, false, true},
        {"V_arg1", "v_", false, true, false},
        {"con", "x.con", false, false, false},    // longer than the text
        {"\xC4x", "\xE4X", false, false, false},  // 8-bit letters stay as they are
        {"abc", "", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.other);
        EXPECT_EQ(equalsIgnoringCase(c.text, c.other), c.equal);
        EXPECT_EQ(startsWithIgnoringCase(c.text, c.other), c.starts);
        EXPECT_EQ(endsWithIgnoringCase(c.text, c.other), c.ends);
    }
    EXPECT_EQ(lowerAscii("AbC.\xC4"), "abc.\xC4");
    EXPECT_EQ(upperAscii("aBc.\xE4"), "ABC.\xE4");
}

TEST(Text, quotesAndJoins)
{
    EXPECT_EQ(quoted("Berlin_001"), "\"Berlin_001\"");
    EXPECT_EQ(quoted(""), "\"\"");
    EXPECT_EQ(joined({"Base", "Flank", "Center"}, ", "), "Base, Flank, Center");
    EXPECT_EQ(joined({"1/2", "3/4"}, ","), "1/2,3/4");
    EXPECT_EQ(joined({"only"}, ", "), "only");
    EXPECT_EQ(joined({}, ", "), "");
    // Two empty parts give just the separator: joining puts the separator between parts and adds
    // nothing else.
    EXPECT_EQ(joined({"", ""}, "-"), "-");
}
