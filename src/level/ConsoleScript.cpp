/*
 * Splits a console script's bytes into lines, drops empty lines and comments, and hands each
 * remaining line to a callback as a command word plus the argument text after it. forEachLine cuts
 * the lines. forEachCommand tracks an open comment block across them and reports a stray or
 * unclosed block through a second callback. parseScript copies both streams into owned Command and
 * SkippedLine values.
 */
#include "level/ConsoleScript.h"

#include "lines/Text.h"
#include "platform/Files.h"

#include <cstring>

namespace tarvelon::level {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Calls f(number, line) for every line; CR, LF and CR LF each end one, and a final line
// end adds no empty line, as the line list reads files. memchr keeps the scan of a large
// spawn script near copying speed.
template <class F>
void forEachLine(std::string_view bytes, F&& f)
{
    std::size_t number = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* const lf = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        const char* const stop = lf ? lf : end;
        bool afterCr = false;
        // Each CR before the next LF closes a line of its own, so "a\r\rb" gives the lines "a", ""
        // and "b".
        while (const char* cr = static_cast<const char*>(std::memchr(p, '\r', std::size_t(stop - p)))) {
            f(++number, std::string_view(p, std::size_t(cr - p)));
            p = cr + 1;
            afterCr = true;
        }
        // The LF of a CR LF ends no further line.
        if (p < stop || (lf && !afterCr))
            f(++number, std::string_view(p, std::size_t(stop - p)));
        // With no LF left, p jumps to end and the scan stops, which is why a trailing line end
        // yields no empty line.
        p = lf ? lf + 1 : end;
    }
}

}  // namespace

bool isWord(std::string_view word, std::string_view expected)
{
    return lines::equalsIgnoringCase(word, expected);
}

std::vector<std::string> splitArguments(std::string_view argumentText)
{
    std::vector<std::string> arguments;
    std::size_t i = 0;
    // Only blanks and tabs separate, and runs of them make no empty argument: " a \t b " gives "a"
    // and "b", and empty text gives nothing.
    while (i < argumentText.size()) {
        while (i < argumentText.size() && isBlank(argumentText[i]))
            ++i;
        const std::size_t start = i;
        while (i < argumentText.size() && !isBlank(argumentText[i]))
            ++i;
        if (i > start)
            arguments.emplace_back(argumentText.substr(start, i - start));
    }
    return arguments;
}

void forEachCommand(std::string_view bytes, const std::function<void(const CommandView&)>& onCommand,
                    const std::function<void(std::size_t, std::string_view, std::string_view)>& onSkipped)
{
    const auto skip = [&](std::size_t line, std::string_view text, std::string_view reason) {
        if (onSkipped)
            onSkipped(line, text, reason);
    };
    std::size_t blockStart = 0;  // line of the open "beginrem", 0 outside a block
    std::string_view blockText;
    forEachLine(bytes, [&](std::size_t number, std::string_view text) {
        const std::string_view line = lines::trimmed(text);
        if (line.empty())
            return;
        std::size_t wordEnd = 0;
        while (wordEnd < line.size() && !isBlank(line[wordEnd]))
            ++wordEnd;
        const std::string_view word = line.substr(0, wordEnd);
        // Inside a block only a line whose first word is endrem counts; a nested beginrem is
        // swallowed, so the first endrem closes the block.
        if (blockStart != 0) {
            if (isWord(word, "endrem"))
                blockStart = 0;
            return;
        }
        // The comparison is of the whole first word, so "REM x" is a comment but "remark" is a
        // command.
        if (isWord(word, "rem"))
            return;
        if (isWord(word, "beginrem")) {
            // Line numbers start at 1, so a stored number never equals the 0 that means outside a
            // block; the text is kept for the report after the scan.
            blockStart = number;
            blockText = text;
            return;
        }
        if (isWord(word, "endrem")) {
            skip(number, text, "endrem without beginrem");
            return;
        }
        // The argument text is cut from the trimmed line and trimmed again, while the untrimmed
        // original line goes along as text.
        onCommand(CommandView{number, word, lines::trimmed(line.substr(wordEnd)), text});
    });
    if (blockStart != 0)
        skip(blockStart, blockText, "beginrem without endrem: the rest of the file is a comment");
}

Script parseScript(const std::string& file, std::string_view bytes)
{
    Script script;
    script.file = file;
    // Both callbacks copy out of the views, so the Script stays valid after bytes is gone.
    forEachCommand(
        bytes,
        [&](const CommandView& c) {
            script.commands.push_back(
                Command{Place{file, c.line}, std::string(c.word), splitArguments(c.argumentText)});
        },
        [&](std::size_t line, std::string_view text, std::string_view reason) {
            script.skipped.push_back(SkippedLine{Place{file, line}, std::string(text), std::string(reason)});
        });
    return script;
}

Script readScript(const std::string& path)
{
    return parseScript(path, platform::readBytes(path));
}

}  // namespace tarvelon::level
