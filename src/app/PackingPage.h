#pragma once

#include "app/Widgets.h"
#include "intake/InspectMap.h"
#include "packing/Wait.h"
#include "session/Session.h"

#include <QString>

#include <exception>
#include <span>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace tarvelon::app {

class FileListBox;
class LinkLabel;
class Prompts;

// The tab page "(3) Pathmaps-config + Packing", object name t4: the game folder, the
// first packing, the pathmap import and final packing, the network merge and the
// sponsor banner. Each handler reads the controls it needs, makes the session's call
// for its step and shows the result; what the step changed in the run, the window
// shows through its rules (usableChanged).
class PackingPage : public TabPage {
    Q_OBJECT
public:
    PackingPage(session::Session& session, Prompts& prompts);

    // The page's fixed texts (Widgets.h), as it is built from them.
    static std::span<const Caption> captions();

    // The game folder start-up restored.
    void showGameFolder(const std::string& folder);
    // The confirmed map's names.
    void showMap(const intake::MapStats& stats);
    // How the packing steps wait for their archives (tests shorten the time limit).
    void setWaitPolicy(const packing::WaitPolicy& policy) { m_waitPolicy = policy; }

signals:
    // A step moved the run on: the window sets its controls anew, at once.
    void usableChanged();
    // A step started a batch that runs on after it.
    void batchStarted();
    // The addon changed: the bot check again.
    void checkWanted();
    // A step that ends silently confirms itself at the foot of the window.
    void statusShown(const QString& text);

public slots:
    // Game folder and sponsor banner.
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

private:
    // The group boxes, each with its controls connected to their handlers.
    QGroupBox* buildPart1Group(QWidget* page);
    QGroupBox* buildGameFolderGroup(QWidget* parent);
    QGroupBox* buildYourMapGroup(QWidget* parent);
    QGroupBox* buildFirstPackingGroup(QWidget* parent);
    QGroupBox* buildPart2Group(QWidget* page);
    QGroupBox* buildNetworkGroup(QWidget* page);
    QGroupBox* buildSupportGroup(QWidget* page);
    // Shows a step's failure; the step ends there.
    void showError(const std::exception& failure);
    // The addon handling check boxes of the network merge: at most one is ticked.
    void tickAddonHandling(QCheckBox* clicked);

    session::Session& m_session;
    // The run's record, for the dialogs' proposals.
    const project::MapProject& m_project;
    Prompts& m_prompts;
    packing::WaitPolicy m_waitPolicy;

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
};

}  // namespace tarvelon::app
