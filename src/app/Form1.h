#pragma once

#include "app/Gating.h"
#include "intake/SourceSelection.h"
#include "packing/FirstPacking.h"
#include "packing/Wait.h"
#include "platform/BatchFile.h"
#include "platform/ProgramLock.h"
#include "project/MapProject.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tarvelon::app {

class AreasPage;
class BatchEndWatch;
class FileListBox;
class Form2;
class LinkLabel;
class OutputPanel;
class PictureButton;
class Prompts;

// TForm1, the main window: four tab pages that lead through the work in a fixed order.
// It owns the run's one MapProject. Each user action is one handler named after its
// control and event; a handler calls one logic function, shows its result and raises
// the step's gate. The tab pages are built and handled in Form1MapTab.cpp,
// Form1PackingTab.cpp, Form1StatsTab.cpp and AreasPage.
class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1(project::MapProject project, Prompts& prompts, QWidget* parent = nullptr);
    ~Form1() override;

    // The splash window that FormShow shows and a click on it hides.
    void setSplash(Form2* splash);

    project::MapProject& project() { return m_project; }
    Prompts& prompts() { return m_prompts; }

    // Changes the controls exactly as the gating table says for this step.
    void applyGate(Gate gate);

    // Whether the last "unpack.bat" that Image12Click started is still running.
    bool unpackRunning();

    // Whether the last "Network\unpack.bat" that Button10Click started is still running.
    bool mergeUnpackRunning() { return m_mergeUnpackBatch.running(); }

    // Whether the "pack.bat" of the last first packing is still running.
    bool firstPackingRunning() { return m_firstPacking && m_firstPacking->batchRunning(); }

    // How the packing steps wait for their archives (tests shorten the time limit).
    void setWaitPolicy(const packing::WaitPolicy& policy) { m_waitPolicy = policy; }

signals:
    // The user closed the window; the program ends, splash shown or not.
    void closed();

public slots:
    void FormShow();

    // "(1) Map + Confiles"
    void Image12Click();
    void Button1Click();
    void Button2Click();
    void ListBox1Click();
    void Button3Click();

    // "(3) Pathmaps-config + Packing": game folder and sponsor banner.
    void Image9Click();
    void Button5Click();
    void Image15Click();
    // First packing, pathmap import, final packing and the network merge.
    void Label42Click();
    void Button6Click();
    void Button7Click();
    void Image13Click();
    void Image14Click();
    void Button9Click();
    void fix1Click();
    void fix2Click();
    void fix3Click();
    void Button10Click();
    void Button8Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildMapTab();
    QWidget* buildPackingTab();
    // The packing tab's group boxes, each with its controls connected to their handlers.
    QGroupBox* buildPart1Group(QWidget* page);
    QGroupBox* buildGameFolderGroup(QWidget* parent);
    QGroupBox* buildYourMapGroup(QWidget* parent);
    QGroupBox* buildFirstPackingGroup(QWidget* parent);
    QGroupBox* buildPart2Group(QWidget* page);
    QGroupBox* buildNetworkGroup(QWidget* page);
    QGroupBox* buildSupportGroup(QWidget* page);
    QWidget* buildStatsTab();
    QWidget* control(const char* name) const;
    int selectedEntryIndex() const;
    // A batch started without a window of its own: its output in the foot's page "Batch
    // output", in front only if the batch fails.
    void showBatchOutput(const std::string& batchFile, const platform::BatchProcess& batch);
    // A short confirmation in the status line at the window's foot, for a few seconds.
    void showStatus(const QString& text);
    // The window's height follows its foot, the tab pages keep theirs.
    void fitToFoot();
    // Shows a step's failure; the step ends there.
    void showError(const std::exception& failure);
    // The addon handling check boxes of the network merge: at most one is ticked.
    void tickAddonHandling(QCheckBox* clicked);
    // One run at a time per program folder: a step that writes there holds the lock for
    // its length. False, with the reason shown, when another run holds it.
    bool lockStep(std::optional<platform::ProgramLock>& lock);
    // Keeps the lock while an unpacking that a step started runs on after it.
    void holdWhileBatchesRun();
    // The bot check of the addon: its report in the foot, its summary in the status line
    // (Form1Check.cpp).
    void showCheckReport();
    void openFinding(const std::string& file, int line);

    project::MapProject m_project;
    Prompts& m_prompts;
    Form2* m_splash = nullptr;
    bool m_formShown = false;
    platform::BatchProcess m_unpackBatch;
    std::optional<intake::CheckedArchive> m_unpackArchive;  // the archive m_unpackBatch unpacks
    packing::WaitPolicy m_waitPolicy;
    // The last first packing that Label42Click started; its batch may outlive the wait.
    std::optional<packing::FirstPacking> m_firstPacking;
    // The last "Network\unpack.bat" that Button10Click started.
    platform::BatchProcess m_mergeUnpackBatch;
    std::optional<platform::ProgramLock> m_batchLock;
    std::unique_ptr<BatchEndWatch> m_unpackEnd;
    std::unique_ptr<BatchEndWatch> m_mergeUnpackEnd;
    // The script editor's entries as the generation run gave them.
    std::vector<std::string> m_editorEntries;

    QTabWidget* m_PageControl1 = nullptr;
    AreasPage* m_areas = nullptr;
    // The status line, the check's report and the batches' output.
    OutputPanel* m_output = nullptr;
    // How far the foot's growth has lifted the window to keep it on the screen.
    int m_liftedBy = 0;

    // "(1) Map + Confiles"
    struct MapTab {
        QGroupBox* GroupBox7;
        PictureButton* Image12;
        QRadioButton* pack;
        QRadioButton* unpack;
        QLineEdit* Edit3;
        QPushButton* Button1;
        QGroupBox* GroupBox8;
        QPushButton* Button2;
        QCheckBox* shipp;
        QCheckBox* landp;
        QGroupBox* GroupBox9;
        QListWidget* ListBox1;
        QPushButton* Button3;
        QPlainTextEdit* Memo6;
    } m_map{};

    // "(3) Pathmaps-config + Packing"
    struct PackingTab {
        QLineEdit* Edit4;
        QLabel* Label39;
        QLineEdit* Edit5;
        LinkLabel* Label42;
        QProgressBar* packbar;
        FileListBox* FileListBox2;
        QLabel* Label46;
        QLineEdit* Edit6;
        QLineEdit* Edit7;
        QRadioButton* oldfix;
        QCheckBox* fix1;
        QCheckBox* fix2;
        QCheckBox* fix3;
        QPushButton* Button8;
    } m_packing{};

    // "Stats"
    struct StatsTab {
        QLabel* Label30;
        QLabel* Label31;
        QLabel* Label32;
        QLabel* Label33;
    } m_stats{};
};

}  // namespace tarvelon::app
