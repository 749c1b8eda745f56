#pragma once

#include "areas/AreaProposal.h"

#include <string>

namespace tarvelon::cli {

// The proposal as an areas file, the form "addon --areas" reads: one area per line pair,
// with its order position and its neighbours. Empty text for an empty proposal.
std::string areasFileText(const areas::Proposal& proposal);

}  // namespace tarvelon::cli
