// Conditions, prerequisites and strategies of ai.con and the strategy files. Names are
// exact keys, looked up when the naming line runs: creation must come first.
#include "check/Checker.h"
#include "check/EngineWords.h"
#include "lines/LineList.h"
#include "lines/Text.h"

#include <algorithm>

namespace tarvelon::check::detail {

namespace {

// The four creation verbs that all feed the one condition table, compared after the verb has been
// lower-cased.
bool isConditionCreation(const std::string& verb)
{
    return verb == "createconstantcondition" || verb == "createhomogenouscondition"
        || verb == "createheterogeneouscondition" || verb == "createareacondition";
}

// Only the exact texts "1" and "2" count as sides; "01" does not.
bool isSide(const std::string& text)
{
    return text == "1" || text == "2";
}

}  // namespace

// Takes ai.addSAIStrategy and every aiStrategy.* line, returning true for all of them, even for a
// verb it does not know; it returns false only for other words. Uses are just collected here and
// resolved in finishStrategies, once every creation has been entered.
bool Checker::strategyLine(const Place& at, const Command& c)
{
    if (level::isWord(c.word, "ai.addsaistrategy")) {
        if (c.arguments.size() < 2) {
            add(Severity::Error, at, "write ai.addSAIStrategy SIDE STRATEGY");
            return true;
        }
        if (!isSide(c.arguments[0]))
            add(Severity::Error, at, "side " + inQuotes(c.arguments[0]) + " has no strategies: sides are 1 and 2");
        m_strategyUses.push_back(NamedUse{c.arguments[1], at});
        return true;
    }
    constexpr std::string_view prefix = "aistrategy.";
    if (!lines::startsWithIgnoringCase(c.word, prefix))
        return false;
    // The prefix is matched without regard to case, so the verb is lower-cased to compare with the
    // lower-case verbs below.
    const std::string verb = lines::lowerAscii(std::string_view(c.word).substr(prefix.size()));
    // A missing name becomes empty. Creation lines report it, and use lines record it as it is.
    const std::string name = c.arguments.empty() ? std::string() : c.arguments[0];
    // Registers name in table. When create returns the place of an earlier creation, the message
    // cites it. A repeated condition is only a warning, while a repeated prerequisite or strategy
    // is an error.
    const auto created = [&](NameTable& table, const char* what, Severity severity, const char* effect) {
        if (name.empty()) {
            add(Severity::Error, at, std::string(what) + " without a name: name it");
            return;
        }
        if (const auto first = table.create(name, at))
            add(severity, at,
                std::string(what) + " " + inQuotes(name) + " is created twice (first in " + first->file + " line "
                    + lines::formatInt(first->line) + "): " + effect + "; give one of them another name");
    };

    if (isConditionCreation(verb)) {
        created(m_conditions, "condition", Severity::Warning, "the second one replaces or misses the first");
    } else if (verb == "createprerequisite") {
        created(m_prerequisites, "prerequisite", Severity::Error, "the first stays active and takes the conditions");
        // Set even when the prerequisite has no name, so the addCondition lines after it are not
        // flagged; nothing here ever clears it.
        m_prerequisiteActive = true;
    } else if (verb == "addcondition") {
        if (!m_prerequisiteActive)
            add(Severity::Error, at,
                "addCondition before any createPrerequisite: the game crashes; create the prerequisite first");
        m_conditionUses.push_back(NamedUse{name, at});
    } else if (verb == "createstrategy") {
        created(m_strategies, "strategy", Severity::Error, "the second leaves no strategy active");
    } else if (verb == "setprerequisite") {
        m_prerequisiteUses.push_back(NamedUse{name, at});
    } else if (verb == "addrequiredprecedingstrategy" || verb == "addprohibitedprecedingstrategy") {
        m_strategyUses.push_back(NamedUse{name, at});
    } else if (verb == "forcestrategy") {
        m_strategyUses.push_back(NamedUse{name, at});
        // For forceStrategy the side is the second argument, unlike ai.addSAIStrategy, where it
        // comes first.
        if (c.arguments.size() < 2 || !isSide(c.arguments[1]))
            add(Severity::Error, at, "forceStrategy needs side 1 or 2 after the strategy's name");
    } else if (verb == "setstrategicobjectsmodifier") {
        const auto& words = modifierWords();
        if (std::find(words.begin(), words.end(), name) == words.end()) {
            // meantFlagWord proposes a known word close to the one given; when it finds none, the
            // whole list is offered instead.
            const std::string same = meantFlagWord(words, name);
            add(Severity::Error, at,
                "modifier type " + inQuotes(name) + " is not one the engine knows (a crash risk): "
                    + (same.empty() ? "use one of " + lines::joined(words, ", ") : "write " + inQuotes(same)));
        }
        // The factor must read as a number; the status, the third argument, is optional and
        // checked only when present.
        if (c.arguments.size() < 2 || !lines::toNumber(c.arguments[1]))
            add(Severity::Error, at, "modifier without a factor: write setStrategicObjectsModifier TYPE FACTOR");
        if (c.arguments.size() >= 3) {
            const auto& statuses = modifierStatusWords();
            if (std::find(statuses.begin(), statuses.end(), c.arguments[2]) == statuses.end())
                add(Severity::Error, at,
                    "status " + inQuotes(c.arguments[2]) + " is none of " + lines::joined(statuses, ", ")
                        + ": write one of them");
        }
    }
    return true;
}

// Runs after all files have been read. Each use needs a creation of lower order; a creation that
// comes later is an error that cites its place, and an unknown name gets table.similar's
// suggestion or a line to add. Every condition use suggests createConstantCondition, although four
// verbs create conditions.
void Checker::finishStrategies()
{
    const auto resolve = [&](const std::vector<NamedUse>& uses, const NameTable& table, const std::string& what,
                             const std::string& creator) {
        for (const NamedUse& use : uses) {
            const Place* created = table.find(use.name);
            // A creation counts only when its order is below the use's, so a use on the very line
            // of its creation counts as coming first.
            if (created && created->order < use.at.order)
                continue;
            if (created) {
                add(Severity::Error, use.at,
                    what + " " + inQuotes(use.name) + " is created only later (" + created->file + " line "
                        + lines::formatInt(created->line) + "): names are looked up when a line runs; create it first");
                continue;
            }
            const std::string similar = table.similar(use.name);
            add(Severity::Error, use.at,
                what + " " + inQuotes(use.name) + " is never created: "
                    + (similar.empty() ? "add aiStrategy." + creator + " " + use.name + " or fix the name"
                                       : "write " + inQuotes(similar) + " (names are compared exactly)"));
        }
    };
    resolve(m_conditionUses, m_conditions, "condition", "createConstantCondition");
    resolve(m_prerequisiteUses, m_prerequisites, "prerequisite", "createPrerequisite");
    resolve(m_strategyUses, m_strategies, "strategy", "createStrategy");
}

}  // namespace tarvelon::check::detail
