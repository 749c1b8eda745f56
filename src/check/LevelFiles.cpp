/*
 * Wraps a LevelSource. from() reads every script's bytes up front into a map keyed by normalised,
 * lower-cased path; other files stay in the source and are read on demand through read(). The
 * source sits behind a shared pointer to const, so copies of a LevelFiles share it.
 */
#include "check/LevelFiles.h"

#include "lines/LineList.h"
#include "lines/StepError.h"
#include "lines/Text.h"

namespace tarvelon::check {

namespace {

}  // namespace

bool LevelFiles::isScriptName(std::string_view name)
{
    return lines::endsWithIgnoringCase(name, ".con") || lines::endsWithIgnoringCase(name, ".inc");
}

std::string LevelFiles::key(std::string_view relative)
{
    // Normalising and then lower-casing makes spellings that differ only in letter case or
    // separators one key, which is what lets script() match them.
    return lines::lowerAscii(picture::LevelSource::normalised(relative));
}

// Scripts are read at once, everything else only when asked for.
LevelFiles LevelFiles::from(picture::LevelSource source)
{
    LevelFiles level;
    level.m_source = std::make_shared<const picture::LevelSource>(std::move(source));
    for (const std::string& file : level.m_source->files()) {
        if (!isScriptName(file))
            continue;
        // A size the source cannot report counts as 0, so that script is still read, capped at
        // maxScriptSize.
        if (level.m_source->size(file).value_or(0) > maxScriptSize) {
            level.m_skipped.push_back(file);
            continue;
        }
        // A failed read stores "", so the script still exists for script() and scripts(). Two
        // paths that differ only in letter case share a key, and the later one in files() order
        // keeps its bytes.
        level.m_scripts[key(file)] = level.m_source->read(file, maxScriptSize).value_or(std::string());
    }
    return level;
}

LevelFiles LevelFiles::fromFolder(const std::string& folder)
{
    return from(picture::LevelSource::fromFolder(folder));
}

LevelFiles LevelFiles::fromArchive(const std::string& archive)
{
    return from(picture::LevelSource::fromArchive(archive));
}

LevelFiles LevelFiles::fromMemory(const std::map<std::string, std::string>& files)
{
    return from(picture::LevelSource::fromMemory(files));
}

const std::string* LevelFiles::script(std::string_view relative) const
{
    const auto it = m_scripts.find(key(relative));
    return it == m_scripts.end() ? nullptr : &it->second;
}

std::string LevelFiles::spelled(std::string_view relative) const
{
    return m_source->spelled(relative);
}

std::vector<std::string> LevelFiles::files() const
{
    return m_source->files();
}

std::vector<std::string> LevelFiles::scripts() const
{
    std::vector<std::string> result;
    // Lists the source's own spellings whose key holds bytes, so scripts named in skipped() are
    // left out.
    for (const std::string& file : m_source->files())
        if (m_scripts.count(key(file)))
            result.push_back(file);
    return result;
}

}  // namespace tarvelon::check
