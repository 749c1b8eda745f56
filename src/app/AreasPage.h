#pragma once

#include "app/Widgets.h"
#include "areas/AreaEditor.h"
#include "areas/LevelContent.h"
#include "picture/LevelPicture.h"
#include "project/MapProject.h"
#include "session/Session.h"

#include <optional>
#include <span>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvelon::app {

class AreaPropertiesPanel;
class LinkLabel;
class MapLayers;
class PictureButton;
class PictureFrame;
class Prompts;

// The tab page "(2) Areas", object name t3: the strategic area editor. The editor's
// state lives in the session (areas::AreaEditor); each handler reads the controls it
// needs, makes the session's call for its step and then shows what the editor says
// (showEditor).
//
// Two things reach beyond the page, both through an event filter on the main window:
// the keys 4, 6, 8 and 5 that no control took on their way up, and the rectangle that
// "Apply the current area" draws once on the window's own surface.
class AreasPage : public TabPage {
    Q_OBJECT
public:
    // The editor is the session's, so that its state and the run's are one.
    AreasPage(session::Session& session, Prompts& prompts, QWidget* parent = nullptr);

    // The page's fixed texts and placed geometries (Widgets.h), as it is built from them;
    // the panels' own are AreaPropertiesPanel::controls().
    static std::span<const Caption> captions();

    // Start-up: the move commands act on the second point until a new area is begun.
    void FormShow();

    // Whether the points move by the direction links and the step ("Interval Settings /
    // Key-Movement") rather than by the numpad keys alone.
    bool movesByLinks() const { return m_movesByLinks; }
    // The recorded area picked in the list or on the map; -1 for none.
    int selectedArea() const { return m_selected; }

signals:
    // A step of the page changed what the window's rules read (the editor's capture
    // cycle, how the points move, the area picked): the window sets its controls anew,
    // at once.
    void usableChanged();
    // The neighbour walk wrote the strategic areas script.
    void areasFinished();

public slots:
    void Label10zClick();  // "Load map image"
    void Label1zClick();   // "New Strategic - Area"
    void Label2zClick();   // "Apply the current point"
    void Label8zClick();   // "Apply the current area"
    void Label9zClick();   // "OK" of the panel "Area fertigstellen"
    void Label4zClick();   // "Left"
    void Label5zClick();   // "Right"
    void Label6zClick();   // "Up"
    void Label7zClick();   // "Down"
    void BitBtn1Click();   // key 4, left
    void BitBtn2Click();   // key 6, right
    void BitBtn3Click();   // key 8, up
    void BitBtn4Click();   // key 5, down
    void RadioButton1Click();
    void RadioButton2Click();
    void Image2zClick();   // the "Fertig" banner
    void Label16zClick();  // "Next one"
    // "Propose areas from control points"
    void ProposeAreasClick();
    // A recorded area picked in the list or on the map: shown and, before the walk, edited.
    void selectArea(int index);
    void ApplyAreaEditClick();                         // "Apply changes"
    void DeleteAreaClick();                            // "Delete area"
    void reshapeArea(int index, const QRect& pixels);  // dragged or moved by keys on the map

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildPointOptions();
    void buildOptions();
    void buildAreaList();
    void buildDone();
    void buildAreaPanel();
    void buildNeighbourPanel();
    void buildLevelBox();
    void buildAreaEditPanel();

    // The level's control points and spawns, read again when the source level changed,
    // and its own picture shown while the user has loaded none.
    void readLevel();
    // The addon's files over the level's, where the level's pathmaps and pictures lie.
    picture::LevelSource levelSource() const;
    void showLevelPicture();
    // The pathmaps and previews the level has, offered in BlockedLayer.
    void listBlockedLayers();
    void showBlockedLayer();
    // The layers over the picture and the edit panel, as the editor and the level say.
    void showLayers();
    void showAreaEdit();

    void move(areas::Direction direction);
    // Shows the editor's points, flags, frame, enabling, panels, lists and texts.
    void showEditor();
    // Gives the focus to the enabled area command ("New Strategic - Area", "Apply the
    // current point" or "Apply the current area"), else to the page itself, where the
    // keys 4, 6, 8 and 5 move the point.
    void focusNextCommand();
    // Moves the panel "Area fertigstellen" to the side of the picture where it covers
    // less of the area just framed.
    void placeAreaPanel(const areas::SurfaceRect& area);
    // The keys of the hidden buttons BitBtn1..4; false for any other key.
    bool keyMove(const QKeyEvent* event);

    session::Session& m_session;
    const project::MapProject& m_project;
    Prompts& m_prompts;
    const areas::AreaEditor& m_editor;
    bool m_movesByLinks = false;

    // Drawn on the main window's surface at its next repaint, then forgotten.
    std::optional<areas::SurfaceRect> m_surfaceRect;
    bool m_watchingWindow = false;
    // The bars still frame an earlier area (or nothing) after an apply that framed none.
    bool m_barsStale = false;

    PictureFrame* m_e = nullptr;
    MapLayers* m_layers = nullptr;
    areas::LevelContent m_level;
    std::optional<std::string> m_levelRead;  // the source level folder m_level comes from
    bool m_userPicture = false;              // "Load map image" wins over the level's own
    QImage m_blocked;                        // the blocked layer chosen, null for none
    QLabel* m_pictureCaption = nullptr;
    int m_selected = -1;  // the recorded area shown as selected
    QWidget* m_oben = nullptr;
    QWidget* m_unten = nullptr;
    QWidget* m_links = nullptr;
    QWidget* m_rechts = nullptr;
    PictureFrame* m_fg = nullptr;
    PictureFrame* m_fr = nullptr;
    QWidget* m_gruen = nullptr;
    QWidget* m_rot = nullptr;

    // "Current Point - Options"
    QLineEdit* m_Edit1z = nullptr;
    // "Options"
    LinkLabel* m_Label1z = nullptr;
    LinkLabel* m_Label2z = nullptr;
    LinkLabel* m_Label8z = nullptr;
    // "Areas"
    QListWidget* m_ListBox1z = nullptr;

    // "Area fertigstellen"
    AreaPropertiesPanel* m_areafert = nullptr;

    // "Level": the proposal and the layer switches
    QPushButton* m_ProposeAreas = nullptr;
    QCheckBox* m_showControlPoints = nullptr;
    QCheckBox* m_showSoldierSpawns = nullptr;
    QCheckBox* m_showVehicleSpawns = nullptr;
    QCheckBox* m_showAreas = nullptr;
    QComboBox* m_blockedLayer = nullptr;
    QLabel* m_blockedLegend = nullptr;

    // "Selected area"
    AreaPropertiesPanel* m_areaEdit = nullptr;
    QListWidget* m_areaEditNeighbours = nullptr;

    // "Nachbarn"
    QGroupBox* m_GroupBox5z = nullptr;
    QLabel* m_Label13z = nullptr;
    QListWidget* m_CheckListBox1 = nullptr;
};

}  // namespace tarvelon::app
