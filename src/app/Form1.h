#pragma once

#include "packing/Wait.h"
#include "platform/BatchFile.h"
#include "project/MapProject.h"
#include "session/Session.h"

#include <QWidget>

#include <memory>
#include <span>
#include <string>

class QLabel;
class QTabWidget;

namespace tarvelon::app {

class AreasPage;
class BatchEndWatch;
class Form2;
class MapPage;
class OutputPanel;
class PackingPage;
class Prompts;
class StatsPage;
struct Caption;

// TForm1, the main window: four tab pages that lead through the work in a fixed order.
// It owns the run's one session::Session and wires the pages together: MapPage,
// AreasPage, PackingPage and StatsPage each handle their controls, one handler per user
// action named after its control and event, and ask the session; after each step the
// window sets its controls as the rules of Usable.cpp say for the run's new state.
class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1(project::MapProject project, Prompts& prompts, QWidget* parent = nullptr);
    // A window on a run that has already reached some steps elsewhere.
    Form1(project::MapProject project, const session::RunState& reached, Prompts& prompts, QWidget* parent = nullptr);
    ~Form1() override;

    // The tabs' captions by their pages' object names, in the tabs' order (Widgets.h).
    static std::span<const Caption> tabs();

    // The splash window that FormShow shows and a click on it hides.
    void setSplash(Form2* splash);

    session::Session& session() { return m_session; }
    project::MapProject& project() { return m_session.project(); }
    Prompts& prompts() { return m_prompts; }

    // Sets every control the rules name as the run's state says now.
    void applyUsable();

    // Whether the last "unpack.bat" that Image12Click started is still running.
    bool unpackRunning() { return m_session.unpacking(); }

    // Whether the last "Network\unpack.bat" that Button10Click started is still running.
    bool mergeUnpackRunning() { return m_session.mergeUnpacking(); }

    // Whether the "pack.bat" of the last first packing is still running.
    bool firstPackingRunning() { return m_session.firstPackingRunning(); }

    // How the packing steps wait for their archives (tests shorten the time limit).
    void setWaitPolicy(const packing::WaitPolicy& policy);

signals:
    // The user closed the window; the program ends, splash shown or not.
    void closed();

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A batch started without a window of its own: its output in the foot's page "Batch
    // output", in front only if the batch fails.
    void showBatchOutput(const std::string& batchFile, const platform::BatchProcess& batch);
    // A short confirmation in the status line at the window's foot, for a few seconds.
    void showStatus(const QString& text);
    // The window's height follows its foot, the tab pages keep theirs.
    void fitToFoot();
    // Shows a step's failure; the step ends there.
    void showError(const std::exception& failure);
    // Watches the ends of the unpackings the session has running, so that it lets go of
    // the program folder once they have ended.
    void watchBatches();
    // The neighbour walk wrote the strategic areas script: on to the packing tab.
    void areasFinished();
    // The bot check of the addon: its report in the foot, its summary in the status line
    // (Form1Check.cpp).
    void showCheckReport();
    void openFinding(const std::string& file, int line);

    session::Session m_session;
    // The run's record, as the bot check reads it.
    const project::MapProject& m_project;
    Prompts& m_prompts;
    Form2* m_splash = nullptr;
    bool m_formShown = false;
    std::unique_ptr<BatchEndWatch> m_unpackEnd;
    std::unique_ptr<BatchEndWatch> m_mergeUnpackEnd;

    QTabWidget* m_PageControl1 = nullptr;
    MapPage* m_mapPage = nullptr;
    AreasPage* m_areas = nullptr;
    PackingPage* m_packingPage = nullptr;
    StatsPage* m_statsPage = nullptr;
    // The status line, the check's report and the batches' output.
    OutputPanel* m_output = nullptr;
    // How far the foot's growth has lifted the window to keep it on the screen.
    int m_liftedBy = 0;
};

}  // namespace tarvelon::app
