#include "rfa/EntryName.h"
#include "lines/LineList.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace tarvelon::rfa {

namespace {

bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

bool isDeviceName(std::string_view component)
{
    // Windows takes "CON.txt" and "con .log" for the device as well.
    std::string stem = lines::lowerAscii(component.substr(0, component.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    static const std::array<const char*, 6> plain = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (const char* device : plain)
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) && stem[3] >= '1' && stem[3] <= '9';
}

// "x.so", "x.so.6", "x.so.6.0.1": a shared library as the loader names it.
bool isSharedLibrary(std::string_view folded)
{
    while (!folded.empty() && (std::isdigit(static_cast<unsigned char>(folded.back())) || folded.back() == '.')) {
        const std::size_t dot = folded.rfind('.');
        if (dot == std::string_view::npos || dot + 1 == folded.size()
            || folded.find_first_not_of("0123456789", dot + 1) != std::string_view::npos)
            break;
        folded = folded.substr(0, dot);
    }
    return folded.ends_with(".so");
}

// Levels hold scripts, textures and meshes. A program or batch file unpacked next to
// the program could be run by the next batch line, which names its tools without a
// folder (the command interpreter looks in the working folder first); a library or
// plugin could be loaded by a program that looks for plugins below its folder.
bool isProgramFile(std::string_view name)
{
    static const std::array<const char*, 11> runnable
        = {".exe", ".com", ".bat", ".cmd", ".dll", ".scr", ".pif", ".ps1", ".vbs", ".msi", ".dylib"};
    const std::string folded = lines::lowerAscii(name);
    for (const char* extension : runnable)
        if (folded.ends_with(extension))
            return true;
    return isSharedLibrary(folded);
}

}  // namespace

std::string printableName(std::string_view name)
{
    std::string out;
    for (const char c : name) {
        if (isControl(static_cast<unsigned char>(c))) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

CheckedName checkEntryName(std::string_view name)
{
    CheckedName result;
    const auto refuse = [&](const char* why) {
        result.components.clear();
        result.problem = why;
        return result;
    };
    if (name.empty())
        return refuse("the name is empty");
    std::string path(name);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
        if (isControl(static_cast<unsigned char>(c)))
            return refuse("the name contains a control character");
    }
    if (path.front() == '/')
        return refuse("the name is an absolute path");
    if (path.size() >= 2 && path[1] == ':')
        return refuse("the name starts with a drive letter");
    if (path.find(':') != std::string::npos)
        return refuse("the name contains a colon");

    std::size_t pos = 0;
    while (true) {
        const std::size_t end = std::min(path.find('/', pos), path.size());
        const std::string component = path.substr(pos, end - pos);
        if (component.empty())
            return refuse("the name has an empty path component");
        if (component == "..")
            return refuse("the name climbs out of the target folder with \"..\"");
        if (component == ".")
            return refuse("the name has a \".\" path component");
        if (component.back() == '.' || component.back() == ' ')
            return refuse("a path component ends in a dot or a blank");
        if (isDeviceName(component))
            return refuse("a path component is a device name");
        if (end == path.size() && isProgramFile(component))
            return refuse("it is a program file or library, which a level never holds and the system could run");
        result.components.push_back(component);
        if (end == path.size())
            break;
        pos = end + 1;
    }
    return result;
}

}  // namespace tarvelon::rfa
