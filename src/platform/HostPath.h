#pragma once

#include <string>
#include <string_view>

namespace tarvelon::platform {

// Turns a path as the program builds it (backslashes, any letter case) into one this
// system can open. On Windows it is used as it is. Elsewhere every "\" becomes "/"
// and each component is matched against the entries of its folder, exactly first,
// then ignoring letter case; a component that does not exist yet keeps its spelling.
std::string hostPath(std::string_view path);

// A path as the user is shown it: the host path, written with one separator throughout
// ("\" on Windows, "/" elsewhere), however the program built it.
std::string shownPath(std::string_view path);

}  // namespace tarvelon::platform
