#pragma once

#include <string>
#include <string_view>
#include <vector>

// The words of the game's console that the checks compare against: flag and modifier
// words as real levels and the engine's word tables spell them, and the AI's command
// words.
namespace tarvelon::check {

// Words of aiStrategicArea.addObjectTypeFlag; compared exactly by the engine.
const std::vector<std::string>& areaFlagWords();
// Words of aiStrategy.setStrategicObjectsModifier: the flag words and the status words
// Front, Safe, Enemy, Neutral.
const std::vector<std::string>& modifierWords();
// The third word of a modifier: Owned, Hostile, Neutral.
const std::vector<std::string>& modifierStatusWords();

// Whether the part after the dot of an AI command word (ai., aiSettings., aiStrategy.,
// aiStrategicArea., AIBotManager.) is one Tarvelon knows; lowerWord in lower case.
// Words of other objects are not judged: true.
bool isKnownCommandWord(std::string_view lowerWord);

// The word of list that equals word ignoring letter case, or "".
std::string sameIgnoringCase(const std::vector<std::string>& list, std::string_view word);
// The word of list a flag word was meant to be: for an area kind as the editor's panel
// or its areas file spells it ("Center", "Struggling Point"), the kind's engine word;
// else sameIgnoringCase.
std::string meantFlagWord(const std::vector<std::string>& list, std::string_view word);
// "A, B, C"

}  // namespace tarvelon::check
