/*
 * Checks the command line's areas file from outside. parseAreasFile turns a JSON array into
 * AreaEntry values, areasFileText writes a proposal out, and usageText names the words the file
 * may use. One test reads a file field by field. Another writes every kind, vehicle and side
 * choice and reads each back. A third feeds a table of bad files and matches each error text. The
 * last changes and truncates a valid file byte by byte, and accepts only success or
 * AreasFileError.
 */
#include "cli/AreasFile.h"
#include "cli/CommandLine.h"
#include "cli/ProposedAreas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tarvelon;
using cli::AreasFileError;
using cli::parseAreasFile;

namespace {

// One valid area; cases below replace one of its fields.
std::string area(const std::string& name = R"("Bunker")", const std::string& extra = "",
                 const std::string& first = "[100, 50]", const std::string& side = "1")
{
    // The defaults form a valid area: first [100, 50] and second [60, 90] differ in both x and y.
    // extra is spliced in after side, so it must start with a comma.
    return R"({"name": )" + name + R"(, "first": )" + first + R"(, "second": [60, 90], "priority": 50, "side": )" + side
        + extra + "}";
}

// "(accepted)" makes a file that should have been refused show up as a mismatch, since it holds
// none of the expected error texts.
std::string problemOf(const std::string& json)
{
    try {
        parseAreasFile(json);
    } catch (const AreasFileError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(AreasFile, readsEveryFieldInFileOrder)
{
    const auto list = parseAreasFile(R"([
        {"name": "Bunker", "first": [100, 50], "second": [60, 90], "priority": 50, "light": true,
         "heavy": false, "kinds": ["Base"], "side": 1, "neighbours": ["Village"]},
        {"name": "Village", "first": [-10, 100], "second": [260, 600], "priority": -3, "heavy": true,
         "kinds": ["ControlPoint", "StrugglingPoint", "Airfield", "Flank", "Center"], "side": 2,
         "orderPosition": [-40, 3000], "neighbours": ["Village", "Bunker"]},
        {"name": " ", "first": [1, 1], "second": [2, 2], "priority": 0, "side": 0}
    ])");
    ASSERT_EQ(list.size(), 3u);
    const cli::AreaEntry& bunker = list[0];
    const areas::AreaProperties& bunkerPanel = bunker.properties;
    EXPECT_EQ(bunkerPanel.name, "Bunker");
    EXPECT_EQ(bunker.first, (areas::Pixel{100, 50}));
    EXPECT_EQ(bunker.second, (areas::Pixel{60, 90}));
    // The priority is kept as the panel's text "50", not as a number.
    EXPECT_EQ(bunkerPanel.priorityText, "50");
    EXPECT_TRUE(bunkerPanel.lightVehicles);
    EXPECT_FALSE(bunkerPanel.heavyVehicles);
    EXPECT_TRUE(bunkerPanel.base);
    EXPECT_FALSE(bunkerPanel.controlPoint);
    // Side 1 reads as Team1; side 0 reads as Neutral (see blanks below).
    EXPECT_EQ(bunkerPanel.side, areas::Side::Team1);
    EXPECT_EQ(bunker.neighbours, std::vector<std::string>{"Village"});
    // No "orderPosition" field leaves the optional empty.
    EXPECT_FALSE(bunkerPanel.orderPosition);

    // Points outside the picture, a negative priority, every kind, its own name as a
    // neighbour: all as the window lets a user enter them.
    const areas::AreaProperties& panel = list[1].properties;
    EXPECT_EQ(list[1].first, (areas::Pixel{-10, 100}));
    EXPECT_EQ(panel.name, "Village");
    EXPECT_EQ(panel.priorityText, "-3");
    EXPECT_FALSE(panel.lightVehicles);
    EXPECT_TRUE(panel.heavyVehicles);
    EXPECT_FALSE(panel.base);
    EXPECT_TRUE(panel.controlPoint && panel.strugglingPoint && panel.airfield && panel.flank && panel.center);
    EXPECT_EQ(panel.side, areas::Side::Team2);
    EXPECT_EQ(panel.orderPosition, (areas::Position{-40, 3000}));

    // A name of blanks is a name; optional fields default to unticked.
    const areas::AreaProperties& blanks = list[2].properties;
    EXPECT_EQ(blanks.name, " ");
    EXPECT_EQ(blanks.side, areas::Side::Neutral);
    EXPECT_FALSE(blanks.lightVehicles || blanks.heavyVehicles || blanks.base);
    EXPECT_TRUE(list[2].neighbours.empty());
}

// One area per kind, vehicle and side, written as "propose" writes them and read back:
// each choice comes back alone, and the help names each word the file may use.
TEST(AreasFile, everyChoiceTravelsThroughTheFileAlone)
{
    areas::Proposal proposal;
    // Each area is named A0, A1, … from the count so far. It starts neutral with every choice off,
    // then choose turns exactly one choice on.
    const auto add = [&](const std::function<void(areas::AreaProperties&)>& choose) {
        areas::ProposedArea a;
        a.first = {10, 10};
        a.second = {20, 20};
        a.properties.name = "A" + std::to_string(proposal.areas.size());
        a.properties.priorityText = "5";
        a.properties.side = areas::Side::Neutral;
        choose(a.properties);
        proposal.areas.push_back(a);
    };
    for (const areas::AreaKind& kind : areas::areaKinds)
        add([&](areas::AreaProperties& p) { p.*kind.ticked = true; });
    for (const areas::VehicleKind& vehicles : areas::vehicleKinds)
        add([&](areas::AreaProperties& p) { p.*vehicles.allowed = true; });
    for (const areas::SideChoice& side : areas::sideChoices)
        add([&](areas::AreaProperties& p) { p.side = side.side; });

    const std::string text = cli::areasFileText(proposal);
    const auto list = parseAreasFile(text);
    ASSERT_EQ(list.size(), proposal.areas.size());
    // Comparing the kind and vehicle ticks as one vector fails if a choice leaks into any other
    // field on the way through the file.
    const auto choices = [](const areas::AreaProperties& p) {
        std::vector<bool> ticked;
        for (const areas::AreaKind& kind : areas::areaKinds)
            ticked.push_back(p.*kind.ticked);
        for (const areas::VehicleKind& vehicles : areas::vehicleKinds)
            ticked.push_back(p.*vehicles.allowed);
        return ticked;
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(proposal.areas[i].properties.name);
        EXPECT_EQ(choices(list[i].properties), choices(proposal.areas[i].properties));
        EXPECT_EQ(list[i].properties.side, proposal.areas[i].properties.side);
    }

    const std::string usage = cli::usageText;
    for (const areas::AreaKind& kind : areas::areaKinds) {
        // Each kind's word must appear quoted in the written file and also in the usage text.
        EXPECT_NE(text.find(std::string("\"") + kind.fileWord + "\""), std::string::npos) << kind.fileWord;
        EXPECT_NE(usage.find(kind.fileWord), std::string::npos) << kind.fileWord;
    }
    for (const areas::VehicleKind& vehicles : areas::vehicleKinds)
        EXPECT_NE(usage.find(std::string("\"") + vehicles.fileField + "\""), std::string::npos) << vehicles.fileField;
    for (const areas::SideChoice& side : areas::sideChoices)
        EXPECT_NE(usage.find(std::to_string(side.number) + " " + side.caption), std::string::npos) << side.caption;
}

TEST(AreasFile, namesTheAreaAndFieldOfEveryProblem)
{
    struct Case {
        const char* why;
        std::string json;
        std::string problem;
    };
    // Each expected text is a substring of the message, so some cases check only part of it.
    // areas[i] counts from 0, and the name in parentheses appears only once a valid name was read,
    // so "empty name" shows none. The limits sit one past the allowed range: 100000001 for a
    // coordinate, 2147483648 for a priority, -2147483649 for an order position. The 100000
    // brackets must be refused at 16 levels.
    const Case cases[] = {
        {"not JSON", "[{\"name\": ", "not valid JSON: "},
        {"not an array", "{}", "the file must hold a JSON array of areas"},
        {"no area", "[]", "the array holds no area"},
        {"area not an object", "[" + area() + ", 5]", "areas[1]: an area must be a JSON object"},
        {"name missing", R"([{"first": [1, 2], "second": [3, 4], "priority": 1, "side": 1}])",
         "areas[0]: field \"name\" is missing"},
        {"side missing", R"([{"name": "A", "first": [1, 2], "second": [3, 4], "priority": 1}])",
         "areas[0] (\"A\"): field \"side\" is missing"},
        {"misspelt field", "[" + area(R"("Bunker")", R"(, "neighbors": [])") + "]",
         "areas[0] (\"Bunker\"): unknown field \"neighbors\""},
        {"empty name", "[" + area(R"("")") + "]", "areas[0]: field \"name\" is empty"},
        {"name not text", "[" + area("7") + "]", "areas[0]: field \"name\" must be a text"},
        {"line break in name", "[" + area(R"("Bun\nker")") + "]", "holds a line break"},
        {"one coordinate", "[" + area(R"("B")", "", "[100]") + "]",
         "areas[0] (\"B\"): field \"first\" must be two whole numbers [x, y]"},
        {"fraction", "[" + area(R"("B")", "", "[100.5, 3]") + "]", "field \"first\" x must be a whole number"},
        {"text coordinate", "[" + area(R"("B")", "", R"([1, "3"])") + "]", "field \"first\" y must be a whole number"},
        {"out of reach", "[" + area(R"("B")", "", "[1, 100000001]") + "]",
         "field \"first\" y must lie between -100000000 and 100000000"},
        {"same column", "[" + area(R"("B")", "", "[60, 10]") + "]", "share a row or a column"},
        {"same row", "[" + area(R"("B")", "", "[10, 90]") + "]", "share a row or a column"},
        {"priority beyond 32 bits",
         R"([{"name": "A", "first": [1, 2], "second": [3, 4], "priority": 2147483648, "side": 1}])",
         "field \"priority\" must lie between -2147483648 and 2147483647"},
        {"priority as text", R"([{"name": "A", "first": [1, 2], "second": [3, 4], "priority": "5", "side": 1}])",
         "field \"priority\" must be a whole number"},
        {"flag as text", "[" + area(R"("B")", R"(, "light": "yes")") + "]", "field \"light\" must be true or false"},
        {"unknown kind", "[" + area(R"("B")", R"(, "kinds": ["Bunker"])") + "]", "unknown kind \"Bunker\""},
        {"kinds not a list", "[" + area(R"("B")", R"(, "kinds": "Base")") + "]",
         "field \"kinds\" must be an array of texts"},
        {"side 3", "[" + area(R"("B")", "", "[100, 50]", "3") + "]",
         "field \"side\" (0 Neutral, 1 Team 1, 2 Team2) must lie between 0 and 2"},
        {"side as text", "[" + area(R"("B")", "", "[100, 50]", R"("Team 1")") + "]", "must be a whole number"},
        {"order position of one number", "[" + area(R"("B")", R"(, "orderPosition": [5])") + "]",
         "areas[0] (\"B\"): field \"orderPosition\" must be two whole numbers [x, y] in world units"},
        {"order position a fraction", "[" + area(R"("B")", R"(, "orderPosition": [5, 0.5])") + "]",
         "field \"orderPosition\" y must be a whole number"},
        {"order position beyond 32 bits", "[" + area(R"("B")", R"(, "orderPosition": [-2147483649, 0])") + "]",
         "field \"orderPosition\" x must lie between"},
        {"unknown neighbour", "[" + area() + ", " + area(R"("Village")", R"(, "neighbours": ["Bunkr"])") + "]",
         "areas[1] (\"Village\"): neighbour \"Bunkr\" is not the name of any area"},
        {"repeated field", R"([{"name": "A", "first": [1, 2], "second": [3, 4], "priority": 1, "side": 1, "side": 2}])",
         "areas[0]: field \"side\" appears twice"},
        {"deep nesting", std::string(100000, '['), "the JSON nests more than 16 levels deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string problem = problemOf(c.json);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

// The parser takes hostile bytes: whatever comes, it parses or answers with AreasFileError,
// never with another exception; a cut file is always refused.
TEST(AreasFile, answersAnyBytesWithItsOwnError)
{
    const std::string valid = "[" + area() + "]";
    const auto parsedOrRefused = [](const std::string& bytes) {
        try {
            parseAreasFile(bytes);
        } catch (const AreasFileError&) {}
    };
    // At every position, each of the five bytes replaces the byte there. The file may parse or be
    // refused, but may not throw anything else.
    for (std::size_t cut = 0; cut < valid.size(); ++cut) {
        for (const char c : {'\0', '"', '\xff', '{', '9'}) {
            std::string bytes = valid;
            bytes[cut] = c;
            EXPECT_NO_THROW(parsedOrRefused(bytes)) << "byte " << cut << " set to " << int(c);
        }
        // The cut runs from 0 to one byte short of the whole, so every proper prefix, the empty
        // one included, must be refused.
        EXPECT_THROW(parseAreasFile(valid.substr(0, cut)), AreasFileError) << "cut after " << cut << " bytes";
    }
}
