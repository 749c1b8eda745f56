/*
 * Renders a Report as plain text or as JSON, both built from Report::sorted() so that they list
 * findings in the same order. The text form writes a file heading before each run of one file's
 * findings and ends with the three counts. The JSON form carries the counts as fields ahead of the
 * findings array.
 */
#include "check/ReportFormat.h"

#include "lines/Text.h"

#include <nlohmann/json.hpp>

namespace tarvelon::check {

std::string fileLabel(const Finding& finding)
{
    return finding.file.empty() ? "(level)" : finding.file;
}

std::string reportText(const Report& report)
{
    std::string text = "Checked: " + report.checked + "\n";
    text += "World size: " + (report.worldSize ? lines::formatInt(*report.worldSize) : std::string("not found")) + "\n";
    std::string file;
    bool first = true;
    for (const Finding& f : report.sorted()) {
        // A new heading follows any change in the exact file spelling from the previous finding;
        // first forces a heading even when the first file is "".
        if (first || f.file != file) {
            text += fileLabel(f) + "\n";
            file = f.file;
            first = false;
        }
        text += "  ";
        text += f.line > 0 ? "line " + lines::formatInt(f.line) : std::string("file");
        text += ": ";
        text += severityName(f.severity);
        text += ": " + f.text + "\n";
    }
    // Plural unless n is 1: "1 error, 0 warnings, 2 notes".
    const auto counted = [](int n, const char* what) { return lines::formatInt(n) + " " + what + (n == 1 ? "" : "s"); };
    text += counted(report.count(Severity::Error), "error") + ", " + counted(report.count(Severity::Warning), "warning")
        + ", " + counted(report.count(Severity::Note), "note") + "\n";
    return text;
}

std::string reportJson(const Report& report)
{
    // ordered_json keeps keys in insertion order; worldSize becomes null when unknown.
    nlohmann::ordered_json json;
    json["checked"] = report.checked;
    json["worldSize"] = report.worldSize ? nlohmann::ordered_json(*report.worldSize) : nlohmann::ordered_json();
    json["errors"] = report.count(Severity::Error);
    json["warnings"] = report.count(Severity::Warning);
    json["notes"] = report.count(Severity::Note);
    auto& findings = json["findings"] = nlohmann::ordered_json::array();
    for (const Finding& f : report.sorted())
        findings.push_back(
            {{"severity", severityName(f.severity)}, {"file", f.file}, {"line", f.line}, {"text", f.text}});
    // Indent of 2, non-ASCII kept as written, invalid UTF-8 in any text replaced rather than
    // thrown on.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace tarvelon::check
