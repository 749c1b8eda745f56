/*
 * Text helpers for paths, ASCII letter case, quoting and numbers; they take string_view and return
 * new strings, except trimmed, which returns a view into its argument and so must not outlive it.
 * Integer conversion throws StepError, decimal conversion returns nullopt, and formatting does not
 * depend on the locale.
 */
#include "lines/Text.h"

#include "lines/StepError.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tarvelon::lines {

namespace {

std::size_t lastSeparator(std::string_view path)
{
    // Either separator counts, whichever comes last: "a/b\c" splits after the backslash.
    return path.find_last_of("\\/");
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

std::string_view trimmed(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lowerAscii(c);
    return out;
}

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view head)
{
    return text.size() >= head.size() && equalsIgnoringCase(text.substr(0, head.size()), head);
}

bool endsWithIgnoringCase(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && equalsIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

std::string quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

std::string joined(const std::vector<std::string>& parts, std::string_view between)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += between;
        text += parts[i];
    }
    return text;
}

std::string folderPart(std::string_view path)
{
    const auto pos = lastSeparator(path);
    // pos + 1 keeps the separator, so "C:\maps\x" gives "C:\maps\".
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
    // Its declared return type lets each failure read return fail(); it always throws, so nothing
    // is ever returned.
    const auto fail
        = [&]() -> std::int32_t { throw StepError("'" + std::string(text) + "' is not a valid integer value."); };
    std::size_t i = 0;
    // Only spaces are skipped here, not tabs, and no trailing blanks are allowed.
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text, spaces only or a sign alone fail here.
    if (i == text.size())
        return fail();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return fail();
        value = value * 10 + (c - '0');
        // Accumulating in 64 bits and stopping at max + 1 keeps value from overflowing while still
        // letting "-2147483648" through: 2147483648 passes this check, becomes negative and fits
        // the range.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            return fail();
    }
    if (negative)
        value = -value;
    // This is where a positive 2147483648 is refused.
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return fail();
    return std::int32_t(value);
}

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
    // Digits on either side of the point count, so ".5" and "5." are numbers, while "." and "+"
    // are not.
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (i == exponentStart)
            return false;
    }
    // Anything after the number, such as a trailing blank, makes it no number.
    return i == text.size();
}

std::optional<double> toNumber(std::string_view text)
{
    if (!isNumber(text))
        return std::nullopt;
    // from_chars takes no "+".
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports out of range for "1e400", and isfinite catches any infinity, so a value
    // beyond a double's range gives nullopt.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string formatInt(std::int64_t value)
{
    return std::to_string(value);
}

std::string formatFloat(double value)
{
    // to_chars, not printf: the window sets the user's locale, which may use a comma.
    char buffer[64];
    // Precision 15 in general form: 1768.0 gives "1768" and 0.1 gives "0.1"; 64 bytes hold any
    // such output.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    return std::string(buffer, result.ptr);
}

}  // namespace tarvelon::lines
