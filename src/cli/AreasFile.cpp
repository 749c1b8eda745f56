/*
 * Reads the areas file given on the command line into AreaEntry values, then replays them through
 * a session. parseAreasFile parses the bytes with a callback that refuses deep nesting and
 * repeated keys. It then checks each object field by field in readArea, where every problem
 * becomes an AreasFileError naming the area, and last checks that each neighbour names some area.
 * captureAreas then takes the session through each area's two points and properties and, once all
 * areas are recorded, through the neighbour walk, one step per area in the same order.
 */
#include "cli/AreasFile.h"

#include "lines/StepError.h"
#include "lines/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace tarvelon::cli {

namespace {

using Json = nlohmann::json;

// An areas file nests three levels; anything deeper is refused before it is built.
constexpr int maxDepth = 16;

// Besides each vehicle kind's field.
const char* const knownFields[]
    = {"name", "first", "second", "priority", "kinds", "side", "orderPosition", "neighbours"};

// A key is known when it is one of the fixed fields or the file field of any vehicle kind, so
// every vehicle flag is accepted without being listed here.
bool knownField(const std::string& key)
{
    return std::find(std::begin(knownFields), std::end(knownFields), key) != std::end(knownFields)
        || std::any_of(std::begin(areas::vehicleKinds), std::end(areas::vehicleKinds),
                       [&](const areas::VehicleKind& v) { return key == v.fileField; });
}

// "Base, ControlPoint, ..."
std::string kindWords()
{
    std::vector<std::string> words;
    for (const areas::AreaKind& kind : areas::areaKinds)
        words.emplace_back(kind.fileWord);
    return lines::joined(words, ", ");
}

// "0 Neutral, 1 Team 1, 2 Team2": the sides by number, which run from 0 without a gap.
std::string sideWords()
{
    std::vector<std::string> words;
    // sideNumbered returns null past the last side, and that null ends the loop.
    for (std::int64_t n = 0; const areas::SideChoice* choice = areas::sideNumbered(n); ++n)
        words.push_back(lines::formatInt(n) + " " + choice->caption);
    return lines::joined(words, ", ");
}

// Where a problem lies: "areas[1]", with the area's name once it is known.
struct Place {
    // The area's position in the file's array, counted from 0.
    std::size_t index;
    // Empty until readArea finds a text name, after which text() adds the name.
    std::string name;

    std::string text() const
    {
        std::string s = "areas[" + lines::formatInt(std::int64_t(index)) + "]";
        if (!name.empty())
            s += " (" + lines::quoted(name) + ")";
        return s;
    }
    // Every check in this file ends here, so each message begins with the place, as in: areas[1]
    // ("Bunker"): field "side" is missing.
    [[noreturn]] void fail(const std::string& what) const { throw AreasFileError(text() + ": " + what); }
};

Json parseStrict(std::string_view bytes)
{
    // Repeated fields are refused: JSON readers disagree about which one counts.
    std::vector<std::set<std::string>> keys;
    // Counts the objects opened at depth 1, the areas of the top array, so the count minus one is
    // the index of the area being read.
    std::size_t areaObjects = 0;
    // Called by the parser for each event. keys holds one set of seen keys for each open object,
    // pushed at object_start and popped at object_end, so a key is only compared with the other
    // keys of its own object.
    const Json::parser_callback_t watch = [&](int depth, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // Thrown during the parse, so nothing deeper is ever built. AreasFileError is no
            // Json::exception, so it passes the catch below unchanged.
            if (depth >= maxDepth)
                throw AreasFileError("the JSON nests more than " + lines::formatInt(maxDepth) + " levels deep");
            if (event == Json::parse_event_t::object_start) {
                keys.emplace_back();
                if (depth == 1)
                    ++areaObjects;
            }
            break;
        case Json::parse_event_t::object_end:
            if (!keys.empty())
                keys.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second) {
                const std::string what = "field " + lines::quoted(parsed.get<std::string>()) + " appears twice";
                // A repeat inside an area object, the only object open, is reported with that
                // area's index; a repeat deeper down gets the bare message.
                if (keys.size() == 1 && depth == 2 && areaObjects > 0)
                    Place{areaObjects - 1, {}}.fail(what);
                throw AreasFileError(what);
            }
            break;
        default: break;
        }
        return true;
    };
    try {
        return Json::parse(bytes.begin(), bytes.end(), watch);
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 2, column 7: ..."
        std::string message = e.what();
        if (const auto end = message.find("] "); message.rfind("[json.", 0) == 0 && end != std::string::npos)
            message.erase(0, end + 2);
        throw AreasFileError("not valid JSON: " + message);
    }
}

std::int64_t wholeNumber(const Json& value, std::int64_t low, std::int64_t high, const Place& at,
                         const std::string& what)
{
    std::int64_t n = 0;
    // Unsigned values are compared with high before the cast, since a value above the int64 range
    // would turn negative and could slip past the range check below. A value such as 50.0 is no
    // integer to the library and is refused as not whole.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > std::uint64_t(high))
            at.fail(what + " must lie between " + lines::formatInt(low) + " and " + lines::formatInt(high));
        n = std::int64_t(u);
    } else if (value.is_number_integer()) {
        n = value.get<std::int64_t>();
    } else {
        at.fail(what + " must be a whole number");
    }
    if (n < low || n > high)
        at.fail(what + " must lie between " + lines::formatInt(low) + " and " + lines::formatInt(high));
    return n;
}

areas::Pixel pixel(const Json& value, const Place& at, const char* field)
{
    const std::string what = "field " + lines::quoted(field);
    if (!value.is_array() || value.size() != 2)
        at.fail(what + " must be two whole numbers [x, y]");
    // Each coordinate must lie within -pointReach..pointReach, and x and y are named separately in
    // the messages.
    const std::int64_t reach = areas::pointReach;
    return {std::int32_t(wholeNumber(value[0], -reach, reach, at, what + " x")),
            std::int32_t(wholeNumber(value[1], -reach, reach, at, what + " y"))};
}

bool flag(const Json& value, const Place& at, const char* field)
{
    if (!value.is_boolean())
        at.fail("field " + lines::quoted(field) + " must be true or false");
    return value.get<bool>();
}

std::vector<std::string> names(const Json& value, const Place& at, const char* field)
{
    if (!value.is_array())
        at.fail("field " + lines::quoted(field) + " must be an array of texts");
    std::vector<std::string> out;
    for (const Json& item : value) {
        if (!item.is_string())
            at.fail("field " + lines::quoted(field) + " must be an array of texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

AreaEntry readArea(const Json& object, Place& at)
{
    if (!object.is_object())
        at.fail("an area must be a JSON object");
    // The name is taken first, when it is a text, so every later error, even an unknown field,
    // names the area.
    if (const auto name = object.find("name"); name != object.end() && name->is_string())
        at.name = name->get<std::string>();
    // Every key is checked before any value, so an unknown field is reported ahead of a missing
    // one.
    for (const auto& [key, value] : object.items()) {
        (void)value;
        if (!knownField(key))
            at.fail("unknown field " + lines::quoted(key));
    }
    // Only these are required; vehicle flags, kinds, orderPosition and neighbours may be left out.
    for (const char* required : {"name", "first", "second", "priority", "side"})
        if (!object.contains(required))
            at.fail("field " + lines::quoted(required) + " is missing");

    AreaEntry area;
    // The key is known to exist here, because the required check above has passed.
    const Json& name = object["name"];
    if (!name.is_string())
        at.fail("field \"name\" must be a text");
    areas::AreaProperties& properties = area.properties;
    properties.name = name.get<std::string>();
    if (properties.name.empty())
        at.fail("field \"name\" is empty");
    // The name field of the window holds one line of text.
    if (std::any_of(properties.name.begin(), properties.name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        at.fail("field \"name\" holds a line break or another control character");

    area.first = pixel(object["first"], at, "first");
    area.second = pixel(object["second"], at, "second");
    // Corners with an equal x or an equal y frame a rectangle of zero width or height, for example
    // [100, 50] and [100, 90].
    if (area.first.x == area.second.x || area.first.y == area.second.y)
        at.fail("the first and second point share a row or a column, so they frame no area");

    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    // The priority is kept as text, formatted from a whole number that fits in 32 bits: 50 becomes
    // "50".
    properties.priorityText
        = lines::formatInt(wholeNumber(object["priority"], lowest, highest, at, "field \"priority\""));

    // Each vehicle kind names its file field and the member of AreaProperties it sets; when the
    // field is absent, the member keeps its starting value.
    for (const areas::VehicleKind& vehicles : areas::vehicleKinds)
        if (object.contains(vehicles.fileField))
            properties.*vehicles.allowed = flag(object[vehicles.fileField], at, vehicles.fileField);

    if (object.contains("kinds")) {
        // Listing a kind sets its tick, and a kind listed twice is simply set again; kinds left
        // out keep their starting value.
        for (const std::string& word : names(object["kinds"], at, "kinds")) {
            const auto* kind = std::find_if(std::begin(areas::areaKinds), std::end(areas::areaKinds),
                                            [&](const areas::AreaKind& k) { return word == k.fileWord; });
            if (kind == std::end(areas::areaKinds))
                at.fail("unknown kind " + lines::quoted(word) + " (kinds are " + kindWords() + ")");
            properties.*kind->ticked = true;
        }
    }

    // The side must be an index into sideChoices, from 0 to its size minus one, and sideNumbered
    // turns that index into the side itself.
    const std::int64_t highestSide = std::int64_t(std::size(areas::sideChoices)) - 1;
    properties.side
        = areas::sideNumbered(wholeNumber(object["side"], 0, highestSide, at, "field \"side\" (" + sideWords() + ")"))
              ->side;

    if (object.contains("orderPosition")) {
        const Json& order = object["orderPosition"];
        if (!order.is_array() || order.size() != 2)
            at.fail("field \"orderPosition\" must be two whole numbers [x, y] in world units");
        // Only whole numbers are taken, and they are stored as doubles; without the field,
        // orderPosition keeps its starting value.
        properties.orderPosition
            = areas::Position{double(wholeNumber(order[0], lowest, highest, at, "field \"orderPosition\" x")),
                              double(wholeNumber(order[1], lowest, highest, at, "field \"orderPosition\" y"))};
    }

    if (object.contains("neighbours"))
        area.neighbours = names(object["neighbours"], at, "neighbours");
    return area;
}

}  // namespace

std::vector<AreaEntry> parseAreasFile(std::string_view bytes)
{
    const Json document = parseStrict(bytes);
    if (!document.is_array())
        throw AreasFileError("the file must hold a JSON array of areas");
    // An empty array is refused as well, so the result always holds at least one area.
    if (document.empty())
        throw AreasFileError("the array holds no area");

    std::vector<AreaEntry> result;
    // Areas are read in file order, and the first failing area ends the read.
    for (std::size_t i = 0; i < document.size(); ++i) {
        Place at{i, {}};
        result.push_back(readArea(document[i], at));
    }
    // Neighbours are checked only after every area has been read, so an area may name one that
    // comes later in the file; names are compared exactly.
    for (std::size_t i = 0; i < result.size(); ++i)
        for (const std::string& neighbour : result[i].neighbours) {
            const bool known = std::any_of(result.begin(), result.end(),
                                           [&](const AreaEntry& a) { return a.properties.name == neighbour; });
            if (!known)
                Place{i, result[i].properties.name}.fail("neighbour " + lines::quoted(neighbour)
                                                         + " is not the name of any area");
        }
    return result;
}

// Replays the steps in the order the session takes them: begin the area, place the first point and
// apply it, place the second point, apply the area, then record its properties.
void captureAreas(session::Session& run, const std::vector<AreaEntry>& list)
{
    for (const AreaEntry& area : list) {
        run.beginArea();
        run.placeAreaPoint(areas::PointId::First, area.first);
        run.applyFirstPoint();
        run.placeAreaPoint(areas::PointId::Second, area.second);
        if (!run.applyArea())
            throw StepError("The points of area \"" + area.properties.name + "\" share a row or a column.");
        run.recordArea(area.properties);
    }
    // The neighbour walk opens only after every area is recorded. It then steps once for each
    // area, in the same order, and the ticks follow the candidate list the walk shows at that
    // step, matched by exact text.
    run.openNeighbourWalk();
    for (const AreaEntry& area : list) {
        std::vector<bool> ticked;
        for (const areas::Candidate& candidate : run.editor().walk().candidates())
            ticked.push_back(std::find(area.neighbours.begin(), area.neighbours.end(), candidate.text)
                             != area.neighbours.end());
        run.walkNext(ticked);
    }
}

}  // namespace tarvelon::cli
