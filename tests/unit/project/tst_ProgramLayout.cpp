/*
 * Checks the addon naming: a map's addon is its name plus _001, placed in bf1942\levels of the
 * program folder. Only a nonempty name followed by exactly _001 counts as an addon name.
 */
#include "project/ProgramLayout.h"

#include <gtest/gtest.h>

using namespace tarvelon::project;

TEST(ProgramLayout, theAddonIsNamedAfterItsMap)
{
    EXPECT_EQ(layout::addonName("Berlin"), "Berlin_001");
    EXPECT_EQ(layout::addonFolder("C:\\Tarvelon\\", "Berlin"), "C:\\Tarvelon\\bf1942\\levels\\Berlin_001\\");

    struct Case {
        const char* name;
        bool addon;
    };
    const Case cases[] = {
        {"Berlin_001", true}, {"b_001", true},       {"_001", false},  // no map before it
        {"Berlin", false},    {"Berlin_002", false}, {"Berlin_001x", false}, {"Berlin_001\\", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout::isAddonName(c.name), c.addon) << c.name;
}
