/*
 * Turns the program's arguments into an Invocation. splitWords sorts them in one pass into a
 * command, its operands and the options given, using optionRules to know which options take a
 * value. parseCommandLine then checks that each option belongs to the command and hands the
 * operands to a reader for that command, which fills the Invocation or throws UsageError. --help,
 * -h and --version are looked for before any of this, so they win over every other problem in the
 * arguments.
 */
#include "cli/CommandLine.h"

#include "lines/LineList.h"
#include "lines/Text.h"

#include <algorithm>
#include <map>

namespace tarvelon::cli {

// Printed as it stands, so it has to be kept in step with optionRules and with the operand readers
// below by hand.
const char* const usageText
    = "Usage:\n"
      "  tarvelon-cli [--program-folder DIR] addon MAP [--ships] [--landing-craft]\n"
      "               [--areas AREAS.json] [--game-folder GAMEDIR] [--pack OUT]\n"
      "  tarvelon-cli [--program-folder DIR] propose MAP\n"
      "  tarvelon-cli [--program-folder DIR] finish\n"
      "  tarvelon-cli [--program-folder DIR] merge MAP.rfa ADDON.rfa [--fix-old]\n"
      "               [--delete-addon | --backup PATH]\n"
      "  tarvelon-cli check PATH [--json]\n"
      "  tarvelon-cli picture PATH OUT.png [--layers LIST]\n"
      "  tarvelon-cli --help | --version\n"
      "\n"
      "Equips a Battlefield 1942 level with bot support, as the window program does.\n"
      "\n"
      "Commands:\n"
      "  addon MAP        MAP is a map archive (.rfa) or a level's init.con. Takes the map in,\n"
      "                   reads its world size and writes the addon's AI scripts into\n"
      "                   DIR/bf1942/levels/<map>_001/.\n"
      "    --ships          the map has ships (boat search map)\n"
      "    --landing-craft  the map has landing craft (landing craft search map)\n"
      "    --areas FILE     capture the strategic areas of FILE, a JSON array such as\n"
      "                     [{\"name\": \"Bunker\", \"first\": [100, 50], \"second\": [60, 90],\n"
      "                       \"priority\": 50, \"light\": true, \"heavy\": false,\n"
      "                       \"kinds\": [\"Base\"], \"side\": 1, \"neighbours\": [\"Village\"]}]\n"
      "                     (points are pixels of the 512 x 512 map picture; kinds: Base,\n"
      "                     ControlPoint, StrugglingPoint, Airfield, Flank, Center; side:\n"
      "                     1 Team 1, 2 Team2, 0 Neutral; orderPosition, optional: world X/Z\n"
      "                     where bots gather, else 10 units south-west of the centre),\n"
      "                     and write AI/StrategicAreas.con; FILE auto: the areas that\n"
      "                     propose prints\n"
      "    --game-folder GAMEDIR  the folder of BF1942.exe, remembered in DIR/memory.tvl;\n"
      "                     without it the remembered folder is used\n"
      "    --pack OUT       pack the addon for the first time into OUT.rfa\n"
      "  propose MAP      takes the map in as addon does, then prints on standard output\n"
      "                   an areas file with one area around each of the level's control\n"
      "                   points and their neighbours, to edit and give to --areas\n"
      "  finish           after the game has made the pathmaps: copy them into the addon\n"
      "                   and pack it for the last time\n"
      "  merge MAP.rfa ADDON.rfa  join a map archive and its addon archive into MAP.rfa\n"
      "    --fix-old        the addon comes from an older Tarvelon: fix its network bug\n"
      "    --delete-addon   delete ADDON.rfa once it is unpacked\n"
      "    --backup PATH    move ADDON.rfa to PATH once it is unpacked\n"
      "  check PATH       report what would keep the bots of a level from working: PATH is a\n"
      "                   level or addon folder, a file in it, or an archive (.rfa); findings\n"
      "                   grouped by file, by line\n"
      "    --json           the report as JSON\n"
      "  picture PATH OUT.png  write the 512 x 512 picture of the level the tab \"(2) Areas\"\n"
      "                   shows, made from the level itself (its in-game map, else its\n"
      "                   colour tiles, else its heightmap hill-shaded, else a grid), as PNG;\n"
      "                   PATH as for check; an addon folder NAME_001 beside its level\n"
      "                   folder NAME is read over that level. Prints the source and the\n"
      "                   world size\n"
      "    --layers LIST    drawn over it, comma-separated: control-points, spawns, areas,\n"
      "                     pathmap:MAP (the blocked pixels of a pathmap the game computed,\n"
      "                     e.g. pathmap:Infantry1), preview:MAP (the same guessed from the\n"
      "                     terrain before the game has run)\n"
      "\n"
      "Options:\n"
      "  --program-folder DIR  the program folder, where batch files, state files, Network/\n"
      "                   and bf1942/levels/ are written; the AI templates are read from its\n"
      "                   temp/con files/ where it has one. Default: the folder of this\n"
      "                   program, a portable folder yours to write, else your data folder\n"
      "                   ($XDG_DATA_HOME/tarvelon/ or ~/.local/share/tarvelon/), laid out\n"
      "                   on first use; the one in use is named below\n"
      "  --help           show this text\n"
      "  --version        show the version\n"
      "\n"
      "Exit status: 0 done, 1 a step failed, 2 bad usage or a malformed areas file.\n"
      "check: 0 no errors found, 1 errors found (or PATH unreadable), 2 bad usage.\n";

namespace {

// Whether an option takes the next argument as its value.
enum class Takes { Nothing, Value };

struct OptionRule {
    Takes takes;
    // Commands the option belongs to; empty for every command.
    std::vector<Command> commands;
};

// Built once, on the first call, and shared by every later call. Every option the parser accepts
// must be a key here: splitWords refuses any other, and parseCommandLine looks each given option
// up with at().
const std::map<std::string, OptionRule>& optionRules()
{
    static const std::map<std::string, OptionRule> rules = {
        {"--program-folder", {Takes::Value, {}}},
        {"--ships", {Takes::Nothing, {Command::Addon}}},
        {"--landing-craft", {Takes::Nothing, {Command::Addon}}},
        {"--areas", {Takes::Value, {Command::Addon}}},
        {"--game-folder", {Takes::Value, {Command::Addon}}},
        {"--pack", {Takes::Value, {Command::Addon}}},
        {"--fix-old", {Takes::Nothing, {Command::Merge}}},
        {"--delete-addon", {Takes::Nothing, {Command::Merge}}},
        {"--backup", {Takes::Value, {Command::Merge}}},
        {"--json", {Takes::Nothing, {Command::Check}}},
        {"--layers", {Takes::Value, {Command::Picture}}},
    };
    return rules;
}

// Gives the word for each command that splitWords can produce. Help and Version fall to the
// default empty name, but parseCommandLine returns before it would name them.
const char* commandName(Command c)
{
    switch (c) {
    case Command::Addon: return "addon";
    case Command::Propose: return "propose";
    case Command::Finish: return "finish";
    case Command::Merge: return "merge";
    case Command::Check: return "check";
    case Command::Picture: return "picture";
    default: return "";
    }
}

// An Invocation with only the command set, for --help and --version, which read nothing else.
Invocation only(Command command)
{
    Invocation inv;
    inv.command = command;
    return inv;
}

}  // namespace

// Judged by the name alone, letters in any case, so "Map.RFA" counts.
bool isArchiveName(const std::string& path)
{
    return lines::endsWithIgnoringCase(path, ".rfa");
}

// Only the last file name of the path counts, in any case, so a path ending in "INIT.CON" passes.
bool isInitConName(const std::string& path)
{
    return lines::equalsIgnoringCase(lines::fileName(path), "init.con");
}

namespace {

// The arguments sorted into the command, its operands and the options given.
struct Words {
    std::optional<Command> command;
    std::vector<std::string> operands;
    std::map<std::string, std::string> given;  // option -> value ("" for flags)

    bool has(const char* option) const { return given.count(option) > 0; }
    std::optional<std::string> value(const char* option) const
    {
        const auto it = given.find(option);
        return it == given.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// Command words must match exactly and in lower case, and anything else is an unknown command. So
// the first plain argument must be a command, and a misplaced operand fails here.
Command commandNamed(const std::string& word)
{
    if (word == "addon")
        return Command::Addon;
    if (word == "propose")
        return Command::Propose;
    if (word == "finish")
        return Command::Finish;
    if (word == "merge")
        return Command::Merge;
    if (word == "check")
        return Command::Check;
    if (word == "picture")
        return Command::Picture;
    throw UsageError("unknown command " + word + " (commands: addon, propose, finish, merge, check, picture)");
}

// Options may come before or after the command. The first plain argument becomes the command and
// the rest become operands in order. After "--" every argument is plain, so an operand may begin
// with a dash.
Words splitWords(const std::vector<std::string>& args)
{
    Words words;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // An argument of two or more characters that begins with a dash is an option, while a lone
        // "-" is taken as a plain argument.
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            const auto rule = optionRules().find(arg);
            if (rule == optionRules().end())
                throw UsageError("unknown option " + arg);
            // Each option may be given once, whether or not it takes a value.
            if (words.given.count(arg))
                throw UsageError(arg + " is given twice");
            std::string value;
            if (rule->second.takes == Takes::Value) {
                // A value may not be missing, be empty or begin with "--", so "--areas --pack x"
                // is refused rather than reading "--pack" as the file; a value beginning with a
                // single dash is accepted.
                if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0)
                    throw UsageError(arg + " needs a value");
                value = args[++i];
            }
            // Flags are stored with an empty value, and has() looks only at whether the key is
            // present.
            words.given[arg] = value;
            continue;
        }
        if (!words.command)
            words.command = commandNamed(arg);
        else
            words.operands.push_back(arg);
    }
    return words;
}

// addon and propose: one MAP; addon's own options.
void takeMapOperands(Invocation& inv, const Words& words)
{
    // Always "addon" or "propose" here, used to begin the messages.
    const std::string name = commandName(inv.command);
    const auto& operands = words.operands;
    if (operands.size() != 1)
        throw UsageError(operands.empty()
                             ? name + " needs MAP, a map archive (.rfa) or a level's init.con"
                             : name + " takes one MAP, not " + lines::formatInt(std::int64_t(operands.size())));
    inv.map = operands[0];
    // MAP is judged by its name only: it must be an .rfa archive or a file named init.con, and it
    // need not exist at this point.
    if (!isArchiveName(inv.map) && !isInitConName(inv.map))
        throw UsageError("MAP must be a map archive (.rfa) or a level's init.con: " + inv.map);
    // propose reads none of addon's options; parseCommandLine has already refused them for
    // propose, since their rules list only Addon.
    if (inv.command == Command::Propose)
        return;
    inv.ships = words.has("--ships");
    inv.landingCraft = words.has("--landing-craft");
    inv.areasFile = words.value("--areas");
    inv.gameFolder = words.value("--game-folder");
    inv.packTo = words.value("--pack");
}

void takeMergeOperands(Invocation& inv, const Words& words)
{
    if (words.operands.size() != 2)
        throw UsageError("merge needs MAP.rfa and ADDON.rfa");
    inv.mapArchive = words.operands[0];
    inv.addonArchive = words.operands[1];
    // Both operands must be archive names, and the first that is not is named in the error.
    for (const std::string& archive : words.operands)
        if (!isArchiveName(archive))
            throw UsageError("merge joins two archives (.rfa): " + archive);
    inv.fixOld = words.has("--fix-old");
    // The two may not be given together; with neither, addonHandling keeps the Invocation's
    // starting value.
    if (words.has("--delete-addon") && words.has("--backup"))
        throw UsageError("--delete-addon and --backup exclude each other");
    if (words.has("--delete-addon"))
        inv.addonHandling = AddonHandling::Delete;
    if (const auto backup = words.value("--backup")) {
        inv.addonHandling = AddonHandling::Backup;
        inv.backupPath = *backup;
    }
}

void takePictureOperands(Invocation& inv, const Words& words)
{
    if (words.operands.size() != 2)
        throw UsageError("picture needs PATH (a level or addon folder, a file in it or an archive) and OUT.png");
    inv.checkPath = words.operands[0];
    inv.pictureFile = words.operands[1];
    // Splits the comma list, and the loop runs while start <= size, so a trailing comma yields an
    // empty last layer, which is refused: "areas," fails. Each named layer needs text after its
    // 8-character prefix, so "pathmap:" alone fails while "pathmap:Infantry1" passes. Without
    // --layers the list is empty and no layer is added.
    const std::string list = words.value("--layers").value_or("");
    std::size_t start = 0;
    while (!list.empty() && start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string layer = list.substr(start, comma - start);
        start = comma + 1;
        const bool named = layer.rfind("pathmap:", 0) == 0 || layer.rfind("preview:", 0) == 0;
        if (!(layer == "control-points" || layer == "spawns" || layer == "areas" || (named && layer.size() > 8)))
            throw UsageError("unknown layer \"" + layer
                             + "\" (layers: control-points, spawns, areas, pathmap:MAP, preview:MAP)");
        inv.layers.push_back(layer);
    }
}

}  // namespace

Invocation parseCommandLine(const std::vector<std::string>& args)
{
    // Found anywhere among the arguments, even after "--" or beside an unknown option or command.
    // --help and -h are checked before --version.
    if (std::find(args.begin(), args.end(), "--help") != args.end()
        || std::find(args.begin(), args.end(), "-h") != args.end())
        return only(Command::Help);
    if (std::find(args.begin(), args.end(), "--version") != args.end())
        return only(Command::Version);

    const Words words = splitWords(args);
    if (!words.command)
        throw UsageError("no command given (commands: addon, propose, finish, merge, check, picture)");
    const Command command = *words.command;
    const std::string name = commandName(command);
    // Every given key came from optionRules, so at() finds each one. An option that lists commands
    // must list this one, while --program-folder lists none and fits every command.
    for (const auto& [option, value] : words.given) {
        const auto& owners = optionRules().at(option).commands;
        if (!owners.empty() && std::find(owners.begin(), owners.end(), command) == owners.end())
            throw UsageError(option + " is not an option of " + name);
    }

    Invocation inv;
    inv.command = command;
    // Left empty when not given; it is read here for every command.
    inv.programFolder = words.value("--program-folder");
    switch (command) {
    case Command::Addon:
    case Command::Propose: takeMapOperands(inv, words); break;
    case Command::Finish:
        // finish takes no operands, and the first extra one is named in the error.
        if (!words.operands.empty())
            throw UsageError("finish takes no operand: " + words.operands[0]);
        break;
    case Command::Merge: takeMergeOperands(inv, words); break;
    case Command::Check:
        // check takes exactly one PATH, and its only option is --json.
        if (words.operands.size() != 1)
            throw UsageError(words.operands.empty() ? "check needs PATH, a level or addon folder or an archive (.rfa)"
                                                    : "check takes one PATH, not "
                                     + lines::formatInt(std::int64_t(words.operands.size())));
        inv.checkPath = words.operands[0];
        inv.json = words.has("--json");
        break;
    case Command::Picture: takePictureOperands(inv, words); break;
    // commandNamed gives none of the other values, so splitWords never leads here.
    default: break;
    }
    return inv;
}

}  // namespace tarvelon::cli
