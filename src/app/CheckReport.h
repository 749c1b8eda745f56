#pragma once

#include "check/Finding.h"

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace tarvelon::app {

// The bot-readiness report of the addon, made after "Start", the neighbour walk and the
// pathmap import; the page "Check report" of the window's output panel. Clicking a
// finding (or Enter on it) asks for its file to be opened at its line.
class CheckReport : public QWidget {
    Q_OBJECT
public:
    explicit CheckReport(QWidget* parent);

    void showReport(const check::Report& report);
    // The check could not read the addon; the text names the file or folder.
    void showFailure(const QString& text);
    // The report in one line, for the status line; empty before the first check.
    const QString& summary() const { return m_oneLine; }

signals:
    // file relative to the addon folder, as the finding names it; line 0 for the whole file.
    void findingActivated(const std::string& file, int line);

private:
    QLabel* m_summary;
    QTreeWidget* m_findings;
    QString m_oneLine;
};

}  // namespace tarvelon::app
