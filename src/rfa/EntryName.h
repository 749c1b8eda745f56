#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::rfa {

// Names longer than this are refused outright; no file system takes such a path.
inline constexpr std::size_t maxEntryNameLength = 4096;
// Names longer than this are accepted with a warning; other tools cap names here.
inline constexpr std::size_t longEntryNameLength = 255;

// The components of an entry name as a path relative to the target folder ("\" counts
// as "/"), or the reason why the name would not stay below it. The same rules hold on
// every system, so an archive unpacks alike everywhere: no empty name, no absolute
// path, no drive letter or other colon, no empty, "." or ".." component, no control
// character, no Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$,
// CONOUT$, with any extension), no component ending in a dot or a blank, and no
// program, batch file or library (.exe, .com, .bat, .cmd, .dll, .scr, .pif, .ps1, .vbs,
// .msi, .so, .so.N, .dylib).
struct CheckedName {
    std::vector<std::string> components;
    std::string problem;  // empty when the name is usable
};
CheckedName checkEntryName(std::string_view name);

// The name with control characters shown as \xNN, for messages.
std::string printableName(std::string_view name);

}  // namespace tarvelon::rfa
