/*
 * Collects the X and Z of each position line of a spawn script as trimmed text. It goes through
 * forEachCommand, so comments and empty lines are already gone.
 */
#include "level/SpawnPositions.h"

#include "lines/Text.h"
#include "platform/Files.h"

namespace tarvelon::level {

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
        // At most three parts are cut. The third ends at the next slash, so anything after a third
        // slash is not looked at, and a line with fewer than three parts is left out.
        while (count < 3) {
            const std::size_t slash = c.argumentText.find('/', start);
            values[count++] = lines::trimmed(c.argumentText.substr(start, slash - start));
            if (slash == std::string_view::npos)
                break;
            start = slash + 1;
        }
        // The height in values[1] is never checked, so any text there passes.
        if (count == 3 && lines::isNumber(values[0]) && lines::isNumber(values[2]))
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
