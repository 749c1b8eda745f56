#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvelon::lines {

// Everything up to and including the last separator; "\" and "/" both separate,
// since dialogs on Linux return "/".
std::string folderPart(std::string_view path);
// Everything after the last separator.
std::string fileName(std::string_view path);
// The text without its last four characters, whatever they are: an archive's name
// without its ".rfa". Empty when the text is shorter.
std::string withoutLastFour(std::string_view text);

// Blanks and tabs taken off both ends, as the console scripts' readers take them.
std::string_view trimmed(std::string_view text);

// ASCII letters only; other bytes (8-bit text) stay as they are.
char lowerAscii(char c);
std::string lowerAscii(std::string_view text);
std::string upperAscii(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view head);
bool endsWithIgnoringCase(std::string_view text, std::string_view tail);

// The text in double quotes, as messages and batch lines name a file or a word.
std::string quoted(std::string_view text);
// The parts with between after each but the last.
std::string joined(const std::vector<std::string>& parts, std::string_view between);

// Whole-number conversion of user input and stored numbers: leading blanks skipped,
// an optional sign, then digits to the end of the text. Anything else, and values
// outside a 32-bit integer, throw StepError "'X' is not a valid integer value.".
std::int32_t toInt(std::string_view text);

// Whether text is a number as scripts write a position or a value: an optional sign,
// digits with at most one decimal point (at least one digit), an optional exponent.
bool isNumber(std::string_view text);
// Such a number's value; nullopt for any other text (a variable, a word) and for a value
// beyond a double's range.
std::optional<double> toNumber(std::string_view text);

// Decimal, "-" in front when negative.
std::string formatInt(std::int64_t value);
// Shortest general form (15 significant digits at most); whole values come out
// without a decimal separator, e.g. 1768 or -10.
std::string formatFloat(double value);

}  // namespace tarvelon::lines
