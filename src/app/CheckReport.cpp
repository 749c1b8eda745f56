/*
 * Shows a check::Report as one tree row per finding, with a summary label, and keeps a one-line
 * summary for the status line. showReport rebuilds the rows from report.sorted(). Each finding's
 * raw file path and line are stored as item data on the file column, so a click or activation
 * emits them unchanged rather than the displayed label. showFailure clears the rows and replaces
 * both summaries with a failure message.
 */
#include "app/CheckReport.h"

#include "check/ReportFormat.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvelon::app {

namespace {

// The order matches the header labels set in the constructor; the severity column has an empty
// caption.
enum Column { FileColumn, LineColumn, SeverityColumn, TextColumn };
// Both roles are stored on the file column only, and activate reads them from there.
constexpr int fileRole = Qt::UserRole;
constexpr int lineRole = Qt::UserRole + 1;

// Findings hold the level's own 8-bit bytes.
QString latin1(const std::string& text)
{
    // Latin-1 maps each byte to one character, so any byte sequence converts without error.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

CheckReport::CheckReport(QWidget* parent) : QWidget(parent)
{
    setObjectName("CheckReport");
    setAccessibleName("Check report");
    m_summary = new QLabel(this);
    m_summary->setObjectName("CheckSummary");
    m_summary->setWordWrap(true);
    m_findings = new QTreeWidget(this);
    m_findings->setObjectName("CheckFindings");
    m_findings->setRootIsDecorated(false);
    m_findings->setHeaderLabels({"File", "Line", "", "Finding"});
    m_findings->header()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_findings->setToolTip("Click a finding to open its file at that line");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_summary);
    layout->addWidget(m_findings, 1);

    // One handler serves both clicks and keyboard activation.
    const auto activate = [this](QTreeWidgetItem* item) {
        emit findingActivated(item->data(FileColumn, fileRole).toByteArray().toStdString(),
                              item->data(FileColumn, lineRole).toInt());
    };
    connect(m_findings, &QTreeWidget::itemClicked, this, activate);
    connect(m_findings, &QTreeWidget::itemActivated, this, activate);
}

void CheckReport::showReport(const check::Report& report)
{
    m_findings->clear();
    for (const check::Finding& f : report.sorted()) {
        auto* item = new QTreeWidgetItem(m_findings);
        item->setText(FileColumn, latin1(check::fileLabel(f)));
        // A line of 0 or less shows an empty cell, but the stored line is still sent on
        // activation.
        item->setText(LineColumn, f.line > 0 ? QString::number(f.line) : QString());
        item->setText(SeverityColumn, check::severityName(f.severity));
        item->setText(TextColumn, latin1(f.text));
        item->setToolTip(TextColumn, latin1(f.text));
        // The path is kept as bytes so it comes back byte for byte, even where fileLabel shows
        // something else.
        item->setData(FileColumn, fileRole, QByteArray::fromStdString(f.file));
        item->setData(FileColumn, lineRole, f.line);
        if (f.severity == check::Severity::Error)
            item->setForeground(SeverityColumn, Qt::red);
    }
    // Only the three narrow columns fit their contents; the text column stretches over the rest.
    for (const int column : {FileColumn, LineColumn, SeverityColumn})
        m_findings->resizeColumnToContents(column);
    const int errors = report.count(check::Severity::Error);
    const QString counts = QString("%1 errors, %2 warnings, %3 notes.")
                               .arg(errors)
                               .arg(report.count(check::Severity::Warning))
                               .arg(report.count(check::Severity::Note));
    // Only errors decide the verdict: 0 errors and 5 warnings gives "No errors: 0 errors, 5
    // warnings, 0 notes." followed by the hint.
    const QString verdict = errors ? "Bots will not work as meant" : "No errors";
    m_summary->setText(verdict + ": " + counts + " Click a finding to open its file at that line.");
    // The status-line summary adds the warning sentence only when there are errors.
    m_oneLine = "Bot check: " + counts + (errors ? " Bots will not work as meant." : "");
}

void CheckReport::showFailure(const QString& text)
{
    // Rows from an earlier report are removed, so no stale finding stays clickable.
    m_findings->clear();
    m_summary->setText("The addon could not be checked: " + text);
    m_oneLine = "Bot check: the addon could not be checked.";
}

}  // namespace tarvelon::app
