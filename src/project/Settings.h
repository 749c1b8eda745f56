#pragma once

// Build-time settings (CMake cache variables of the same names).
namespace tarvelon::project::settings {

// Ends the first line of ai.con and of the strategic areas script.
const char* authorWebAddress();
// The sponsor banner's address: a path ending in click.php with pid, tid and bid.
const char* sponsorUrl();

}  // namespace tarvelon::project::settings
