#include "level/SpawnPositions.h"

#include "platform/Files.h"

namespace tarvelon::level {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool isNumber(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        if (i == exponentStart)
            return false;
    }
    return i == text.size();
}

SpawnPositions spawnPositionsFrom(const std::string& file, std::string_view bytes)
{
    SpawnPositions result;
    result.file = file;
    forEachCommand(bytes, [&](const CommandView& c) {
        if (!isWord(c.word, "Object.absolutePosition"))
            return;
        // X/Y/Z: the height is not needed.
        std::string_view values[3];
        std::size_t count = 0;
        std::size_t start = 0;
        while (count < 3) {
            const std::size_t slash = c.argumentText.find('/', start);
            values[count++] = trimmed(c.argumentText.substr(start, slash - start));
            if (slash == std::string_view::npos)
                break;
            start = slash + 1;
        }
        if (count == 3 && isNumber(values[0]) && isNumber(values[2]))
            result.positions.push_back(
                SpawnPosition{Place{file, c.line}, std::string(values[0]), std::string(values[2])});
        else
            result.leftOut.push_back(SkippedLine{Place{file, c.line}, std::string(c.text), "X or Z is not a number"});
    });
    return result;
}

SpawnPositions readSpawnPositions(const std::string& path)
{
    return spawnPositionsFrom(path, platform::readBytes(path));
}

}  // namespace tarvelon::level
