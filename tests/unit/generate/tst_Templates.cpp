// The AI templates delivered in the build tree's "temp/con files": the game skips or
// crashes on names it does not know, so every name they use must be made, once, in
// the order ai.con runs them.
#include "generate/MainAiScript.h"
#include "lines/LineList.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using namespace tarvelon;

namespace {

// Reads a template from the "temp/con files" folder under the build tree root that the macro
// TARVELON_BUILD_ROOT gives.
std::string templateBytes(const std::string& name)
{
    return testsupport::readFile(fs::path(TARVELON_BUILD_ROOT) / "temp/con files" / name);
}

// Splits on whitespace, so tabs, repeated blanks and line ends never produce empty words.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// True only when std::stod consumes the whole text: "12" and "-0.5" pass, "12x" stops after "12"
// and fails, and an empty text throws and fails.
bool isNumber(const std::string& text)
{
    std::size_t used = 0;
    try {
        std::stod(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

// Words accepted as the first argument of setStrategicObjectsModifier.
const std::set<std::string> objectTypes = {
    "Flank",          "Centre",      "Base",       "Close",  "Remote",   "AirSpawner",  "LandSpawner", "NavalSpawner",
    "SoldierSpawner", "StrongPoint", "ChokePoint", "Bridge", "AirField", "SupplyPoint", "Route",       "ControlPoint",
    "North",          "West",        "South",      "East",   "Front",    "Safe",        "Enemy",       "Neutral"};
// Words accepted as the counter, the sixth word of createConstantCondition.
const std::set<std::string> counters = {"Ticket",
                                        "ControlPoint",
                                        "Time",
                                        "StartTime",
                                        "Attacks",
                                        "Defences",
                                        "NumberOfFriendlyAreas",
                                        "NumberOfNeutralAreas",
                                        "NumberOfHostileAreas",
                                        "Flank",
                                        "Centre",
                                        "Base",
                                        "Close",
                                        "Remote",
                                        "Route",
                                        "Bridge",
                                        "North",
                                        "West",
                                        "South",
                                        "East",
                                        "Front"};
// Words accepted as the comparison, the fourth word of createConstantCondition.
const std::set<std::string> comparisons = {"Equal", "EqualGreater", "EqualSmaller"};
// The only words setConditionStrength may take.
const std::set<std::string> strengths
    = {"Required", "RequiredPositive", "RequiredNegative", "Advisory", "AdvisoryPositive", "AdvisoryNegative"};

// What the three files make, read in the order ai.con runs them.
struct Made {
    // Maps each condition name to its strength. An empty string marks a condition that was made
    // but never given a strength, which the last test reports.
    std::map<std::string, std::string> conditionStrength;
    // Maps each prerequisite to the conditions added to it, in the order they were added.
    std::map<std::string, std::vector<std::string>> prerequisiteConditions;
    // Maps each strategy to its setting commands, each holding the last value given.
    std::map<std::string, std::map<std::string, std::string>> strategySettings;
    // Strategy names in the order they were created.
    std::vector<std::string> strategies;
    // Every problem found, as "file:line: what", so the test can report all of them rather than
    // stop at the first.
    std::vector<std::string> faults;

    void fault(const std::string& file, std::size_t line, const std::string& what)
    {
        // The loop index is zero-based, so one is added to give the line number an editor shows.
        faults.push_back(file + ":" + std::to_string(line + 1) + ": " + what);
    }

    // Checks one template line by line and records what it makes. The current condition,
    // prerequisite and strategy reset with each call, but the maps persist, so a later file can
    // refer only to names made by files read before it.
    void read(const std::string& file)
    {
        const auto script = lines::LineList::fromBytes(templateBytes(file));
        std::string condition, prerequisite, strategy;
        for (std::size_t i = 0; i < script.count(); ++i) {
            const auto w = wordsOf(script.at(std::ptrdiff_t(i)));
            if (w.empty() || w[0] == "rem")
                continue;
            const std::string& cmd = w[0];
            // The allowed word counts include the command itself. setStrategicObjectsModifier may
            // take an owner status as an optional fourth word.
            static const std::map<std::string, std::vector<std::size_t>> arity
                = {{"aiStrategy.createConstantCondition", {7}},
                   {"aiStrategy.setConditionStrength", {2}},
                   {"aiStrategy.setIsAbortCondition", {2}},
                   {"aiStrategy.createPrerequisite", {2}},
                   {"aiStrategy.addCondition", {3}},
                   {"aiStrategy.createStrategy", {2}},
                   {"aiStrategy.setPrerequisite", {2}},
                   {"aiStrategy.Aggression", {2}},
                   {"aiStrategy.NumberOfAttacks", {2}},
                   {"aiStrategy.NumberOfDefences", {2}},
                   {"aiStrategy.TimeLimit", {2}},
                   {"aiStrategy.setStrategicObjectsModifier", {3, 4}}};
            const auto known = arity.find(cmd);
            if (known == arity.end()) {
                fault(file, i, "unknown command " + cmd);
                continue;
            }
            // A line whose word count is not in the allowed list is reported and not checked any
            // further.
            if (std::find(known->second.begin(), known->second.end(), w.size()) == known->second.end()) {
                fault(file, i, "wrong number of arguments: " + script.at(std::ptrdiff_t(i)));
                continue;
            }
            if (cmd == "aiStrategy.createConstantCondition") {
                // A duplicate is reported, yet it still becomes the current condition and its
                // strength is reset to empty.
                if (conditionStrength.count(w[1]))
                    fault(file, i, "condition made twice: " + w[1]);
                // Words 2 to 6 must be the type, the comparison, the side, the counter and a
                // number.
                if ((w[2] != "Crisp" && w[2] != "Fuzzy") || !comparisons.count(w[3])
                    || (w[4] != "Friendly" && w[4] != "Enemy") || !counters.count(w[5]) || !isNumber(w[6]))
                    fault(file, i, "unknown word in condition " + w[1]);
                condition = w[1];
                conditionStrength[condition] = "";
            } else if (cmd == "aiStrategy.setConditionStrength") {
                // A strength applies to the latest condition made in this file; a strength with no
                // condition before it, or with an unknown word, is a fault.
                if (condition.empty() || !strengths.count(w[1]))
                    fault(file, i, "strength without condition or unknown: " + w[1]);
                else
                    conditionStrength[condition] = w[1];
            } else if (cmd == "aiStrategy.setIsAbortCondition") {
                if (condition.empty() || (w[1] != "0" && w[1] != "1"))
                    fault(file, i, "abort flag");
            } else if (cmd == "aiStrategy.createPrerequisite") {
                if (prerequisiteConditions.count(w[1]))
                    fault(file, i, "prerequisite made twice: " + w[1]);
                prerequisite = w[1];
                // operator[] creates an empty condition list, so a prerequisite with no conditions
                // still counts as made.
                prerequisiteConditions[prerequisite];
            } else if (cmd == "aiStrategy.addCondition") {
                if (prerequisite.empty())
                    fault(file, i, "condition added before any prerequisite");
                else if (!conditionStrength.count(w[1]) || !isNumber(w[2]))
                    fault(file, i, "unknown condition or weight: " + w[1] + " " + w[2]);
                else
                    prerequisiteConditions[prerequisite].push_back(w[1]);
            } else if (cmd == "aiStrategy.createStrategy") {
                if (strategySettings.count(w[1]))
                    fault(file, i, "strategy made twice: " + w[1]);
                strategy = w[1];
                strategies.push_back(strategy);
                strategySettings[strategy];
            } else if (strategy.empty()) {
                fault(file, i, cmd + " before any strategy");
            } else if (cmd == "aiStrategy.setPrerequisite") {
                if (!prerequisiteConditions.count(w[1]))
                    fault(file, i, "unknown prerequisite: " + w[1]);
                else
                    strategySettings[strategy][cmd] = w[1];
            } else if (cmd == "aiStrategy.setStrategicObjectsModifier") {
                // With three words there is no status to check.
                const bool statusOk = w.size() == 3 || w[3] == "Owned" || w[3] == "Hostile" || w[3] == "Neutral";
                if (!statusOk || !objectTypes.count(w[1]) || !isNumber(w[2]))
                    fault(file, i, "modifier " + script.at(std::ptrdiff_t(i)));
            } else if (!isNumber(w[1])) {
                fault(file, i, cmd + " needs a number");
            } else {
                strategySettings[strategy][cmd] = w[1];
            }
        }
    }
};

}  // namespace

TEST(Templates, areCrLfTextWithAHeader)
{
    for (const char* name : {"conditions.con", "strategies.con", "prerequisites.con"}) {
        SCOPED_TRACE(name);
        const std::string bytes = templateBytes(name);
        ASSERT_FALSE(bytes.empty());
        // The bytes equal their withCrLf form only when there is nothing to convert, that is, when
        // every line break is already CR LF.
        EXPECT_EQ(lines::withCrLf(bytes), bytes) << "a line break other than CR LF";
        EXPECT_TRUE(bytes.ends_with("\r\n"));
        EXPECT_TRUE(bytes.starts_with("rem "));
        EXPECT_EQ(bytes.find('\t'), std::string::npos);
    }
}

TEST(Templates, makeEveryStrategyAiConAddsWithKnownNamesOnly)
{
    Made made;
    // The order of ai.con: conditions, prerequisites, Strategies.
    for (const char* name : {"conditions.con", "prerequisites.con", "strategies.con"})
        made.read(name);
    // Each fault becomes its own failure, so a single run lists all of them.
    for (const auto& f : made.faults)
        ADD_FAILURE() << f;

    // The names ai.con gives both sides, in its order.
    std::vector<std::string> added1, added2;
    const auto aiCon = generate::mainAiScript(2048);
    for (const auto& line : aiCon.lines()) {
        const auto w = wordsOf(line);
        // Only three-word ai.addSAIStrategy lines count. A side word of "1" goes to added1, and
        // any other side word goes to added2.
        if (w.size() == 3 && w[0] == "ai.addSAIStrategy")
            (w[1] == "1" ? added1 : added2).push_back(w[2]);
    }
    // Both sides must add the same seven strategies in the same order. The templates must make
    // exactly those names, compared as sets, so order and duplicates are ignored.
    ASSERT_EQ(added1.size(), 7u);
    EXPECT_EQ(added1, added2);
    EXPECT_EQ(std::set<std::string>(made.strategies.begin(), made.strategies.end()),
              std::set<std::string>(added1.begin(), added1.end()));

    const std::string header = templateBytes("strategies.con");
    for (const auto& strategy : made.strategies) {
        SCOPED_TRACE(strategy);
        // Each strategy needs a rem line starting right after a CR LF, naming the strategy and
        // then a blank; the file's first line therefore cannot serve as that explanation.
        EXPECT_NE(header.find("\r\nrem " + strategy + " "), std::string::npos) << "no rem line explains it";
        const auto& settings = made.strategySettings[strategy];
        for (const char* setting :
             {"aiStrategy.Aggression", "aiStrategy.NumberOfAttacks", "aiStrategy.NumberOfDefences",
              "aiStrategy.TimeLimit", "aiStrategy.setPrerequisite"})
            EXPECT_TRUE(settings.count(setting)) << setting;
        // A missing prerequisite is already reported by the loop above, so the score check is
        // skipped for that strategy.
        if (!settings.count("aiStrategy.setPrerequisite"))
            continue;
        // A side needs a positive score to pick anything: every prerequisite has a
        // term that adds when it is positive.
        bool positiveTerm = false;
        // A prerequisite passes once any of its conditions has the strength Advisory or
        // AdvisoryPositive.
        for (const auto& c : made.prerequisiteConditions[settings.at("aiStrategy.setPrerequisite")])
            positiveTerm = positiveTerm || made.conditionStrength[c] == "AdvisoryPositive"
                || made.conditionStrength[c] == "Advisory";
        EXPECT_TRUE(positiveTerm);
    }
    // A condition never given a strength still holds the empty string it was given when it was
    // created.
    for (const auto& [condition, strength] : made.conditionStrength)
        EXPECT_FALSE(strength.empty()) << condition << " has no strength";
}
