/*
 * Produces the fixed console scripts that wire an addon's game types, and copies the level's map
 * scripts and the AI templates into the addon. coopScript and singlePlayerScript share the five
 * spawn-script runs. Each caller then runs ObjectSpawns and ControlPoints in its own block.
 * writeGameTypeScripts writes the generated texts, while copyMapScripts and copyAiTemplates bring
 * in files from other folders.
 */
#include "generate/WiringScripts.h"

#include "lines/Text.h"
#include "platform/Files.h"
#include "platform/PathChecks.h"

namespace tarvelon::generate {

namespace {

// Template scripts run before the spawns that use them. ObjectSpawns and ControlPoints are left
// for each caller's own block.
void appendSpawnScriptRuns(lines::LineList& l)
{
    l.append("run SinglePlayer/SoldierSpawnTemplates");
    l.append("run SinglePlayer/SoldierSpawns");
    l.append("run SinglePlayer/SpawnpointManagerSettings");
    l.append("run SinglePlayer/ObjectSpawnTemplates");
    l.append("run SinglePlayer/ControlPointTemplates");
}

}  // namespace

lines::LineList coopScript(bool gameTypesVariant)
{
    lines::LineList l;
    l.append("Game.setNumberOfTickets 1 100");
    l.append("Game.setNumberOfTickets 2 105");
    l.append("Game.setTicketLostPerMin 1 10");
    l.append("Game.setTicketLostPerMin 2 10");
    l.append(" ");
    appendSpawnScriptRuns(l);
    l.append("rem *** Always spawn immediatly in singleplayer missions!");
    l.append("");
    // The variants differ in the spacing of "v_arg1==", in passing v_arg1 on to ObjectSpawns and
    // ControlPoints, and in the case of "endif". All are spelled as they stand.
    if (gameTypesVariant) {
        l.append("if v_arg1== host");
        l.append("run ai");
        l.append("run SinglePlayer/ObjectSpawns v_arg1");
        l.append("run SinglePlayer/ControlPoints v_arg1");
        l.append("endif");
    } else {
        l.append("if v_arg1 == host");
        l.append("run ai");
        l.append("run SinglePlayer/ObjectSpawns");
        l.append("run SinglePlayer/ControlPoints");
        l.append("endIf");
    }
    return l;
}

lines::LineList singlePlayerScript()
{
    lines::LineList l;
    l.append("Game.setNumberOfTickets 1 100");
    l.append("Game.setNumberOfTickets 2 105");
    l.append("Game.setTicketLostPerMin 1 7");
    l.append("Game.setTicketLostPerMin 2 7");
    l.append(" ");
    appendSpawnScriptRuns(l);
    l.append(" ");
    l.append("game.maxNrofPlayers 18");
    l.append(" ");
    l.append("rem " + std::string(76, '-'));
    l.append("run ai");
    l.append("run SinglePlayer/ObjectSpawns");
    l.append("run SinglePlayer/ControlPoints");
    l.append("game.timeToNextWave 20");
    return l;
}

lines::LineList botsScript()
{
    // Differs from skirmishScript only in the capital B of "Britishnames".
    return {"console.useRelativePaths 0", "run bf1942/game/common/Britishnames", "run bf1942/game/common/germannames",
            "console.useRelativePaths 1"};
}

lines::LineList skirmishScript()
{
    return {"console.useRelativePaths 0", "run bf1942/game/common/britishnames", "run bf1942/game/common/germannames",
            "console.useRelativePaths 1"};
}

void writeGameTypeScripts(const std::string& addonFolder)
{
    platform::writeLines(addonFolder + "Coop.con", coopScript(false));
    platform::writeLines(addonFolder + "Gametypes\\Coop.con", coopScript(true));
    // Built once and written unchanged as both the Allied and the Axis script.
    const lines::LineList singlePlayer = singlePlayerScript();
    platform::writeLines(addonFolder + "SinglePlayerAllied.con", singlePlayer);
    platform::writeLines(addonFolder + "SinglePlayerAxis.con", singlePlayer);
    // Unlike the other scripts, Bots.con goes through writeBytes so its last line has no line end.
    platform::writeBytes(addonFolder + "Singleplayer\\Bots.con", botsScript().toBytesWithoutFinalBreak());
    platform::writeLines(addonFolder + "Singleplayer\\Skirmish.con", skirmishScript());
}

void copyMapScripts(const std::string& gameModeFolder, const std::string& addonFolder)
{
    // A level from elsewhere may link to any file of the user's; no link out of it is followed.
    const platform::StaysBelowCheck staysInLevel(
        lines::folderPart(std::string_view(gameModeFolder).substr(0, gameModeFolder.size() - 1)));
    for (const char* name :
         {"ControlPoints.con", "ControlPointTemplates.con", "ObjectSpawns.con", "ObjectSpawnTemplates.con",
          "SoldierSpawns.con", "SoldierSpawnTemplates.con", "spawnPointManagerSettings.con"}) {
        const std::string script = gameModeFolder + name;
        // Each script is checked against the level folder before it is copied.
        staysInLevel(script);
        // The copy's outcome is not checked here, so a failed copy does not stop the loop.
        platform::copyFile(script, addonFolder + "Singleplayer\\" + name);
    }
}

void copyAiTemplates(const std::string& templatesFolder, const std::string& addonFolder)
{
    for (const char* name : {"conditions.con", "strategies.con", "prerequisites.con"}) {
        // Each template is read whole and written with CR LF breaks. A read or write failure stops
        // the remaining copies.
        const std::string text = platform::readBytes(templatesFolder + name);
        platform::writeBytes(addonFolder + "AI\\" + name, lines::withCrLf(text));
    }
}

}  // namespace tarvelon::generate
