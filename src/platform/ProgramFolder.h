#pragma once

#include <string>

namespace tarvelon::platform {

// The folder of the running program file, with a final separator ("\" on Windows,
// "/" elsewhere). Every working folder and state file lies below it.
std::string executableFolder();

}  // namespace tarvelon::platform
