// The bot check after "Start", the neighbour walk and the pathmap import: its report in
// the window's foot, its summary in the status line, and a finding opened in the script
// editor at its line.
#include "app/CheckReport.h"
#include "app/Form1.h"
#include "app/OutputPanel.h"
#include "app/MapPage.h"
#include "app/Prompts.h"
#include "app/Widgets.h"
#include "check/CheckLevel.h"
#include "lines/StepError.h"
#include "platform/HostPath.h"

#include <QTabWidget>

namespace tarvelon::app {

void Form1::showCheckReport()
{
    try {
        m_output->report()->showReport(check::checkPath(platform::hostPath(m_session.addonFolder())));
    } catch (const StepError& e) {
        m_output->report()->showFailure(fromPath(e.what()));
    }
    m_output->reportMade();
}

void Form1::openFinding(const std::string& file, int line)
{
    if (file.empty())
        return;
    if (!m_mapPage->isScript(file)) {
        // Not one of the editor's scripts (or no editor in this run): the user's own program.
        m_prompts.shellOpen(platform::hostPath(m_session.addonFolder() + file), "");
        return;
    }
    m_PageControl1->setCurrentWidget(m_mapPage);
    activateWindow();
    m_mapPage->showScriptLine(file, line);
}

}  // namespace tarvelon::app
