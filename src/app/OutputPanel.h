#pragma once

#include "platform/BatchFile.h"

#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;

namespace tarvelon::app {

class BatchConsole;
class CheckReport;

// The main window's foot, where the bot check's report and the batches' output live
// instead of windows of their own over the work: a status line with the buttons "Check
// report" and "Batch output", and above it the pages of the same names, shown when the
// user presses one of them or when a batch fails. Until there is something to show the
// foot takes no room, so the window starts at its own size.
class OutputPanel : public QWidget {
    Q_OBJECT
public:
    enum class Page { CheckReport, BatchOutput };

    explicit OutputPanel(QWidget* parent);

    CheckReport* report() const { return m_report; }
    // The report has been made anew: its summary stays in the status line, the report
    // itself one click away; the pages are left as they are.
    void reportMade();
    // A batch that has started: its output is read from now on, and comes to the front
    // by itself only if the batch fails.
    BatchConsole* addBatch(const std::string& batchFile, const platform::BatchProcess& batch);
    // A short confirmation for a few seconds; then the report's summary again.
    void showStatus(const QString& text);

    void showPage(Page page);
    void hidePages();
    bool pagesShown() const;

    // The room the foot takes below the tab pages.
    int footHeight() const;

signals:
    void footHeightChanged();

private:
    void showBatch(BatchConsole* console);
    void removeBatch(BatchConsole* console);
    void updateBatchChoice(BatchConsole* console);
    void togglePage(Page page);
    void setStatusText(const QString& text);
    // Shows the foot (once anything is in it) and the buttons as the pages stand.
    void refresh();

    CheckReport* m_report = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_batchPage = nullptr;
    QComboBox* m_batchChoice = nullptr;
    QStackedWidget* m_batches = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_statusLine = nullptr;
    QTimer* m_statusTimer = nullptr;
    QToolButton* m_showReport = nullptr;
    QToolButton* m_showBatches = nullptr;
    bool m_inUse = false;
    int m_shownHeight = -1;
};

}  // namespace tarvelon::app
