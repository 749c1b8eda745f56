#pragma once

#include "lines/LineList.h"

#include <string>

namespace tarvelon::generate {

// The co-operative script, 17 lines. The addon's own "Coop.con" when gameTypesVariant
// is false; "Gametypes\Coop.con" (passes v_arg1 on) when it is true. The network merge
// writes the same two texts.
lines::LineList coopScript(bool gameTypesVariant);
// "SinglePlayerAllied.con" and "SinglePlayerAxis.con", 18 lines.
lines::LineList singlePlayerScript();
// "Singleplayer\Bots.con", written without a line end after its last line.
lines::LineList botsScript();
// "Singleplayer\Skirmish.con".
lines::LineList skirmishScript();

// Writes, in this order, "Coop.con", "Gametypes\Coop.con", "SinglePlayerAllied.con",
// "SinglePlayerAxis.con", "Singleplayer\Bots.con", "Singleplayer\Skirmish.con" into
// addonFolder. Stops with StepError at the first file that cannot be written.
void writeGameTypeScripts(const std::string& addonFolder);

// Copies the seven map scripts of the level's game-mode folder (level::chooseGameModeFolder,
// ending with a separator) into addonFolder + "Singleplayer\", replacing earlier copies; a
// copy that fails is skipped silently. A script whose links lead outside the level's
// folder stops the step (StepError naming it) before it is read.
void copyMapScripts(const std::string& gameModeFolder, const std::string& addonFolder);

// Copies conditions, strategies and prerequisites from templatesFolder (the program
// folder's "temp\con files\" or the install's) into addonFolder + "AI\", every line break
// written as CR LF. Stops with StepError at a template that cannot be read or a copy
// that cannot be written.
void copyAiTemplates(const std::string& templatesFolder, const std::string& addonFolder);

}  // namespace tarvelon::generate
