/*
 * Word lists that the checks compare script words against, each built on first use and returned by
 * reference, plus case-insensitive lookups that map a written word to the list's own spelling.
 * areaFlagWords feeds modifierWords, which appends the status words. isKnownCommandWord judges
 * only object.method words of the AI objects in its table. meantFlagWord first turns an area
 * kind's other spellings into its engine word, then looks that word up.
 */
#include "check/EngineWords.h"

#include "areas/AreaProperties.h"
#include "lines/LineList.h"

#include <map>
#include <set>

namespace tarvelon::check {

const std::vector<std::string>& areaFlagWords()
{
    // Function-local static: built on the first call, after which every call returns the same
    // vector, so a caller may keep the reference.
    static const std::vector<std::string> words = {
        "ControlPoint", "Base",   "Flank",      "Centre",      "StrongPoint",  "ChokePoint",     "AirField",
        "Route",        "Remote", "Close",      "Bridge",      "SupplyPoint",  "North",          "West",
        "South",        "East",   "AirSpawner", "LandSpawner", "NavalSpawner", "SoldierSpawner",
    };
    return words;
}

const std::vector<std::string>& modifierWords()
{
    // The lambda runs once and yields the twenty flag words followed by Front, Safe, Enemy and
    // Neutral, so Neutral is in this list as well as in modifierStatusWords.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> all = areaFlagWords();
        for (const char* status : {"Front", "Safe", "Enemy", "Neutral"})
            all.emplace_back(status);
        return all;
    }();
    return words;
}

const std::vector<std::string>& modifierStatusWords()
{
    static const std::vector<std::string> words = {"Owned", "Hostile", "Neutral"};
    return words;
}

bool isKnownCommandWord(std::string_view lowerWord)
{
    // Every word real levels' scripts use (letter case aside), and the long forms the
    // engine takes besides; "setSmoothin", a typo real levels carry, stays unknown.
    static const std::map<std::string, std::set<std::string>, std::less<>> known = {
        {"ai",
         {"addsaistrategy", "addsearchmap", "addsearchtype", "attachcamera", "attachcameracycle",
          "botstatisticupdatespeed", "createallmaps", "createsai", "init", "loadmaps", "numastarresources",
          "saienable", "saimapxdimension", "saimapydimension", "setmapspawnpoints", "setnsearchtypes",
          "setsmoothing", "setwatercutoffdepth", "showbotsense", "showbotstats", "showstrategic"}},
        {"aisettings",
         {"setworldmapsize", "setviewdistance", "viewdistance", "setinformationgriddimension", "createvehiclegroup",
          "addvehicletovehiclegroup"}},
        {"aibotmanager",
         {"setlodlevelticks", "setlodlevelpriority", "setplanneddecisionmakingthreshold",
          "setunplanneddecisionmakingthreshold", "setdecisionmakinginterleave", "setsensingquotient",
          "setsystemquotient"}},
        {"aistrategicarea",
         {"create", "setactive", "addneighbour", "addobjecttypeflag", "setside", "settakeable", "istakeable",
          "vehiclesearchradius", "setvehiclesearchradius", "setorderposition", "addallowedvehiclegroup",
          "addexpelledunit", "addlandingzoneunit", "attachlandingzone", "createnewcategory", "playersensitive",
          "playersensitivity", "settopleftcorner", "setposition"}},
        {"aistrategy",
         {"createconstantcondition",
          "createhomogenouscondition",
          "createheterogeneouscondition",
          "createareacondition",
          "setconditionstrength",
          "setisabortcondition",
          "createprerequisite",
          "addcondition",
          "createstrategy",
          "aggression",
          "setaggression",
          "numberofattacks",
          "setnumberofattacks",
          "numberofdefences",
          "setnumberofdefences",
          "timelimit",
          "settimelimit",
          "setprerequisite",
          "setstrategicobjectsmodifier",
          "setprerequisiteweight",
          "addrequiredprecedingstrategy",
          "addprohibitedprecedingstrategy",
          "addspecificobjectmodifier",
          "clearallstrategicobjectsmodifiers",
          "settreemodifier",
          "settreemodifiercombatstrength",
          "forcestrategy"}},
    };
    // Only the first dot splits the word: "aistrategicarea.setactive" gives object
    // "aistrategicarea" and method "setactive". A word with no dot is not an object's command and
    // passes.
    const std::size_t dot = lowerWord.find('.');
    if (dot == std::string_view::npos)
        return true;
    // std::less<> lets the string_view prefix be looked up without building a string. An object
    // missing from the table passes. The inner sets need a std::string key, hence the copy.
    const auto object = known.find(lowerWord.substr(0, dot));
    return object == known.end() || object->second.count(std::string(lowerWord.substr(dot + 1))) > 0;
}

// Returns the list's spelling of the first match, so a caller can tell a case-only difference and
// print the word as the list spells it; "" when nothing matches.
std::string sameIgnoringCase(const std::vector<std::string>& list, std::string_view word)
{
    for (const std::string& candidate : list)
        if (lines::equalsIgnoringCase(candidate, word))
            return candidate;
    return {};
}

std::string meantFlagWord(const std::vector<std::string>& list, std::string_view word)
{
    // A match on any of a kind's three spellings returns at once with that kind's engine word
    // looked up in list. If list lacks that word, the result is "" and later kinds are not tried.
    for (const areas::AreaKind& kind : areas::areaKinds)
        for (const char* spelling : {kind.caption, kind.fileWord, kind.engineWord})
            if (lines::equalsIgnoringCase(spelling, word))
                return sameIgnoringCase(list, kind.engineWord);
    return sameIgnoringCase(list, word);
}

}  // namespace tarvelon::check
