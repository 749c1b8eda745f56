/*
 * Builds the fixed line list of the addon's main AI script and writes it to a path. Only the world
 * size varies, and the same text goes to both map axes. The lines follow the console order the
 * script needs: AI settings, AI init, bot manager, strategic map dimensions before createSAI, runs
 * of the pathfinding, strategic-area and strategy scripts, the strategies for both sides, and
 * ai.createallmaps. The rule line separates the sections.
 */
#include "generate/MainAiScript.h"

#include "lines/Text.h"
#include "platform/Files.h"
#include "project/Settings.h"

namespace tarvelon::generate {

namespace {
// "rem " plus 76 dashes, 80 characters in all.
const std::string rule = "rem " + std::string(76, '-');
}  // namespace

lines::LineList mainAiScript(std::int32_t worldSize)
{
    const std::string size = lines::formatInt(worldSize);
    lines::LineList l;
    l.append(std::string("rem *** ai.con - WorX done by Kestrano....") + project::settings::authorWebAddress());
    // The first rule line keeps a trailing blank; the later ones do not.
    l.append(rule + " ");
    l.append("rem ************** LEVEL SPECIFIC AI SETTINGS ***************************");
    l.append(" ");
    l.append("aiSettings.setWorldMapSize " + size + " " + size);
    l.append("aiSettings.setViewDistance 500");
    l.append("aiSettings.setInformationGridDimension 32");
    l.append(" ");
    l.append("rem ********************** START THE AI *********************************");
    l.append(" ");
    l.append("rem *** Init AI using current settings ****");
    l.append("ai.init 2");
    l.append(" ");
    l.append("rem *** init Botmanager ***");
    l.append("AIBotManager.setLodLevelTicks 6 6 6");
    l.append("AIBotManager.setLodLevelPriority 3 3 3");
    l.append("AIBotManager.setPlannedDecisionMakingThreshold 0.5 0.5 0.5");
    l.append("AIBotManager.setUnplannedDecisionMakingThreshold 0.3 0.4 0.4");
    l.append("AIBotManager.setDecisionMakingInterleave 2 2");
    l.append("AIBotManager.setSensingQuotient 1 1");
    l.append("AIBotManager.setSystemQuotient 40 40 20");
    l.append(" ");
    l.append("rem *** Strategic map dimension, MUST BE DONE BEFORE CREATING SAI! ***");
    l.append("ai.saiMapXDimension 64");
    l.append("ai.saiMapYDimension 64");
    l.append(" ");
    l.append("rem *** Create Strategic AI ***");
    l.append("ai.createSAI");
    l.append(" ");
    l.append("rem *** Enabled or disabled as default ***");
    l.append("ai.saiEnable 1");
    l.append("game.showAIstats 0");
    l.append("ai.showBotStats 0");
    l.append(" ");
    l.append(rule);
    l.append(" ");
    l.append("run AIPathFinding.con");
    l.append(" ");
    // This run is why generateAddonScripts writes an empty AI\StrategicAreas.con.
    l.append("run ai/StrategicAreas");
    l.append(" ");
    l.append("rem *** Set strategies for each side ***");
    l.append("run ai/conditions.con");
    l.append("run ai/prerequisites.con");
    l.append("run ai/Strategies.con");
    l.append(" ");
    l.append(rule);
    l.append(" ");
    // Appends the seven strategies in fixed order for one side. Calling it for "1" and then "2"
    // gives 14 lines, with a blank line between the two sets.
    const auto addStrategies = [&](const std::string& side) {
        for (const char* strategy : {"west", "east", "south", "north", "wide", "finalPush", "breakOut"})
            l.append("ai.addSAIStrategy " + side + " " + strategy);
    };
    addStrategies("1");
    l.append(" ");
    addStrategies("2");
    // This blank line is empty, unlike the single-space blank lines elsewhere in the script.
    l.append("");
    // The pathmap import removes this line once the game has made the maps.
    l.append("ai.createallmaps");
    l.append(rule);
    return l;
}

void writeMainAiScript(std::int32_t worldSize, const std::string& path)
{
    // The whole list is built before writeLines gets it.
    platform::writeLines(path, mainAiScript(worldSize));
}

}  // namespace tarvelon::generate
