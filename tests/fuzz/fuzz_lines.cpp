// The line list loader takes any bytes: every file the program reads goes through it.

#include "lines/LineList.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tarvelon;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const lines::LineList list = lines::LineList::fromBytes(bytes);

    for (const auto& line : list.lines())
        require(line.find_first_of("\r\n") == std::string::npos, "no line holds a line end");

    // Saving writes what loading read, each line end as CR LF, one added after an
    // unended last line.
    const bool unended = !bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n';
    const std::string saved = list.toBytes();
    require(saved == lines::withCrLf(bytes) + (unended ? "\r\n" : ""), "saving gives the text with CR LF line ends");
    require(lines::LineList::fromBytes(saved) == list, "a saved list loads back the same");
    if (!list.empty() && !list.lines().back().empty())
        require(lines::LineList::fromBytes(list.toBytesWithoutFinalBreak()) == list,
                "text without a final line break loads back the same");

    // Searching finds each line at its first case-blind match.
    for (std::size_t i = 0; i < list.count() && i < 64; ++i) {
        const std::ptrdiff_t found = list.indexOf(list.lines()[i]);
        require(found >= 0 && std::size_t(found) <= i && lines::equalsIgnoringCase(list.at(found), list.lines()[i]),
                "indexOf finds the first equal line");
    }
    require(list.at(-1).empty() && list.at(std::ptrdiff_t(list.count())).empty(), "reading outside gives empty text");
    return 0;
}
