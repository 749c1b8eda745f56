// The strategic areas: aiStrategicArea lines in the order the game runs them.
#include "areas/AreaProperties.h"
#include "check/Checker.h"
#include "check/EngineWords.h"
#include "lines/LineList.h"
#include "lines/Text.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace tarvelon::check::detail {

namespace {

// Builds the advice half of a flag-word error. When meantFlagWord returns a non-empty word, the
// advice is to write that word in quotes. Otherwise it lists every word of areaFlagWords, joined
// by ", ".
std::string flagFix(const std::string& word)
{
    const std::string same = meantFlagWord(areaFlagWords(), word);
    if (!same.empty())
        return "write " + inQuotes(same);
    return "use one of " + lines::joined(areaFlagWords(), ", ");
}

}  // namespace

// Handles one command in run order when its word starts with "aiStrategicArea." in any case, and
// returns true once it has taken the line, even if it only added findings. For any other word it
// returns false, so runScript passes the line on to searchMapLine and then strategyLine. The
// create and setActive verbs set m_activeArea, and the per-area verbs further down add to that
// area.
bool Checker::areaLine(const Place& at, const Command& c)
{
    constexpr std::string_view prefix = "aistrategicarea.";
    if (!lines::startsWithIgnoringCase(c.word, prefix))
        return false;
    // The verb is lowered so that "SetSide", "setside" and "SETSIDE" all reach the same branch.
    const std::string verb = lines::lowerAscii(std::string_view(c.word).substr(prefix.size()));

    if (verb == "create") {
        std::pair<double, double> corner{}, centre{};
        bool parsed = false;
        // A fifth argument is the vehicle group the area allows (most real create lines).
        if (c.arguments.size() == 4 || c.arguments.size() == 5) {
            const auto first = pointOf(c.arguments[1]);
            const auto second = pointOf(c.arguments[2]);
            // The name in arguments[0] is not checked here. Both points must parse as X/Z and the
            // value argument must be a number; any other argument count leaves parsed false.
            parsed = first && second && lines::toNumber(c.arguments[3]);
            if (parsed) {
                corner = *first;
                centre = *second;
            }
        }
        // Nothing is recorded and no area stays active, so the per-area lines that follow get the
        // "no area is active" error until the next create or setActive.
        if (c.arguments.empty()) {
            add(Severity::Error, at, "area without a name: write aiStrategicArea.create NAME X/Z X/Z VALUE");
            m_activeArea.reset();
            return true;
        }
        const std::string& name = c.arguments[0];
        // The first area keeps its place in the index. The duplicate becomes active, so the lines
        // after it are added to the first area's record.
        if (const auto old = m_areaIndex.find(name); old != m_areaIndex.end()) {
            const Place& first = m_areas[old->second].created;
            add(Severity::Error, at,
                "area " + inQuotes(name) + " is created twice (first in " + first.file + " line "
                    + lines::formatInt(first.line) + "): give one of them another name");
            m_activeArea = old->second;
            return true;
        }
        Area area;
        area.name = name;
        area.created = at;
        if (parsed) {
            // The second point is the centre: the area reaches as far past it.
            area.hasGeometry = true;
            // The centre is mirrored to get the far corner. For corner 100/200 and centre 150/260
            // the far corner is 200/320, giving X 100..200 and Z 200..320. min and max keep this
            // right when the given corner is the larger one: corner 200 with centre 150 gives
            // 100..200.
            area.minX = std::min(corner.first, 2 * centre.first - corner.first);
            area.maxX = std::max(corner.first, 2 * centre.first - corner.first);
            area.minZ = std::min(corner.second, 2 * centre.second - corner.second);
            area.maxZ = std::max(corner.second, 2 * centre.second - corner.second);
            // Only the two extreme corners are tested. insideWorld passes every point when no
            // world size is known, so the warning needs a size.
            if (!insideWorld(area.minX, area.minZ) || !insideWorld(area.maxX, area.maxZ))
                add(Severity::Warning, at,
                    "area " + inQuotes(name) + " reaches outside the world (" + worldRange()
                        + "): bots cannot go there; move it inside");
        } else {
            add(Severity::Error, at,
                "this create line does not parse: write aiStrategicArea.create NAME MINX/MINZ CENTREX/CENTREZ VALUE "
                "[VEHICLEGROUP]");
        }
        // The area is indexed even when its line did not parse. setActive and neighbour lookups
        // still find it, but with hasGeometry false it never covers a control point.
        m_areaIndex.emplace(name, m_areas.size());
        m_areas.push_back(std::move(area));
        m_activeArea = m_areas.size() - 1;
        return true;
    }

    if (verb == "setactive") {
        // With no argument, the empty name is looked up and then reported as naming no area.
        const std::string name = c.arguments.empty() ? std::string() : c.arguments[0];
        const auto it = m_areaIndex.find(name);
        if (it != m_areaIndex.end()) {
            m_activeArea = it->second;
            // Only the first setActive place is kept. finishAreas puts the missing-side warning
            // there.
            if (!m_areas[it->second].block)
                m_areas[it->second].block = at;
            return true;
        }
        m_activeArea.reset();
        std::string fix = "create it first or fix the name";
        // The scan ignores case. When several names match, the spelling of the last match goes
        // into the advice.
        for (const Area& a : m_areas)
            if (lines::equalsIgnoringCase(a.name, name))
                fix = "write " + inQuotes(a.name) + " (names are compared exactly)";
        add(Severity::Error, at, "setActive names no area " + inQuotes(name) + ": " + fix);
        return true;
    }

    // A new category belongs to no area.
    if (verb == "createnewcategory")
        return true;
    // Without an active area, only known command words are reported. The true return still
    // consumes the line, and unknown words are left to checkEveryScript's word check.
    if (!m_activeArea) {
        if (isKnownCommandWord(lines::lowerAscii(c.word)))
            add(Severity::Error, at,
                "no area is active for this line: put it after the area's create or setActive line");
        return true;
    }
    // A reference into m_areas is safe to hold here because nothing below adds to the vector.
    Area& area = m_areas[*m_activeArea];

    // Neighbours are only collected here, each with its place. finishAreas checks them after every
    // script has run, so an area may name one that is created later.
    if (verb == "addneighbour") {
        if (c.arguments.empty())
            add(Severity::Error, at, "neighbour line without a name: name an area or remove the line");
        else
            area.neighbours.emplace_back(c.arguments[0], at);
    } else if (verb == "addobjecttypeflag") {
        const std::string word = c.arguments.empty() ? std::string() : c.arguments[0];
        const auto& known = areaFlagWords();
        // The comparison is exact and case-sensitive. A missing argument compares as the empty
        // word, which is then reported in quotes.
        if (std::find(known.begin(), known.end(), word) == known.end())
            add(Severity::Error, at,
                "flag word " + inQuotes(word)
                    + " is not one the engine knows (it compares them exactly): " + flagFix(word));
    } else if (verb == "setside") {
        const std::string side = c.arguments.empty() ? std::string() : c.arguments[0];
        // The side must equal a sideChoices number written as plain decimal, so "01" or "1.0" do
        // not match.
        const bool known
            = std::any_of(std::begin(areas::sideChoices), std::end(areas::sideChoices),
                          [&](const areas::SideChoice& choice) { return side == std::to_string(choice.number); });
        if (known)
            area.hasSide = true;
        else
            add(Severity::Error, at, "side " + inQuotes(side) + " is none of 0 (neutral), 1 and 2: write one of them");
    } else if (verb == "setorderposition") {
        // At least two arguments are needed: arguments[0] is the search type, arguments[1] the X/Z
        // point.
        const auto point = c.arguments.size() >= 2 ? pointOf(c.arguments[1]) : std::nullopt;
        if (!point) {
            add(Severity::Error, at, "order position does not parse: write setOrderPosition SEARCHTYPE X/Z");
        } else {
            // The search type use is checked in finishAreas, against the declarations' run order.
            m_orderPositionTypes.push_back(NamedUse{c.arguments[0], at});
            m_orderPositions.emplace_back(NamedUse{c.arguments[0], at}, *point);
            if (!insideWorld(point->first, point->second))
                add(Severity::Warning, at,
                    "order position " + c.arguments[1] + " lies outside the world (" + worldRange()
                        + "): move it into the area");
        }
    }
    return true;
}

// Runs after the whole ai.con run tree has been walked, so every area, neighbour and order
// position is known. It warns when no area exists, checks each area's side and neighbours, and
// then checks the search type of each order position.
void Checker::finishAreas()
{
    if (m_areas.empty()) {
        const std::string areasScript = m_level.spelled("AI/StrategicAreas.con");
        add(Severity::Warning, areasScript.empty() ? m_aiScript : areasScript, 0,
            "no strategic areas: the bots' strategies have nothing to attack or defend; mark areas on the tab \"(2) "
            "Areas\"");
    }
    // The set of (area, neighbour) pairs folds repeated neighbour lines into one. The reverse
    // lookup below uses it to find one-way links.
    std::set<std::pair<std::string, std::string>> links;
    for (const Area& area : m_areas)
        for (const auto& [name, at] : area.neighbours)
            links.emplace(area.name, name);

    for (const Area& area : m_areas) {
        // Named where the line goes: real files create every area first, then give
        // each its lines in a setActive block.
        if (!area.hasSide)
            add(Severity::Warning, area.block.value_or(area.created),
                "area " + inQuotes(area.name)
                    + " has no setSide line: it starts neutral; add aiStrategicArea.setSide 0, 1 or 2 to its block");
        for (const auto& [name, at] : area.neighbours) {
            // A self link is warned about and skipped, so it is never also reported as one-way.
            if (name == area.name) {
                add(Severity::Warning, at, "area " + inQuotes(name) + " is its own neighbour: remove this line");
                continue;
            }
            // The lookup is exact. A name that matches only when case is ignored gets advice
            // naming the real spelling.
            if (!m_areaIndex.count(name)) {
                std::string fix = "create that area or remove the line";
                for (const Area& other : m_areas)
                    if (lines::equalsIgnoringCase(other.name, name))
                        fix = "write " + inQuotes(other.name) + " (names are compared exactly)";
                add(Severity::Error, at, "neighbour " + inQuotes(name) + " names no area: " + fix);
                continue;
            }
            // If A names B but B does not name A, a note goes on A's neighbour line.
            if (!links.count({name, area.name}))
                add(Severity::Note, at,
                    "one-way link: " + inQuotes(name) + " does not name " + inQuotes(area.name)
                        + " back; attacks only go from owned areas to their neighbours, so link both ways unless "
                          "meant");
        }
    }

    // A use passes only when its search type was declared earlier in run order. With the
    // declaration at order 40 and the use at 120 it passes; with the declaration at 150 it is
    // reported as "declared only later". Order numbers count lines across run lines.
    for (const NamedUse& use : m_orderPositionTypes) {
        const Place* declared = m_searchTypes.find(use.name);
        if (declared && declared->order < use.at.order)
            continue;
        // Every declared search type name is gathered for the advice, in the order
        // m_searchTypes.all() gives them.
        std::vector<std::string> types;
        for (const auto& [name, place] : m_searchTypes.all())
            types.push_back(name);
        std::string text = "order position for " + inQuotes(use.name);
        if (declared)
            text += ", a search type declared only later (" + declared->file + " line "
                + lines::formatInt(declared->line) + "): run the pathfinding script before the areas";
        else
            text += ", which no ai.addSearchType declares: use one of "
                + (types.empty() ? std::string("the declared search types") : lines::joined(types, ", "));
        add(Severity::Error, use.at, text);
    }
}

}  // namespace tarvelon::check::detail
