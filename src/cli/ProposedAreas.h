#pragma once

#include "areas/AreaProposal.h"
#include "cli/AreasFile.h"

#include <string>

namespace tarvelon::cli {

// The proposal as an areas file, the form "addon --areas" reads: one area per line pair,
// with its order position and its neighbours. Empty text for an empty proposal.
std::string areasFileText(const areas::Proposal& proposal);

// The proposal as the entries of an areas file, captured as a file's areas are.
std::vector<AreaEntry> areaEntriesFrom(const areas::Proposal& proposal);

}  // namespace tarvelon::cli
