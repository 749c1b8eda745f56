/*
 * Splits 8-bit text into lines and joins them back with CR LF, keeping them in one vector that
 * every member reads or edits; lookups and removals outside the list give an empty text or do
 * nothing instead of failing.
 */
#include "lines/LineList.h"

namespace tarvelon::lines {

LineList LineList::fromBytes(std::string_view bytes)
{
    LineList list;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        // Stops at the first CR or LF; bytes that run to the end without a line end still make a
        // line, so "a\nb" gives "a" and "b".
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        list.m_lines.emplace_back(bytes.substr(pos, end - pos));
        // A CR followed by LF is one line end, but LF then CR is two, so "a\n\rb" gives "a", ""
        // and "b".
        if (end < bytes.size() && bytes[end] == '\r')
            ++end;
        if (end < bytes.size() && bytes[end] == '\n')
            ++end;
        pos = end;
    }
    return list;
}

void LineList::append(const LineList& other)
{
    m_lines.insert(m_lines.end(), other.m_lines.begin(), other.m_lines.end());
}

std::string LineList::at(std::ptrdiff_t index) const
{
    // Negative indexes are caught before the cast to size_t, which would turn them into huge
    // values.
    if (index < 0 || std::size_t(index) >= m_lines.size())
        return {};
    return m_lines[std::size_t(index)];
}

std::ptrdiff_t LineList::indexOf(std::string_view text) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        if (equalsIgnoringCase(m_lines[i], text))
            return std::ptrdiff_t(i);
    return -1;
}

void LineList::removeAt(std::size_t index)
{
    if (index < m_lines.size())
        m_lines.erase(m_lines.begin() + std::ptrdiff_t(index));
}

void LineList::removeFirst()
{
    removeAt(0);
}

std::string LineList::toBytes() const
{
    std::string out;
    for (const auto& line : m_lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string LineList::toBytesWithoutFinalBreak() const
{
    std::string out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += m_lines[i];
    }
    return out;
}

std::string withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace tarvelon::lines
