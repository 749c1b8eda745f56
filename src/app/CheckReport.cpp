#include "app/CheckReport.h"

#include "check/ReportFormat.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvelon::app {

namespace {

enum Column { FileColumn, LineColumn, SeverityColumn, TextColumn };
constexpr int fileRole = Qt::UserRole;
constexpr int lineRole = Qt::UserRole + 1;

// Findings hold the level's own 8-bit bytes.
QString latin1(const std::string& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

CheckReportDialog::CheckReportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("CheckReport");
    setWindowTitle("Bot check");
    setModal(false);
    resize(820, 360);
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
    layout->addWidget(m_summary);
    layout->addWidget(m_findings, 1);

    const auto activate = [this](QTreeWidgetItem* item) {
        emit findingActivated(item->data(FileColumn, fileRole).toByteArray().toStdString(),
                              item->data(FileColumn, lineRole).toInt());
    };
    connect(m_findings, &QTreeWidget::itemClicked, this, activate);
    connect(m_findings, &QTreeWidget::itemActivated, this, activate);
}

void CheckReportDialog::showReport(const check::Report& report)
{
    m_findings->clear();
    for (const check::Finding& f : report.sorted()) {
        auto* item = new QTreeWidgetItem(m_findings);
        item->setText(FileColumn, latin1(check::fileLabel(f)));
        item->setText(LineColumn, f.line > 0 ? QString::number(f.line) : QString());
        item->setText(SeverityColumn, check::severityName(f.severity));
        item->setText(TextColumn, latin1(f.text));
        item->setToolTip(TextColumn, latin1(f.text));
        item->setData(FileColumn, fileRole, QByteArray::fromStdString(f.file));
        item->setData(FileColumn, lineRole, f.line);
        if (f.severity == check::Severity::Error)
            item->setForeground(SeverityColumn, Qt::red);
    }
    for (const int column : {FileColumn, LineColumn, SeverityColumn})
        m_findings->resizeColumnToContents(column);
    const int errors = report.count(check::Severity::Error);
    m_summary->setText(QString("%1: %2 errors, %3 warnings, %4 notes. %5")
                           .arg(errors ? "Bots will not work as meant" : "No errors")
                           .arg(errors)
                           .arg(report.count(check::Severity::Warning))
                           .arg(report.count(check::Severity::Note))
                           .arg("Click a finding to open its file at that line."));
}

void CheckReportDialog::showFailure(const QString& text)
{
    m_findings->clear();
    m_summary->setText("The addon could not be checked: " + text);
}

}  // namespace tarvelon::app
