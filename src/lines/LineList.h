#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The letter-case helpers that indexOf uses live beside the other text helpers.
#include "lines/Text.h"

namespace tarvelon::lines {

// An ordered list of 8-bit text lines. Reading past the end gives an empty text,
// removing the first line of an empty list does nothing; the script writers and the
// area editor rely on both.
class LineList {
public:
    LineList() = default;
    LineList(std::initializer_list<std::string> lines) : m_lines(lines) {}
    explicit LineList(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    // CR, LF and CR LF each end a line; a final line end adds no empty line.
    static LineList fromBytes(std::string_view bytes);

    void clear() { m_lines.clear(); }
    void append(std::string line) { m_lines.push_back(std::move(line)); }
    void append(const LineList& other);
    std::size_t count() const { return m_lines.size(); }
    bool empty() const { return m_lines.empty(); }
    // Empty text for any index outside the list.
    std::string at(std::ptrdiff_t index) const;
    // First line equal to text over its whole length, letters compared without regard
    // to case, blanks counting; -1 when there is none.
    std::ptrdiff_t indexOf(std::string_view text) const;
    void removeAt(std::size_t index);
    void removeFirst();

    // CR LF after every line, the last one included.
    std::string toBytes() const;
    // CR LF between lines, none after the last: files set as one piece of text.
    std::string toBytesWithoutFinalBreak() const;

    const std::vector<std::string>& lines() const { return m_lines; }
    bool operator==(const LineList&) const = default;

private:
    std::vector<std::string> m_lines;
};

// Text with line breaks of any kind (CR, LF, CR LF) written with CR LF, nothing else
// changed: a final line break stays, a missing one stays missing.
std::string withCrLf(std::string_view text);

}  // namespace tarvelon::lines
