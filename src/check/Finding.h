#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvelon::check {

// Error: bots will not work as meant. Warning: probably wrong. Note: worth knowing.
enum class Severity { Error, Warning, Note };

const char* severityName(Severity severity);  // "error", "warning", "note"

struct Finding {
    Severity severity = Severity::Note;
    // Relative to the level folder, "/" between folders, spelled as the level spells it.
    std::string file;
    int line = 0;  // 1-based; 0 when the finding concerns the whole file
    // One line: what is wrong and how to fix it.
    std::string text;
};

struct Report {
    std::string checked;  // the folder or archive as given
    std::optional<int> worldSize;
    std::vector<Finding> findings;

    int count(Severity severity) const;
    bool hasErrors() const { return count(Severity::Error) > 0; }
    // Grouped by file (files in name order, letter case ignored), each file's
    // findings by line; findings of one line keep the order they were found in.
    std::vector<Finding> sorted() const;
};

}  // namespace tarvelon::check
