#pragma once

#include "packing/Wait.h"
#include "platform/BatchFile.h"
#include "project/MapProject.h"
#include "session/Session.h"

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
class QTimer;

namespace tarvelon::app {

class AreasPage;
class BatchEndWatch;
class CheckReportDialog;
class FileListBox;
class Form2;
class LinkLabel;
class PictureButton;
class Prompts;

// TForm1, the main window: four tab pages that lead through the work in a fixed order.
// It owns the run's one session::Session. Each user action is one handler named after
// its control and event; a handler reads the controls it needs, makes the session's
// call for the step, shows its result and sets the controls as the rules of Usable.cpp
// say for the run's new state. The tab pages are built and handled in Form1MapTab.cpp,
// Form1PackingTab.cpp, Form1StatsTab.cpp and AreasPage.
class Form1 : public QWidget {
    Q_OBJECT
public:
    Form1(project::MapProject project, Prompts& prompts, QWidget* parent = nullptr);
    // A window on a run that has already reached some steps elsewhere.
    Form1(project::MapProject project, const session::RunState& reached, Prompts& prompts,
          QWidget* parent = nullptr);
    ~Form1() override;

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
    // A batch started without a window of its own: its output in a window "Batch output".
    void showBatchOutput(const std::string& batchFile, const platform::BatchProcess& batch);
    // A short confirmation at the foot of the window, gone after a few seconds.
    void showStatus(const QString& text);
    // Shows a step's failure; the step ends there.
    void showError(const std::exception& failure);
    // The addon handling check boxes of the network merge: at most one is ticked.
    void tickAddonHandling(QCheckBox* clicked);
    // Watches the ends of the unpackings the session has running, so that it lets go of
    // the program folder once they have ended.
    void watchBatches();
    // The neighbour walk wrote the strategic areas script: on to the packing tab.
    void areasFinished();
    // The bot check of the addon, in its report window (Form1Check.cpp).
    void showCheckReport();
    void openFinding(const std::string& file, int line);

    session::Session m_session;
    // The run's record, as the bot check reads it.
    project::MapProject& m_project;
    Prompts& m_prompts;
    Form2* m_splash = nullptr;
    bool m_formShown = false;
    packing::WaitPolicy m_waitPolicy;
    std::unique_ptr<BatchEndWatch> m_unpackEnd;
    std::unique_ptr<BatchEndWatch> m_mergeUnpackEnd;
    // The script editor's entries as the generation run gave them.
    std::vector<std::string> m_editorEntries;

    QTabWidget* m_PageControl1 = nullptr;
    QLabel* m_statusLine = nullptr;
    QTimer* m_statusTimer = nullptr;
    AreasPage* m_areas = nullptr;
    CheckReportDialog* m_checkReport = nullptr;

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
