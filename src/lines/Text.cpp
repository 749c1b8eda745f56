#include "lines/Text.h"

#include "lines/StepError.h"

#include <charconv>
#include <limits>

namespace tarvelon::lines {

namespace {
std::size_t lastSeparator(std::string_view path)
{
    return path.find_last_of("\\/");
}
}  // namespace

std::string folderPart(std::string_view path)
{
    const auto pos = lastSeparator(path);
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string fileName(std::string_view path)
{
    const auto pos = lastSeparator(path);
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string withoutLastFour(std::string_view text)
{
    return std::string(text.substr(0, text.size() >= 4 ? text.size() - 4 : 0));
}

std::int32_t toInt(std::string_view text)
{
    const auto fail
        = [&]() -> std::int32_t { throw StepError("'" + std::string(text) + "' is not a valid integer value."); };
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return fail();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return fail();
        value = value * 10 + (c - '0');
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return fail();
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return fail();
    return std::int32_t(value);
}

std::string formatInt(std::int64_t value)
{
    return std::to_string(value);
}

std::string formatFloat(double value)
{
    // to_chars, not printf: the window sets the user's locale, which may use a comma.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

}  // namespace tarvelon::lines
