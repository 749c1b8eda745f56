#pragma once

#include "check/Finding.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace tarvelon::app {

// The bot-readiness report of the addon, shown beside the main window after "Start",
// the neighbour walk and the pathmap import. Clicking a finding (or Enter on it) asks
// for its file to be opened at its line.
class CheckReportDialog : public QDialog {
    Q_OBJECT
public:
    explicit CheckReportDialog(QWidget* parent);

    void showReport(const check::Report& report);
    // The check could not read the addon; the text names the file or folder.
    void showFailure(const QString& text);

signals:
    // file relative to the addon folder, as the finding names it; line 0 for the whole file.
    void findingActivated(const std::string& file, int line);

private:
    QLabel* m_summary;
    QTreeWidget* m_findings;
};

}  // namespace tarvelon::app
