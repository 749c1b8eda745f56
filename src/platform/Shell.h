#pragma once

#include <string>

namespace tarvelon::platform {

// The shell's "open" of a web address ("https://...", "mailto:...") or a file, as the
// desktop would open it: returns at once and ignores whether it worked. A relative file
// is taken from workingFolder. Needs a running QGuiApplication; without one it does
// nothing. In the library tarvelon_shell, so that programs without a window need not
// link Qt's GUI module.
void shellOpen(const std::string& fileOrUrl, const std::string& workingFolder = {});

}  // namespace tarvelon::platform
