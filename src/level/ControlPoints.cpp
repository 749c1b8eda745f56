/*
 * Builds a level's control points from two console scripts. readTemplates first collects, per
 * lower-cased name, the values each ControlPoint template sets. controlPointsFrom then walks the
 * placement script, pairing each Object.create with the absolutePosition lines after it. Only
 * objects whose template is a collected control-point template become points, in placement order,
 * each carrying its template's values. Lines that name such a point but cannot be read go to
 * leftOut.
 */
#include "level/ControlPoints.h"

#include "level/SpawnPositions.h"
#include "lines/Text.h"
#include "platform/Files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace tarvelon::level {

namespace {

// "ObjectTemplate.setTeam" -> "setteam" when the object is objectName, any case.
std::optional<std::string> memberOf(std::string_view word, std::string_view objectName)
{
    // The part before the first dot is matched without case and the rest is lower-cased:
    // "objecttemplate.SetTeam" gives "setteam"; a word with no dot gives nothing.
    const std::size_t dot = word.find('.');
    if (dot == std::string_view::npos || !isWord(word.substr(0, dot), objectName))
        return std::nullopt;
    return lines::lowerAscii(word.substr(dot + 1));
}

bool isMember(const std::string& member, std::string_view name)
{
    // member is already lower-case, so name must be too; "team" matches both "team" and "setteam".
    return member == name || member == "set" + std::string(name);
}

struct Template {
    std::string displayName;
    std::int32_t team = 0;
    double radius = 0;
    bool unableToChangeTeam = false;
    double areaValue = 0;
};

struct Placed {
    Place where;
    std::string templateName;
    bool positioned = false;
    double x = 0, height = 0, z = 0;
};

void leaveOut(ControlPoints& out, const Command& c, const std::string& reason)
{
    out.leftOut.push_back(
        {c.where, c.word + (c.arguments.empty() ? "" : " " + lines::joined(c.arguments, " ")), reason});
}

std::map<std::string, Template> readTemplates(const Script& templates, ControlPoints& out)
{
    std::map<std::string, Template> byName;  // lower-case name
    // Points into byName, whose std::map keeps element addresses stable on insertion. Null means
    // the lines that follow belong to no control-point template and are skipped.
    Template* current = nullptr;
    for (const Command& c : templates.commands) {
        const auto member = memberOf(c.word, "ObjectTemplate");
        if (!member)
            continue;
        if (*member == "create") {
            current = nullptr;
            if (c.arguments.size() >= 2 && isWord(c.arguments[0], "ControlPoint")) {
                // Creating a name that exists again resets that template to its defaults.
                current = &byName[lines::lowerAscii(c.arguments[1])];
                *current = Template{};
            }
            continue;
        }
        if (*member == "active") {
            // An active line naming no known control-point template, or naming none, leaves
            // current null, so the values that follow are dropped.
            const auto it = c.arguments.empty() ? byName.end() : byName.find(lines::lowerAscii(c.arguments[0]));
            current = it == byName.end() ? nullptr : &it->second;
            continue;
        }
        if (!current)
            continue;
        if (isMember(*member, "controlpointname")) {
            // Arguments rejoin with single blanks, then one pair of enclosing quotes is taken off:
            // setControlPointName "Fort   North" yields Fort North.
            std::string name = lines::joined(c.arguments, " ");
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
                name = name.substr(1, name.size() - 2);
            current->displayName = name;
            continue;
        }
        const bool team = isMember(*member, "team");
        const bool radius = isMember(*member, "radius");
        const bool unable = isMember(*member, "unabletochangeteam");
        const bool value = isMember(*member, "areavalue");
        if (!team && !radius && !unable && !value)
            continue;
        const auto parsed = c.arguments.empty() ? std::nullopt : lines::toNumber(c.arguments[0]);
        if (!parsed) {
            leaveOut(out, c, "the value is not a number");
            continue;
        }
        // team is rounded, then clamped to -1 through 1000000: 2.6 gives 3 and -5 gives -1.
        // unableToChangeTeam is true for any nonzero value.
        const double number = *parsed;
        if (team)
            current->team = std::int32_t(std::clamp(std::round(number), -1.0, 1e6));
        else if (radius)
            current->radius = number;
        else if (unable)
            current->unableToChangeTeam = number != 0;
        else
            current->areaValue = number;
    }
    return byName;
}

}  // namespace

ControlPoints controlPointsFrom(const Script& placements, const Script& templates)
{
    ControlPoints out;
    // Templates are read first, so their leftOut entries come before those of the placements.
    const std::map<std::string, Template> byName = readTemplates(templates, out);

    std::vector<Placed> placed;
    std::vector<const Command*> positionLines;
    for (const Command& c : placements.commands) {
        const auto member = memberOf(c.word, "Object");
        if (!member)
            continue;
        if (*member == "create") {
            // An Object.create with no argument still opens an object with an empty template name,
            // so the position lines after it are not applied to the object before it.
            placed.push_back({c.where, c.arguments.empty() ? std::string() : c.arguments[0]});
            continue;
        }
        // A position applies to the latest created object; one before any create is ignored, and a
        // later position overwrites an earlier one.
        if (*member != "absoluteposition" || placed.empty())
            continue;
        Placed& object = placed.back();
        if (!byName.count(lines::lowerAscii(object.templateName)))
            continue;
        // "X/Y/Z", blanks around the values allowed.
        const std::string text = lines::joined(c.arguments, "");
        // Joining with nothing turns the five arguments of "10 / 20 / 30" into "10/20/30".
        double values[3] = {};
        std::size_t count = 0;
        std::size_t start = 0;
        bool numbers = true;
        // count may reach 4 so that extra parts are caught: in "1/2/3/4" the fourth part gets no
        // value and fails, and "1/2" stops at count 2; both are left out.
        while (numbers && start <= text.size() && count < 4) {
            const std::size_t slash = text.find('/', start);
            const std::string_view part
                = std::string_view(text).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const auto value = count < 3 ? lines::toNumber(part) : std::nullopt;
            numbers = value.has_value();
            if (value)
                values[count] = *value;
            ++count;
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        if (!numbers || count != 3) {
            leaveOut(out, c, "the position is not three numbers X/Y/Z");
            continue;
        }
        object.positioned = true;
        object.x = values[0];
        object.height = values[1];
        object.z = values[2];
    }

    // The points are built in a second pass, so each takes the last position given to it. Objects
    // sharing a template each get a copy of that template's values.
    for (const Placed& object : placed) {
        const auto it = byName.find(lines::lowerAscii(object.templateName));
        if (it == byName.end())
            continue;
        if (!object.positioned) {
            out.leftOut.push_back(
                {object.where, "Object.create " + object.templateName, "the control point has no position"});
            continue;
        }
        const Template& t = it->second;
        out.points.push_back({object.where, object.templateName, t.displayName, object.x, object.height, object.z,
                              t.team, t.radius, t.unableToChangeTeam, t.areaValue});
    }
    return out;
}

ControlPoints readControlPoints(const std::string& gameModeFolder)
{
    const std::string placements = gameModeFolder + std::string(controlPointScript);
    const std::string templates = gameModeFolder + std::string(controlPointTemplateScript);
    // If either script is missing, the result is empty, with nothing in leftOut either.
    if (!platform::fileExists(placements) || !platform::fileExists(templates))
        return {};
    return controlPointsFrom(readScript(placements), readScript(templates));
}

}  // namespace tarvelon::level
