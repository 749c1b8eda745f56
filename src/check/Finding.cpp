/*
 * Names the severities for output and gives Report its counts and its display order; findings
 * themselves stay in the order they were added.
 */
#include "check/Finding.h"

#include "lines/LineList.h"

#include <algorithm>

namespace tarvelon::check {

const char* severityName(Severity severity)
{
    switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
    }
    // Reached only by a value outside the three enumerators; keeps every path returning.
    return "";
}

int Report::count(Severity severity) const
{
    return int(
        std::count_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.severity == severity; }));
}

std::vector<Finding> Report::sorted() const
{
    std::vector<Finding> result = findings;
    std::stable_sort(result.begin(), result.end(), [](const Finding& a, const Finding& b) {
        const std::string fa = lines::lowerAscii(a.file);
        const std::string fb = lines::lowerAscii(b.file);
        if (fa != fb)
            return fa < fb;
        return a.line < b.line;
    });
    return result;
}

}  // namespace tarvelon::check
