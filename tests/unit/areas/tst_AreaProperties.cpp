/*
 * Pins the fixed tables of area kinds, vehicle kinds and side choices that the areas code reads,
 * and checks that looking a side up by Side value and by number agree with the side table. Kind
 * and vehicle rows are copied into local structs so each whole table compares in one EXPECT_EQ.
 */
#include "areas/AreaProperties.h"
#include "areas/RecordedAreas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarvelon::areas;

// The panels, the areas file and the script lines are all made from these tables, so
// this is where their words are pinned.
TEST(AreaProperties, theTablesAsGiven)
{
    struct Kind {
        std::string caption, fileWord, engineWord;
        bool operator==(const Kind&) const = default;
    };
    std::vector<Kind> kinds;
    // Pointers to the AreaProperties bool member that each kind row and vehicle row sets; the loop
    // below requires every pointer to differ.
    std::vector<bool AreaProperties::*> fields;
    for (const AreaKind& k : areaKinds) {
        kinds.push_back({k.caption, k.fileWord, k.engineWord});
        fields.push_back(k.ticked);
    }
    // In the order of the flag lines.
    EXPECT_EQ(kinds,
              (std::vector<Kind>{
                  {"Base", "Base", "Base"},
                  {"ControlPoint", "ControlPoint", "ControlPoint"},
                  {"Struggling Point", "StrugglingPoint", "StrongPoint"},
                  {"Airfield", "Airfield", "AirField"},
                  {"Flank (over the borders)", "Flank", "Flank"},
                  {"Center", "Center", "Centre"},
              }));

    struct Vehicle {
        std::string caption, hint, fileField, searchType;
        bool operator==(const Vehicle&) const = default;
    };
    std::vector<Vehicle> vehicles;
    for (const VehicleKind& v : vehicleKinds) {
        vehicles.push_back({v.caption, v.hint, v.fileField, v.searchType});
        fields.push_back(v.allowed);
    }
    EXPECT_EQ(vehicles,
              (std::vector<Vehicle>{{"light vehicles", "Jeeps, Boote, etc.", "light", "Car"},
                                    {"heavy vehicles", "Panzer, Bomber, etc.", "heavy", "Tank"}}));
    // No two rows tick the same field.
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j)
            EXPECT_NE(fields[i], fields[j]) << i << " and " << j;

    std::vector<std::pair<std::string, int>> sides;
    for (const SideChoice& s : sideChoices)
        sides.emplace_back(s.caption, s.number);
    EXPECT_EQ(sides, (std::vector<std::pair<std::string, int>>{{"Team 1", 1}, {"Team2", 2}, {"Neutral", 0}}));
    // The message that asks for a side names each option.
    for (const SideChoice& s : sideChoices)
        EXPECT_NE(std::string(chooseSide).find(s.caption), std::string::npos) << s.caption;
}

TEST(AreaProperties, sidesByNumberAndBack)
{
    // Each side choice must survive the trip from Side to choice to number to choice and back to
    // the same Side.
    for (const SideChoice& s : sideChoices) {
        ASSERT_NE(sideChoice(s.side), nullptr);
        EXPECT_EQ(sideChoice(s.side)->number, s.number);
        ASSERT_NE(sideNumbered(s.number), nullptr);
        EXPECT_EQ(sideNumbered(s.number)->side, s.side);
    }
    EXPECT_EQ(sideChoice(Side::None), nullptr);
    // Neither a negative number nor one past the table is a side; one shifted by 32 bits would
    // turn into 0, Neutral's number, if the lookup cut it to 32 bits, so this checks the full
    // 64-bit value is compared.
    for (const std::int64_t none : {std::int64_t(-1), std::int64_t(3), std::int64_t(1) << 32})
        EXPECT_EQ(sideNumbered(none), nullptr) << none;
}
