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
    EXPECT_EQ(formatFloat(1768.0), "1768");
    EXPECT_EQ(formatFloat(-10.0), "-10");
    EXPECT_EQ(formatFloat(0.0), "0");
    EXPECT_EQ(formatFloat(0.5), "0.5");
    EXPECT_EQ(formatFloat(123456789012.0), "123456789012");
}

TEST(Text, splitsPathsAtEitherSlash)
{
    EXPECT_EQ(folderPart("D:\\Games\\Berlin\\init.con"), "D:\\Games\\Berlin\\");
    EXPECT_EQ(folderPart("/home/u/Berlin/init.con"), "/home/u/Berlin/");
    EXPECT_EQ(folderPart("C:\\maps/x.rfa"), "C:\\maps/");
    EXPECT_EQ(folderPart("init.con"), "");
    EXPECT_EQ(fileName("D:\\Games\\Berlin.rfa"), "Berlin.rfa");
    EXPECT_EQ(fileName("/a/b/Berlin.RFA"), "Berlin.RFA");
    EXPECT_EQ(fileName("plain"), "plain");
    EXPECT_EQ(fileName("ends\\"), "");
}

TEST(Text, archiveNamesLoseTheirLastFourCharactersWhateverTheyAre)
{
    EXPECT_EQ(withoutLastFour("Berlin.RFA"), "Berlin");
    EXPECT_EQ(withoutLastFour("Berlin.zip"), "Berlin");
    EXPECT_EQ(withoutLastFour(".rfa"), "");
    EXPECT_EQ(withoutLastFour("abc"), "");
}
