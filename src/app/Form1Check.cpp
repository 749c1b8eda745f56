// The bot check after "Start", the neighbour walk and the pathmap import: its report in
// the window's foot, its summary in the status line, and a finding opened in the script
// editor at its line.
#include "app/CheckReport.h"
#include "app/Form1.h"
#include "app/OutputPanel.h"
#include "app/Prompts.h"
#include "app/Widgets.h"
#include "check/CheckLevel.h"
#include "lines/LineList.h"
#include "lines/StepError.h"
#include "platform/HostPath.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>

namespace tarvelon::app {

void Form1::showCheckReport()
{
    try {
        m_output->report()->showReport(check::checkPath(platform::hostPath(m_project.mapFolder)));
    } catch (const StepError& e) {
        m_output->report()->showFailure(fromPath(e.what()));
    }
    m_output->reportMade();
}

void Form1::openFinding(const std::string& file, int line)
{
    if (file.empty())
        return;
    // The editor's entries name the same files in their own letter case and slashes.
    const auto same = [&](const std::string& entry) {
        std::string a = entry, b = file;
        std::replace(a.begin(), a.end(), '\\', '/');
        std::replace(b.begin(), b.end(), '\\', '/');
        return lines::equalsIgnoringCase(a, b);
    };
    const auto entry = std::find_if(m_editorEntries.begin(), m_editorEntries.end(), same);
    if (entry == m_editorEntries.end() || !m_map.ListBox1->isEnabled()) {
        // Not one of the editor's scripts (or no editor in this run): the user's own program.
        m_prompts.shellOpen(platform::hostPath(m_project.mapFolder + file), "");
        return;
    }
    m_PageControl1->setCurrentWidget(control("t1"));
    m_map.ListBox1->clearSelection();
    m_map.ListBox1->setCurrentRow(int(entry - m_editorEntries.begin()), QItemSelectionModel::ClearAndSelect);
    const QTextBlock block = m_map.Memo6->document()->findBlockByLineNumber(std::max(line, 1) - 1);
    if (block.isValid()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        m_map.Memo6->setTextCursor(cursor);
        m_map.Memo6->centerCursor();
    }
    activateWindow();
    m_map.Memo6->setFocus();
}

}  // namespace tarvelon::app
