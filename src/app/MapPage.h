#pragma once

#include "app/Widgets.h"
#include "intake/InspectMap.h"
#include "session/Session.h"

#include <QString>

#include <exception>
#include <span>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tarvelon::app {

class PictureButton;
class Prompts;

// The tab page "(1) Map + Confiles", object name t1: choosing and confirming the map,
// generating the addon's scripts and the editor for them. Each handler reads the
// controls it needs, makes the session's call for its step and shows the result; what
// the step changed in the run, the window shows through its rules (usableChanged).
class MapPage : public TabPage {
    Q_OBJECT
public:
    MapPage(session::Session& session, Prompts& prompts);

    // The page's fixed texts (Widgets.h), as it is built from them.
    static std::span<const Caption> captions();

    // Whether file (as the check names it) is one of the editor's scripts, and the
    // editor is usable.
    bool isScript(const std::string& file) const;
    // Selects file's entry, shows its text with line selected and gives the editor the
    // focus.
    void showScriptLine(const std::string& file, int line);

signals:
    // A step moved the run on: the window sets its controls anew, at once.
    void usableChanged();
    // A step started a batch that runs on after it.
    void batchStarted();
    // "OK" settled the map: the other pages show its names.
    void mapConfirmed(const intake::MapStats& stats);
    // The addon was generated: the bot check.
    void checkWanted();
    // A step that ends silently confirms itself at the foot of the window.
    void statusShown(const QString& text);

public slots:
    void Image12Click();
    void Button1Click();
    void Button2Click();
    void ListBox1Click();
    void Button3Click();

private:
    int selectedEntryIndex() const;
    int entryOf(const std::string& file) const;
    void showError(const std::exception& failure);

    session::Session& m_session;
    Prompts& m_prompts;
    // The script editor's entries as the generation run gave them.
    std::vector<std::string> m_editorEntries;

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
};

}  // namespace tarvelon::app
