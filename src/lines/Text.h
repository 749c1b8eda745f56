#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelon::lines {

// Everything up to and including the last separator; "\" and "/" both separate,
// since dialogs on Linux return "/".
std::string folderPart(std::string_view path);
// Everything after the last separator.
std::string fileName(std::string_view path);
// The text without its last four characters, whatever they are: an archive's name
// without its ".rfa". Empty when the text is shorter.
std::string withoutLastFour(std::string_view text);

// Whole-number conversion of user input and stored numbers: leading blanks skipped,
// an optional sign, then digits to the end of the text. Anything else, and values
// outside a 32-bit integer, throw StepError "'X' is not a valid integer value.".
std::int32_t toInt(std::string_view text);

// Decimal, "-" in front when negative.
std::string formatInt(std::int64_t value);
// Shortest general form (15 significant digits at most); whole values come out
// without a decimal separator, e.g. 1768 or -10.
std::string formatFloat(double value);

}  // namespace tarvelon::lines
