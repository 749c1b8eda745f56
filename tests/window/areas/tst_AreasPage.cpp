/*
 * Drives the main window's Areas tab through simulated clicks, key presses and file-dialog
 * answers, and checks widget geometry, enablement, list entries and the StrategicAreas.con script
 * that the neighbour walk writes. Each slot builds a fresh Window: a temporary addon for a 2048
 * map at 4 world units per pixel, opened in the state just after generation. Most slots follow the
 * same order: begin an area, apply the first point, move the second, apply the area, fill the
 * capture panel and record it. Then they open the neighbour walk and press "Next one" until the
 * script is written. Picture slots load images through queued prompt answers and inspect the
 * PictureFrame and MapLayers content.
 */
#include "app/AreaPropertiesPanel.h"
#include "app/AreasPage.h"
#include "app/Form1.h"
#include "app/MapLayers.h"
#include "app/PictureFrame.h"
#include "areas/AreaEditor.h"
#include "areas/AreaProperties.h"
#include "picture/Pathmap.h"

#include "MainWindow.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>

using namespace tarvelon;
namespace fs = std::filesystem;

namespace {

// A generated addon of a 2048 map ("Berlin", 4 world units per pixel) and the main
// window on it, shown and active, with the tab "(2) Areas" usable and in front.
struct Window : testsupport::MainWindow {
    // levelFolder: the level the addon was generated from, for its control points.
    explicit Window(const std::string& levelFolder = {})
    {
        // The AI folder has to exist before anything is recorded, because the walk writes its
        // script there; one slot removes it on purpose.
        fs::create_directories(dir / "bf1942/levels/Berlin_001/AI");
        project::MapProject project;
        project.mapName = "Berlin";
        project.addonFolder = dir.folder() + "bf1942\\levels\\Berlin_001\\";
        project.worldSize = 2048;
        project.mapScale = 4;
        // The default empty level folder means the tab has no control points, spawns or level
        // pictures. That is why nothingToProposeSaysWhy gets a message and the default Window
        // shows a grid.
        project.levelFolder = levelFolder;
        session::RunState generated;
        // Only the steps up to generation count as done. Game folder, areas and merging stay
        // unset, so the later tabs begin locked.
        generated.sourceAsked = generated.mapPicked = generated.mapConfirmed = generated.generated = true;
        open(project, generated);
        // "t3" is the page of the Areas tab; the enablement checks below are made relative to it.
        tabs()->setCurrentWidget(get("t3"));
        // Key tests compare QApplication::focusWidget, which needs the window to be active. A
        // window that never becomes active ends the whole run instead of failing every key check
        // one by one.
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the window does not become active");
    }

    // isVisible is false while any ancestor is hidden, so a control inside the closed "areafert"
    // panel counts as not shown.
    bool shown(const char* name) const { return get(name)->isVisible(); }
    // The position is relative to the parent widget, so point and flag positions are picture-frame
    // pixels.
    QPoint at(const char* name) const { return get(name)->pos(); }
    // Sets the text directly, without key events. The text therefore never reaches the digit-key
    // handling that moves points.
    void setText(const char* name, const QString& text) const { get<QLineEdit>(name)->setText(text); }
    // Types a key where the keyboard focus is, as the user would.
    void type(QWidget* focus, Qt::Key key, bool keypad = false) const
    {
        // Focus is set and then checked, so a key that lands on the wrong widget fails here rather
        // than passing as "no move".
        focus->setFocus();
        QCOMPARE(QApplication::focusWidget(), focus);
        // The keypad flag sends the same digit with KeypadModifier, so the numeric pad and the
        // digit row can be tested alike.
        QTest::keyClick(focus, key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
    }
    void type(const char* focus, Qt::Key key, bool keypad = false) const { type(get(focus), key, keypad); }
    // Returns the item texts in list order; tests compare whole lists to check both content and
    // order.
    QStringList entries(const char* list) const
    {
        QStringList texts;
        for (int i = 0; i < get<QListWidget>(list)->count(); ++i)
            texts << get<QListWidget>(list)->item(i)->text();
        return texts;
    }
    void tick(const QString& candidate) const
    {
        // Exact matching, so "Village" does not also match "Village_2".
        const auto found = get<QListWidget>("CheckListBox1")->findItems(candidate, Qt::MatchExactly);
        // On failure QVERIFY returns before first() is called on an empty result.
        QVERIFY(!found.isEmpty());
        found.first()->setCheckState(Qt::Checked);
    }
    std::string script() const { return testsupport::readFile(dir / "bf1942/levels/Berlin_001/AI/StrategicAreas.con"); }
};

// Golden scripts sit under areas/<case>/StrategicAreas.con, so golden("bunker-village") reads
// areas/bunker-village/StrategicAreas.con.
std::string golden(const std::string& name)
{
    return testsupport::goldenFile("areas/" + name + "/StrategicAreas.con");
}

using Panel = app::AreaPropertiesPanel;

// Columns from width/2 onward take the right colour. For width 5 that is columns 2 to 4. After
// stretching to 512, x 100 always lies in the left half and x 400 in the right half.
QImage twoColours(QSize size, QColor left, QColor right)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(left);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixelColor(x, y, right);
    return image;
}

// Each channel may differ by up to 23. Stretching and JPG compression shift colours, so exact
// comparison would fail for the scaled pictures.
bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24
        && std::abs(a.blue() - b.blue()) < 24;
}

}  // namespace

// QtTest runs the private slots in declaration order, but each slot builds its own Window, so no
// state carries over between them.
class TestAreasPage : public QObject {
    Q_OBJECT

private slots:
    void theTabStartsAsGiven();
    void bunkerAndVillageThroughControlsAndKeys();
    void keysMoveOnlyWhereNoControlTakesThem();
    void keysMoveAfterTheAreaLinks();
    void refusedStepsChangeNothing();
    void aFailedScriptWriteIsWrittenAgainByNextOne();
    void mapPictures();
    void theRectangleOnTheWindowIsGoneAtTheNextRepaint();
    void levelLayersAndTheGridWithoutAPicture();
    void theLevelsOwnPictureAndItsBlockedPixels();
    void proposedAreasGoThroughTheWalk();
    void recordedAreasAreEditedBeforeTheWalk();
    void eachChoiceOfBothPanelsWritesItsLine();
    void nothingToProposeSaysWhy();
};

// Fixes the layout and start state that the other slots rely on: the point positions, the closed
// panels and which links are disabled.
void TestAreasPage::theTabStartsAsGiven()
{
    Window w;
    // The page's captions and placed geometries, byte for byte as the golden file gives
    // them, and whether each control is usable at start.
    const auto table = app::AreasPage::captions();
    // Both the declared captions and the ones actually shown must match the same golden file, so a
    // widget that ignores its caption table is caught.
    QCOMPARE(w.captionLines(table), w.goldenCaptions("areas"));
    QCOMPARE(w.shownCaptionLines(table), w.goldenCaptions("areas"));
    // These are the link moves and step field, plus the apply links that only make sense once an
    // area has been begun.
    const QStringList disabled = {"Label6z", "Label4z", "Label5z", "Label7z", "Edit1z", "Label2z", "Label8z"};
    // isEnabledTo asks about enablement up to the t3 page only, so whether the tab itself is
    // enabled does not matter.
    for (const app::Caption& c : table)
        QVERIFY2(w.get(c.name)->isEnabledTo(w.get("t3")) == !disabled.contains(c.name), c.name);
    // The picture frame, and the capture panel where it opens first.
    QCOMPARE(w.get("e")->geometry(), QRect(0, 0, 512, 512));
    QCOMPARE(w.get("areafert")->geometry(), QRect(10, 4, 161, 345));
    for (const char* name : {"e", "areafert"})
        QVERIFY2(w.get(name)->isEnabledTo(w.get("t3")), name);

    // The panel "Area fertigstellen" as given; the panels are built from the same table,
    // against which the controls of both are compared below.
    QStringList capturePanel;
    // Name and caption are joined by a tab to form one golden line per control of the capture
    // panel.
    for (const Panel::Control& c : Panel::controls(Panel::Use::Capture))
        capturePanel << c.name + '\t' + c.caption;
    QCOMPARE(capturePanel, w.goldenCaptions("capture-panel"));
    // Both panels come from one control table. The first entry is the panel box, and every other
    // control must be that box or sit inside it.
    for (const Panel::Use use : {Panel::Use::Capture, Panel::Use::Edit}) {
        const auto panel = Panel::controls(use);
        QWidget* box = w.get(qPrintable(panel.front().name));
        for (const Panel::Control& c : panel) {
            QWidget* widget = w.get(qPrintable(c.name));
            QVERIFY2(widget == box || box->isAncestorOf(widget), qPrintable(c.name));
            QVERIFY2(w.captionOf(widget) == c.caption, qPrintable(c.name));
            QVERIFY2(widget->isEnabledTo(w.get("t3")), qPrintable(c.name));
            // An empty hint means no tooltip is required, so such controls are not compared.
            if (!c.hint.isEmpty())
                QVERIFY2(widget->toolTip() == c.hint, qPrintable(c.name));
            // All boxes unticked, no side chosen.
            if (auto* button = qobject_cast<QAbstractButton*>(widget))
                QVERIFY2(!button->isChecked(), qPrintable(c.name));
        }
    }
    // The literals are UTF-8 and contain "ß", so they are converted with fromUtf8 before the
    // comparison.
    const std::pair<const char*, const char*> hints[] = {
        {"Edit2z", "Wie heißt deine Area ?"},
        {"Edit3z", "Wie wichtig ist das viech ? (Orientierung: unwichtig 10, wichtig 150)"},
        {"leicht", "Jeeps, Boote, etc."},
        {"schwer", "Panzer, Bomber, etc."},
    };
    for (const auto& [name, hint] : hints)
        QVERIFY2(w.get(name)->toolTip() == QString::fromUtf8(hint), name);

    // The points and their flags, shown; the flag frame 24 left of and 48 above its point.
    QCOMPARE(w.at("gruen"), QPoint(304, 264));
    QCOMPARE(w.at("rot"), QPoint(341, 264));
    QCOMPARE(w.get("gruen")->size(), QSize(1, 1));
    // The flag frame sits 24 left of and 48 above its point: 304 - 24 = 280 and 264 - 48 = 216.
    // For red, 341 - 24 = 317.
    QCOMPARE(w.get("fg")->geometry(), QRect(280, 216, 41, 49));
    QCOMPARE(w.get("fr")->geometry(), QRect(317, 216, 41, 49));
    for (const char* name : {"gruen", "rot", "fg", "fr", "e", "Image2z"})
        QVERIFY2(w.shown(name), name);
    for (const char* name : {"areafert", "GroupBox5z", "oben", "unten", "links", "rechts"})
        QVERIFY2(!w.shown(name), name);
    // Image2z opens the neighbour walk, hence the hand cursor of a link.
    QCOMPARE(w.get("Image2z")->size(), QSize(713, 41));
    QCOMPARE(w.get("Image2z")->cursor().shape(), Qt::PointingHandCursor);
    // No move mode is chosen at start, yet keys still move the second point, as
    // keysMoveOnlyWhereNoControlTakesThem shows.
    for (const char* name : {"RadioButton1", "RadioButton2"})
        QVERIFY2(!w.get<QRadioButton>(name)->isChecked(), name);
    QCOMPARE(w.get("Edit1z")->width(), 33);
    QCOMPARE(w.get("CheckListBox1")->size(), QSize(121, 81));

    // The pole's foot stands on the point: the flag's only dark pixel in row 48.
    const QImage flag = w.get("fg")->grab().toImage();
    // The flag is 41x49, so (24, 48) is its bottom row at the point's column, the pixel that lies
    // on the point itself.
    QVERIFY(flag.pixelColor(24, 48).lightness() < 80);

    // The map frame shows the grey placeholder until a picture is loaded.
    const QImage placeholder = w.get("e")->grab().toImage();
    // Equal corners and zero saturation at the centre mean a plain grey fill, not an image.
    QCOMPARE(placeholder.pixelColor(0, 0), placeholder.pixelColor(511, 511));
    QCOMPARE(placeholder.pixelColor(256, 256).saturation(), 0);
}

// Records two areas through links and keys, walks their neighbours and compares the script byte
// for byte with a golden file.
void TestAreasPage::bunkerAndVillageThroughControlsAndKeys()
{
    Window w;
    // The queued answer is what the picture dialog opened by Label10z returns. Each click consumes
    // one answer.
    w.prompts.answers.push_back(TARVELON_DEMO_OVERVIEW);
    w.click("Label10z");
    QCOMPARE(w.prompts.errors, QStringList());
    QVERIFY(!w.get<app::PictureFrame>("e")->picture().isNull());

    // Bunker. Before the first new area the moves act on the second point: by links.
    w.click("RadioButton1");
    QVERIFY(w.enabled("Label4z") && w.enabled("Label6z") && w.enabled("Label5z") && w.enabled("Label7z")
            && w.enabled("Edit1z"));
    // Label4z moves the second point left by 281 and Label6z moves it up by 174: (341 - 281, 264 -
    // 174) = (60, 90). Its flag follows at (36, 42).
    w.setText("Edit1z", "281");
    w.click("Label4z");
    w.setText("Edit1z", "174");
    w.click("Label6z");
    QCOMPARE(w.at("rot"), QPoint(60, 90));
    QCOMPARE(w.at("fr"), QPoint(36, 42));

    // Beginning an area disables Label1z, enables "apply first point" (Label2z) and keeps "apply
    // area" (Label8z) off until the first point is applied.
    w.click("Label1z");
    QVERIFY(!w.enabled("Label1z") && w.enabled("Label2z") && !w.enabled("Label8z"));
    // The first point by keys: the digit row with a radio button focused, then the keypad
    // in the mode without links; the step keeps its value.
    w.setText("Edit1z", "204");
    // From (304, 264): key 4 moves left by 204 and keypad 8 moves up by 214, giving (100, 50). The
    // second point stays where the links left it.
    w.type("RadioButton1", Qt::Key_4);
    w.setText("Edit1z", "214");
    w.click("RadioButton2");
    QVERIFY(!w.enabled("Label4z") && !w.enabled("Label6z") && !w.enabled("Label5z") && !w.enabled("Label7z")
            && !w.enabled("Edit1z"));
    w.type("RadioButton2", Qt::Key_8, true);
    QCOMPARE(w.at("gruen"), QPoint(100, 50));
    QCOMPARE(w.at("fg"), QPoint(76, 2));
    QCOMPARE(w.at("rot"), QPoint(60, 90));

    w.click("Label2z");
    QVERIFY(!w.enabled("Label2z") && w.enabled("Label8z"));
    w.click("Label8z");
    QVERIFY(w.shown("areafert"));
    // The area lies where the panel opens: the panel moves to the picture's other side.
    QCOMPARE(w.get("areafert")->geometry(), QRect(341, 4, 161, 345));
    // The four bars outline the rectangle from its corners, each 5 thick: top and bottom 40 wide
    // at y 50 and y 90, left and right 40 high at x 60 and x 100.
    QCOMPARE(w.get("oben")->geometry(), QRect(60, 50, 40, 5));
    QCOMPARE(w.get("unten")->geometry(), QRect(60, 90, 40, 5));
    QCOMPARE(w.get("links")->geometry(), QRect(60, 50, 5, 40));
    QCOMPARE(w.get("rechts")->geometry(), QRect(100, 50, 5, 40));
    for (const char* bar : {"oben", "unten", "links", "rechts"})
        QVERIFY2(w.shown(bar), bar);

    w.setText("Edit2z", "Bunker");
    w.setText("Edit3z", "50");
    for (const char* name : {"basis", "leicht", "Team1"})
        w.click(name);
    w.click("Label9z");
    QCOMPARE(w.prompts.errors, QStringList());
    // The entry gives the lower-left corner and the centre in world units, with y counted up from
    // the map's bottom. Corner (60, 90) becomes 240;2048 - 360 = 1688, and centre (80, 70) becomes
    // 320;1768.
    QCOMPARE(w.entries("ListBox1z"), QStringList{"Bunker [ 240;1688 / 320;1768 ] ==> Prio. [50]"});
    // Recording closes the panel and resets the links so the next area starts at Label1z.
    QVERIFY(!w.shown("areafert") && w.enabled("Label1z") && !w.enabled("Label8z"));
    for (const char* name : {"gruen", "rot", "fg", "fr", "oben", "unten", "links", "rechts"})
        QVERIFY2(!w.shown(name), name);
    // The points return to their start positions, while the bars are parked at fixed places
    // outside the 512 frame.
    QCOMPARE(w.at("gruen"), QPoint(304, 264));
    QCOMPARE(w.at("rot"), QPoint(341, 264));
    QCOMPARE(w.at("links"), QPoint(656, 240));
    QCOMPARE(w.at("rechts"), QPoint(672, 248));
    QCOMPARE(w.at("oben"), QPoint(624, 360));
    QCOMPARE(w.at("unten"), QPoint(632, 376));

    // Village. The hidden second point moves first; the step is typed into its field,
    // where the digits stay instead of moving a point.
    w.click("RadioButton1");
    auto* step = w.get<QLineEdit>("Edit1z");
    // Digits typed into the focused step field become its text "81" instead of moving a point; the
    // hidden red point stays at (341, 264).
    step->clear();
    w.type(step, Qt::Key_8);
    w.type(step, Qt::Key_1);
    QCOMPARE(step->text(), "81");
    QCOMPARE(w.at("rot"), QPoint(341, 264));
    // The hidden second point moves before the area is begun: left 81 to x 260, then up 124 to y
    // 140.
    w.type("RadioButton1", Qt::Key_4, true);
    w.setText("Edit1z", "124");
    w.type("RadioButton1", Qt::Key_8);
    w.click("Label1z");
    // Beginning the area puts the first point back at its start, (304, 264).
    QCOMPARE(w.at("gruen"), QPoint(304, 264));
    w.setText("Edit1z", "104");
    w.click("Label4z");
    w.setText("Edit1z", "164");
    // Key 8 is typed with the picture link Label10z focused. It still moves the point, up 164 to
    // (200, 100).
    w.type("Label10z", Qt::Key_8);
    w.click("Label2z");
    QVERIFY(w.shown("rot"));
    QCOMPARE(w.at("rot"), QPoint(260, 140));
    QCOMPARE(w.at("gruen"), QPoint(200, 100));
    w.click("Label8z");
    w.setText("Edit2z", "Village");
    w.setText("Edit3z", "20");
    for (const char* name : {"basis", "leicht", "schwer", "Neutral"})
        w.click(name);
    w.click("Label9z");
    QCOMPARE(w.prompts.errors, QStringList());
    // Village: corner (200, 140) becomes 800;2048 - 560 = 1488, and centre (230, 120) becomes
    // 920;1568.
    QCOMPARE(w.entries("ListBox1z"),
             (QStringList{"Bunker [ 240;1688 / 320;1768 ] ==> Prio. [50]",
                          "Village [ 800;1488 / 920;1568 ] ==> Prio. [20]"}));

    // The neighbour walk.
    w.click("Image2z");
    // The walk starts at the first recorded area and offers every recorded area as a candidate,
    // itself included.
    QVERIFY(w.shown("GroupBox5z"));
    QCOMPARE(w.get<QLabel>("Label13z")->text(), "Bunker ist Nachbar von: ");
    QCOMPARE(w.entries("CheckListBox1"), (QStringList{"Bunker", "Village"}));
    // When the environment variable is set, a screenshot of the opened walk is saved to the path
    // it names.
    if (const QByteArray shot = qgetenv("TARVELON_AREAS_SCREENSHOT"); !shot.isEmpty()) {
        QCoreApplication::processEvents();
        w.form->grab().save(QString::fromLocal8Bit(shot));
    }
    w.tick("Village");
    w.click("Label16z");
    QCOMPARE(w.get<QLabel>("Label13z")->text(), "Village ist Nachbar von: ");
    // Ticks are cleared for each area, and no script exists until the last area has been passed.
    QCOMPARE(w.get<QListWidget>("CheckListBox1")->item(1)->checkState(), Qt::Unchecked);
    QVERIFY(!fs::exists(w.dir / "bf1942/levels/Berlin_001/AI/StrategicAreas.con"));
    QCOMPARE(w.tabs()->currentWidget(), w.get("t3"));

    w.tick("Bunker");
    w.click("Label16z");
    QCOMPARE(w.prompts.errors, QStringList());
    // After the last area the script is written, one message is shown and the script is opened
    // from the addon's AI folder.
    QCOMPARE(w.script(), golden("bunker-village"));
    QCOMPARE(w.prompts.messages, QStringList{"Change something if you want to."});
    QCOMPARE(w.prompts.opened.size(), std::size_t(1));
    QCOMPARE(w.prompts.opened[0].first, "StrategicAreas.con");
    QCOMPARE(w.prompts.opened[0].second, w.form->project().addonFolder + "AI/");
    // With no area left, the label keeps its suffix with an empty name.
    QCOMPARE(w.get<QLabel>("Label13z")->text(), " ist Nachbar von: ");

    // Tab 3 in front, the game folder usable; this tab and its panel stay.
    QCOMPARE(w.tabs()->currentWidget(), w.get("t4"));
    QVERIFY(w.enabled("GroupBox12") && w.enabled("GroupBox14") && w.enabled("GroupBox15"));
    QVERIFY(w.tabs()->isTabEnabled(w.tabs()->indexOf(w.get("t3"))));
    QVERIFY(!w.get("GroupBox5z")->isHidden());
}

// Checks the digit keys with the second point as the active point, then which focused widgets let
// a digit through to move it.
void TestAreasPage::keysMoveOnlyWhereNoControlTakesThem()
{
    Window w;
    // Each key moves the second point, active since start-up, by the step.
    w.setText("Edit1z", "3");
    const struct {
        Qt::Key key;
        QPoint by;
    } moves[] = {{Qt::Key_4, {-3, 0}}, {Qt::Key_6, {3, 0}}, {Qt::Key_8, {0, -3}}, {Qt::Key_5, {0, 3}}};
    for (const bool keypad : {false, true}) {
        for (const auto& m : moves) {
            const QPoint before = w.at("rot");
            w.type("RadioButton1", m.key, keypad);
            QCOMPARE(w.at("rot") - before, m.by);
            // The flag follows its point on every move, keeping the offset (-24, -48).
            QCOMPARE(w.at("fr") - w.at("rot"), QPoint(-24, -48));
        }
    }

    // The panels open, so that all their controls can take the focus.
    w.click("Label1z");
    w.click("Label2z");
    w.get<QLineEdit>("Edit1z")->setText("40");
    w.click("RadioButton1");
    // The two link moves by 40 take the red point off the green one's row and column, so Label8z
    // opens the panel instead of refusing.
    w.click("Label5z");
    w.click("Label7z");
    w.click("Label8z");
    w.click("Image2z");
    QVERIFY(w.shown("areafert") && w.shown("GroupBox5z"));
    w.get<QLineEdit>("Edit1z")->setText("1");

    const struct {
        const char* focus;
        bool moves;
    } cases[] = {
        {"RadioButton1", true}, {"Label10z", true},     {"Image2z", true},        {"leicht", true},
        {"Team1", true},        {"PageControl1", true}, {"Edit1z", false},        {"Edit2z", false},
        {"Edit3z", false},      {"ListBox1z", false},   {"CheckListBox1", false},
    };
    for (const auto& c : cases) {
        QWidget* focus = qstrcmp(c.focus, "PageControl1") == 0 ? w.tabs()->tabBar() : w.get(c.focus);
        const QPoint before = w.at("rot");
        w.type(focus, Qt::Key_6);
        QVERIFY2((w.at("rot") != before) == c.moves, c.focus);
    }
    // Step "1" got the 6 typed into it and became "16"; the name field also took its 6.
    QCOMPARE(w.get<QLineEdit>("Edit1z")->text(), "16");
    QVERIFY(w.get<QLineEdit>("Edit2z")->text().endsWith("6"));

    // With another tab in front the keys do nothing here.
    w.tabs()->setCurrentWidget(w.get("t1"));
    const QPoint before = w.at("rot");
    w.type(w.tabs()->tabBar(), Qt::Key_4);
    QCOMPARE(w.at("rot"), before);
    QCOMPARE(w.prompts.errors, QStringList());
}

// After each link, used by mouse or by Enter, focus must land on a widget that passes digits on,
// so the user can go on with keys.
void TestAreasPage::keysMoveAfterTheAreaLinks()
{
    Window w;
    // Wherever the focus went after a link, a digit typed there moves the active point.
    const auto typed = [&](Qt::Key key, const char* point, QPoint by) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(!qobject_cast<QListWidget*>(focus) && !qobject_cast<QLineEdit*>(focus),
                 qPrintable(focus->objectName()));
        const QPoint before = w.at(point);
        QTest::keyClick(focus, key);
        QCOMPARE(w.at(point) - before, by);
    };
    // Each link once by the mouse and once by Enter, the area list empty at first.
    for (const bool byKeyboard : {false, true}) {
        // Return on a focused link must act like a click, so both loops have to give the same
        // results.
        const auto use = [&](const char* link) {
            if (!byKeyboard)
                return w.click(link);
            w.get(link)->setFocus();
            QTest::keyClick(w.get(link), Qt::Key_Return);
        };
        use("Label1z");
        typed(Qt::Key_6, "gruen", {1, 0});
        use("Label2z");
        typed(Qt::Key_5, "rot", {0, 1});
        use("Label8z");
        QVERIFY(w.shown("areafert"));
        typed(Qt::Key_6, "rot", {1, 0});
        // A different name in each round; the two rounds must end with two entries.
        w.setText("Edit2z", byKeyboard ? "Hill" : "Bunker");
        w.setText("Edit3z", "10");
        w.click("Team1");
        use("Label9z");
        QVERIFY(!w.shown("areafert"));
        // After recording, focus goes to "begin area", and a digit there moves the second point
        // again.
        QCOMPARE(QApplication::focusWidget(), w.get("Label1z"));
        typed(Qt::Key_4, "rot", {-1, 0});
    }
    QCOMPARE(w.entries("ListBox1z").size(), 2);
    QCOMPARE(w.prompts.errors, QStringList());
}

void TestAreasPage::refusedStepsChangeNothing()
{
    Window w;
    // The step is converted at every move: leading blanks are skipped, nothing else.
    const struct {
        const char* step;
        int dx;
        const char* error;
    } steps[] = {
        {"  2", -2, nullptr},
        {"-5", 5, nullptr},
        {"0", 0, nullptr},
        {"2 ", 0, "'2 ' is not a valid integer value."},
        {"", 0, "'' is not a valid integer value."},
        {"1.5", 0, "'1.5' is not a valid integer value."},
    };
    for (const auto& s : steps) {
        w.prompts.errors.clear();
        w.setText("Edit1z", s.step);
        const QPoint before = w.at("rot");
        w.type("RadioButton1", Qt::Key_4);
        QCOMPARE(w.at("rot").x() - before.x(), s.dx);
        QCOMPARE(w.prompts.errors, s.error ? QStringList{s.error} : QStringList());
    }
    w.setText("Edit1z", "1");

    // Points in one row form no area: said so; no bars, no panel.
    w.click("Label1z");
    w.click("Label2z");
    // Nothing moved between the two applies, so both points share row 264. Applying the area is
    // refused with a message and no error.
    QCOMPARE(w.at("gruen").y(), w.at("rot").y());
    w.click("Label8z");
    QVERIFY(!w.shown("oben") && !w.shown("areafert") && w.enabled("Label8z"));
    QCOMPARE(w.prompts.messages.size(), 1);
    QVERIFY(w.prompts.messages[0].contains("one row or column"));
    w.prompts.messages.clear();

    // One pixel down is enough to give a real rectangle.
    w.type("RadioButton1", Qt::Key_5);
    w.click("Label8z");
    QVERIFY(w.shown("areafert"));
    // Refused: empty name, no side, a priority that is no whole number. Nothing recorded,
    // the panel stays.
    const struct {
        const char* name;
        const char* priority;
        const char* side;
        QString error;
    } refusals[] = {
        {"Hill", "5", nullptr, areas::chooseSide},
        {"", "5", "Team2", "Enter a valid name"},
        {"Hill", "Priority (from 1 - 200)", "Team2", "'Priority (from 1 - 200)' is not a valid integer value."},
    };
    for (const auto& r : refusals) {
        w.prompts.errors.clear();
        w.setText("Edit2z", r.name);
        w.setText("Edit3z", r.priority);
        if (r.side)
            w.click(r.side);
        w.click("Label9z");
        QCOMPARE(w.prompts.errors, QStringList{r.error});
        QVERIFY(w.shown("areafert"));
        // Each refused OK leaves the list empty and the panel open.
        QCOMPARE(w.get<QListWidget>("ListBox1z")->count(), 0);
    }

    // "Next one" before any area is pending appends nothing and writes nothing.
    w.prompts.errors.clear();
    w.click("Image2z");
    // Opened with nothing recorded, the walk shows an empty name and "Next one" does nothing
    // visible.
    QCOMPARE(w.get<QLabel>("Label13z")->text(), " ist Nachbar von: ");
    w.click("Label16z");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(w.prompts.messages, QStringList());
    QVERIFY(!fs::exists(w.dir / "bf1942/levels/Berlin_001/AI/StrategicAreas.con"));
    QCOMPARE(w.tabs()->currentWidget(), w.get("t3"));
}

void TestAreasPage::aFailedScriptWriteIsWrittenAgainByNextOne()
{
    Window w;
    // Removing the AI folder before anything is recorded makes the script write at the end of the
    // walk fail.
    fs::remove_all(w.dir / "bf1942/levels/Berlin_001/AI");
    w.click("Label1z");
    w.click("Label2z");
    w.type("RadioButton1", Qt::Key_5);
    w.click("Label8z");
    w.setText("Edit2z", "Hill");
    w.setText("Edit3z", "7");
    w.click("Team2");
    w.click("Label9z");
    w.click("Image2z");
    w.click("Label16z");
    QCOMPARE(w.prompts.errors.size(), 1);
    // The error names the script's path. No message, no opened file and no move to the next tab
    // follow the failure.
    QVERIFY2(w.prompts.errors[0].contains("AI/StrategicAreas.con"), qPrintable(w.prompts.errors[0]));
    QCOMPARE(w.prompts.messages, QStringList());
    QVERIFY(w.prompts.opened.empty());
    QCOMPARE(w.tabs()->currentWidget(), w.get("t3"));
    QVERIFY(!w.enabled("GroupBox14"));

    fs::create_directories(w.dir / "bf1942/levels/Berlin_001/AI");
    w.click("Label16z");
    // The errors list was not cleared, so a size still of 1 shows that the second attempt added no
    // error.
    QCOMPARE(w.prompts.errors.size(), 1);
    QVERIFY(w.script().find("aiStrategicArea.setActive Hill\r\n") != std::string::npos);
    QCOMPARE(w.prompts.messages, QStringList{"Change something if you want to."});
    QCOMPARE(w.tabs()->currentWidget(), w.get("t4"));
    QVERIFY(w.enabled("GroupBox14"));
}

void TestAreasPage::mapPictures()
{
    Window w;
    auto* e = w.get<app::PictureFrame>("e");
    const QString folder = QString::fromStdString(w.dir.folder());
    const QColor red(220, 0, 0), blue(0, 0, 220), green(0, 200, 0), yellow(230, 230, 0);

    // Formats read here, each stretched to 512 x 512 whatever its size and shape.
    const struct {
        const char* file;
        const char* format;
        QSize size;
        QColor left, right;
    } pictures[] = {
        {"wide.bmp", "BMP", {2048, 1024}, red, blue},
        {"map.JPG", "JPG", {1000, 3000}, green, red},
        {"tiny.ico", "ICO", {16, 16}, blue, yellow},
        {"small.png", "PNG", {40, 10}, yellow, green},
    };
    for (const auto& p : pictures) {
        QVERIFY(twoColours(p.size, p.left, p.right).save(folder + p.file, p.format));
        w.prompts.answers.push_back(folder + p.file);
        w.click("Label10z");
        QCOMPARE(w.prompts.errors, QStringList());
        QCOMPARE(e->picture().size(), QSize(512, 512));
        QVERIFY2(near(e->picture().pixelColor(100, 300), p.left), p.file);
        QVERIFY2(near(e->picture().pixelColor(400, 300), p.right), p.file);
    }
    const QImage shown = e->picture();

    // Not a picture, an unknown extension, a cancelled dialog: the picture stays.
    testsupport::writeFile(w.dir / "notes.jpg", "not a picture");
    QVERIFY(twoColours({8, 8}, red, red).save(folder + "picture.txt", "PNG"));
    for (const char* file : {"notes.jpg", "picture.txt", "missing.bmp"}) {
        w.prompts.errors.clear();
        w.prompts.answers.push_back(folder + file);
        w.click("Label10z");
        QCOMPARE(w.prompts.errors.size(), 1);
        // Each refusal shows exactly one error containing the full path, and the shown picture
        // stays.
        QVERIFY2(w.prompts.errors[0].contains(folder + file), qPrintable(w.prompts.errors[0]));
        QCOMPARE(e->picture(), shown);
    }
    w.prompts.errors.clear();
    // nullopt stands for a cancelled dialog: no error and no change. The empty queue afterwards
    // shows the answer was consumed.
    w.prompts.answers.push_back(std::nullopt);
    w.click("Label10z");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(e->picture(), shown);
    QVERIFY(w.prompts.answers.empty());

    // A new picture while an area is captured touches neither points nor state.
    w.click("Label1z");
    w.prompts.answers.push_back(folder + "wide.bmp");
    w.click("Label10z");
    QCOMPARE(w.at("gruen"), QPoint(304, 264));
    QVERIFY(w.enabled("Label2z") && !w.enabled("Label1z"));
}

void TestAreasPage::theRectangleOnTheWindowIsGoneAtTheNextRepaint()
{
    Window w;
    // Corners (2, 264) and (341, 300): the left edge runs through the window's margin,
    // where no tab page covers its background.
    w.click("Label1z");
    // 304 - 302 = 2 and 264 + 36 = 300, which gives the corners named in the comment above.
    w.setText("Edit1z", "302");
    w.type("RadioButton1", Qt::Key_4);
    w.click("Label2z");
    w.setText("Edit1z", "36");
    w.type("RadioButton1", Qt::Key_5);
    w.click("Label8z");
    QVERIFY(w.shown("areafert"));

    // The same colour as an editor that applies its first area.
    areas::AreaEditor editor;
    editor.mainWindowShown();
    editor.beginArea();
    editor.applyFirstPoint();
    editor.move(areas::Direction::Down, "1");
    project::MapProject project;
    project.worldSize = 2048;
    project.mapScale = 4;
    const std::uint32_t pen = editor.applyArea(project)->penColour;
    // The colour is packed with red in the low byte, then green, then blue; the test also requires
    // blue to be zero.
    const QColor expected(int(pen & 0xff), int((pen >> 8) & 0xff), int((pen >> 16) & 0xff));
    QCOMPARE(expected.blue(), 0);

    const QImage drawn = w.form->grab().toImage();
    // The left edge is drawn at x 2 from y 264 to y 300, while x 1 beside it shows the background
    // grey.
    QCOMPARE(drawn.pixelColor(2, 280), expected);
    QCOMPARE(drawn.pixelColor(2, 264), expected);
    QCOMPARE(drawn.pixelColor(2, 300), expected);
    QCOMPARE(drawn.pixelColor(1, 280), QColor(192, 192, 192));
    // A second grab repaints the window, and the edge is gone because it was drawn on the window
    // rather than kept in a widget.
    const QImage repainted = w.form->grab().toImage();
    QCOMPARE(repainted.pixelColor(2, 280), QColor(192, 192, 192));
}

namespace {

std::string fiveControlPoints()
{
    // Level folders carry a trailing separator, as the other folder values here do.
    return testsupport::fixturePath("level/five-control-points").string() + "/";
}

// Looked up by object name; the result is null when there is no such child, which the callers
// check.
app::MapLayers* layersOf(const Window& w)
{
    return w.form->findChild<app::MapLayers*>("MapLayers");
}

}  // namespace

void TestAreasPage::levelLayersAndTheGridWithoutAPicture()
{
    Window w(fiveControlPoints());
    app::MapLayers* layers = layersOf(w);
    QVERIFY(layers);
    const app::MapLayersContent& c = layers->content();
    QCOMPARE(c.controlPoints.size(), std::size_t(5));
    QCOMPARE(c.controlPoints[0].at, QPointF(80, 70));  // 320/1768 on a 2048 map
    QCOMPARE(c.controlPoints[0].name, QString("Allied Base"));
    QCOMPARE(c.controlPoints[0].team, 2);
    QCOMPARE(c.soldierSpawns.size(), std::size_t(2));
    QCOMPARE(c.vehicleSpawns.size(), std::size_t(2));
    QVERIFY(c.grid);

    // Clicking the two boxes turns off only their own layers; control points and vehicle spawns
    // stay on.
    w.get<QCheckBox>("ShowSoldierSpawns")->click();
    w.get<QCheckBox>("ShowAreas")->click();
    QVERIFY(!layers->switches().soldierSpawns && !layers->switches().areas);
    QVERIFY(layers->switches().controlPoints && layers->switches().vehicleSpawns);

    const QString picture = QString::fromStdString(w.dir.folder()) + "map.png";
    QVERIFY(twoColours({64, 64}, Qt::red, Qt::blue).save(picture, "PNG"));
    w.prompts.answers.push_back(picture);
    w.click("Label10z");
    // The grid appears only while there is no picture at all; a loaded picture turns it off.
    QVERIFY(!layers->content().grid);
}

// Without a picture of the user's, the level's own shows at once, named under it; the
// pathmaps and previews the level has are offered, a damaged one is named, never drawn.
void TestAreasPage::theLevelsOwnPictureAndItsBlockedPixels()
{
    testsupport::TempDir levels;
    std::string heights;
    // Two bytes per sample on a 64x64 heightmap. The first 8 columns get a height below the water
    // level set in Terrain.con, and the rest lie above it.
    for (int i = 0; i < 64 * 64; ++i)
        heights += std::string{'\0', char(i % 64 < 8 ? 2 : 30)};  // water in the west
    testsupport::writeFile(levels / "Berlin/Heightmap.raw", heights);
    testsupport::writeFile(levels / "Berlin/Init/Terrain.con",
                           "GeometryTemplate.worldSize 2048\r\nGeometryTemplate.waterLevel 10\r\n");
    // The search map "Tank0" declared here names the pathmap file below and the terrain-only
    // preview.
    testsupport::writeFile(levels / "Berlin/AIPathFinding.con",
                           "ai.addSearchMap Tank0 0 0 25 3.0 0.3 2.5 0\r\nai.setMapSpawnPoints 0 1000/1000\r\n");
    picture::Pathmap westBlocked = picture::Pathmap::sized(5, 5, 6, 0);
    // Blocks the first 64 columns in each of 2048 rows.
    for (int r = 0; r < 2048; ++r)
        for (int c = 0; c < 64; ++c)
            westBlocked.setBlocked(c, r, true);
    testsupport::writeFile(levels / "Berlin/Pathfinding/Tank0Level0Map.raw", picture::pathmapBytes(westBlocked));
    // A truncated file, so the Infantry1 pathmap is offered but cannot be read.
    testsupport::writeFile(levels / "Berlin/Pathfinding/Infantry1Level0Map.raw", "cut short");

    Window w(levels.folder() + "Berlin/");
    auto* e = w.get<app::PictureFrame>("e");
    QCOMPARE(e->picture().size(), QSize(512, 512));
    // Without a picture of the user's, the hill-shaded heightmap is shown at once, and the grid is
    // off.
    QCOMPARE(w.get<QLabel>("PictureCaption")->text(), QString("The level's heightmap, hill-shaded (Heightmap.raw)"));
    QVERIFY(!layersOf(w)->content().grid);

    auto* layer = w.get<QComboBox>("BlockedLayer");
    QStringList offered;
    for (int i = 0; i < layer->count(); ++i)
        offered << layer->itemText(i);
    // Offered after "none": the pathmaps by name, then one preview per search map, computed from
    // the heightmap.
    QCOMPARE(
        offered,
        (QStringList{"No blocked pixels shown", "Pathmap Infantry1", "Pathmap Tank0", "Preview Tank0 (terrain only)"}));
    // Index 2 is "Pathmap Tank0"; blocked pixels get a non-zero alpha and free pixels stay fully
    // transparent.
    layer->setCurrentIndex(2);
    const QImage blocked = layersOf(w)->content().blocked;
    QCOMPARE(blocked.size(), QSize(512, 512));
    QVERIFY(qAlpha(blocked.pixel(5, 300)) > 0);    // the blocked west
    QCOMPARE(qAlpha(blocked.pixel(300, 300)), 0);  // free land
    QVERIFY(w.get<QLabel>("BlockedLegend")->text().contains("blocked for Tank0 (pathmap)"));

    // Choosing the damaged pathmap gives one error, sets the choice back to "none" and clears the
    // blocked layer.
    layer->setCurrentIndex(1);
    QCOMPARE(w.prompts.errors.size(), 1);
    QVERIFY2(w.prompts.errors[0].contains("Pathmap \"Pathfinding/Infantry1Level0Map.raw\" is damaged"),
             qPrintable(w.prompts.errors[0]));
    QCOMPARE(layer->currentIndex(), 0);
    QVERIFY(layersOf(w)->content().blocked.isNull());
    w.prompts.errors.clear();

    // The user's picture wins.
    const QString picture = QString::fromStdString(w.dir.folder()) + "map.png";
    QVERIFY(twoColours({64, 64}, Qt::red, Qt::blue).save(picture, "PNG"));
    w.prompts.answers.push_back(picture);
    w.click("Label10z");
    QCOMPARE(w.get<QLabel>("PictureCaption")->text(), QString("Picture: map.png"));
    QVERIFY(near(e->picture().pixelColor(100, 300), Qt::red));

    // A level with nothing to show says so.
    Window none(fiveControlPoints());
    QVERIFY(none.get<app::PictureFrame>("e")->picture().isNull());
    QCOMPARE(none.get<QLabel>("PictureCaption")->text(), QString("No picture of the level: a grid in world units"));
    QVERIFY(!none.get<QComboBox>("BlockedLayer")->isEnabled());
    QCOMPARE(none.get<QComboBox>("BlockedLayer")->currentText(),
             QString("The level has no pathmaps, nor a heightmap for previews"));
}

void TestAreasPage::proposedAreasGoThroughTheWalk()
{
    Window w(fiveControlPoints());
    // Proposes one area per control point. The control point "Allied Base" appears as Allied_Base.
    w.click("ProposeAreas");
    QCOMPARE(w.prompts.errors, QStringList());
    const QStringList entries = w.entries("ListBox1z");
    QCOMPARE(entries.size(), 5);
    QVERIFY2(entries[0].startsWith("Allied_Base [ "), qPrintable(entries[0]));
    QCOMPARE(layersOf(w)->content().areas.size(), std::size_t(5));
    // A second proposal adds no entries, because each proposed area is already recorded.
    w.click("ProposeAreas");  // again: nothing new
    QCOMPARE(w.entries("ListBox1z"), entries);

    w.click("Image2z");
    // Once the walk is open, proposing is disabled.
    QVERIFY(!w.get("ProposeAreas")->isEnabled());
    // The first area's proposed neighbour is ticked for it.
    auto* candidates = w.get<QListWidget>("CheckListBox1");
    // Proposed neighbours come pre-ticked for their area, while other candidates stay unticked.
    QCOMPARE(candidates->findItems("Village", Qt::MatchExactly).first()->checkState(), Qt::Checked);
    QCOMPARE(candidates->findItems("CP_Airfield", Qt::MatchExactly).first()->checkState(), Qt::Unchecked);
    // Five areas take five presses of "Next one", and the last press writes the script.
    for (int i = 0; i < 5; ++i)
        w.click("Label16z");
    QCOMPARE(w.prompts.errors, QStringList());
    const std::string script = w.script();
    QVERIFY(script.find("aiStrategicArea.setActive Allied_Base\r\nAIStrategicArea.addNeighbour Village\r\n")
            != std::string::npos);
    QVERIFY(script.find("AIStrategicArea.setOrderPosition Infantry 1003/1001\r\n") != std::string::npos);
}

void TestAreasPage::recordedAreasAreEditedBeforeTheWalk()
{
    Window w(fiveControlPoints());
    w.click("ProposeAreas");
    auto* list = w.get<QListWidget>("ListBox1z");
    // Selecting a row opens the "Selected area" panel with that area's values and marks it on the
    // map layers.
    list->setCurrentRow(1);
    QVERIFY(w.shown("GroupBoxAreaEdit"));
    QCOMPARE(w.get<QLineEdit>("AreaEditName")->text(), QString("AxisBase_CP"));
    QCOMPARE(layersOf(w)->content().selected, 1);
    w.setText("AreaEditName", "Axis");
    w.setText("AreaEditPriority", "7");
    w.get<QRadioButton>("AreaEditNeutral")->setChecked(true);
    w.click("AreaEditApply");
    QCOMPARE(w.prompts.errors, QStringList());
    QVERIFY2(w.entries("ListBox1z")[1].startsWith("Axis [ ") && w.entries("ListBox1z")[1].endsWith("Prio. [7]"),
             qPrintable(w.entries("ListBox1z")[1]));

    // Dragged on the map by 5 pixels to the right: 20 world units east.
    const QRect before = layersOf(w)->content().areas[1].pixels;
    // The drag uses the map layers widget's own pixel coordinates. Five pixels right equals 20
    // world units at 4 per pixel.
    QTest::mousePress(layersOf(w), Qt::LeftButton, {}, before.center());
    QTest::mouseMove(layersOf(w), before.center() + QPoint(5, 0));
    QTest::mouseRelease(layersOf(w), Qt::LeftButton, {}, before.center() + QPoint(5, 0));
    QCOMPARE(layersOf(w)->content().areas[1].pixels, before.translated(5, 0));

    // A refused change says why and changes nothing.
    w.setText("AreaEditName", "");
    w.click("AreaEditApply");
    QCOMPARE(w.prompts.errors, QStringList{areas::enterValidName});
    QVERIFY(w.entries("ListBox1z")[1].startsWith("Axis [ "));
    w.prompts.errors.clear();

    // While an area is captured, recorded areas stay as they are: no proposal, no panel.
    // After "OK" the panel is back, with the area as recorded, not as last typed.
    w.setText("AreaEditName", "typed, not applied");
    w.click("Label1z");
    QVERIFY(!w.shown("GroupBoxAreaEdit"));
    QVERIFY(!w.get("ProposeAreas")->isEnabled());
    w.click("Label2z");
    w.type("RadioButton1", Qt::Key_5);
    w.click("Label8z");
    w.setText("Edit2z", "Extra");
    w.setText("Edit3z", "5");
    w.click("Team1");
    w.click("Label9z");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(w.shown("GroupBoxAreaEdit"));
    QVERIFY(w.get("ProposeAreas")->isEnabled());
    QCOMPARE(w.get<QLineEdit>("AreaEditName")->text(), QString("Axis"));
    // Row 5 is "Extra", the sixth entry, which is deleted again to keep five areas before the next
    // deletion.
    list->setCurrentRow(5);
    w.click("AreaEditDelete");

    list->setCurrentRow(0);
    // Deleting row 0 removes Allied_Base and leaves four areas. With that, the edit panel closes.
    w.click("AreaEditDelete");
    QCOMPARE(w.entries("ListBox1z").size(), 4);
    QVERIFY(!w.shown("GroupBoxAreaEdit"));

    w.click("Image2z");
    list->setCurrentRow(0);
    // During the walk, selecting a row no longer opens the edit panel.
    QVERIFY(!w.shown("GroupBoxAreaEdit"));  // the walk has begun
    for (int i = 0; i < 4; ++i)
        w.click("Label16z");
    const std::string script = w.script();
    QVERIFY(script.find("Allied_Base") == std::string::npos);
    // Corner 1548 and centre 1580 are 32 world units apart, 8 pixels at scale 4. Neighbours follow
    // the proposal, here Village_2.
    QVERIFY(script.find("aiStrategicArea.create Axis 1548/316 1580/348 7\r\n") != std::string::npos);
    QVERIFY(script.find("aiStrategicArea.setActive Axis\r\nAIStrategicArea.addNeighbour Village_2\r\n")
            != std::string::npos);
}

// Sets each area kind, vehicle kind and side once through the capture panel and once through the
// edit panel, then checks that each area's block has the matching line and line count.
void TestAreasPage::eachChoiceOfBothPanelsWritesItsLine()
{
    Window w;
    // Each box and option, the line it brings into its area's block, and how many lines
    // the block has then: activation, flags, order positions and side.
    struct Choice {
        QString caption;
        std::string line;
        int blockLines;
    };
    std::vector<Choice> choices;
    // A flag or an order position adds a line to the side's block, giving 4 lines; a side choice
    // alone gives 3.
    for (const areas::AreaKind& k : areas::areaKinds)
        choices.push_back({k.caption, std::string("aiStrategicArea.addObjectTypeFlag ") + k.engineWord + "\r\n", 4});
    for (const areas::VehicleKind& v : areas::vehicleKinds)
        choices.push_back({v.caption, std::string("AIStrategicArea.setOrderPosition ") + v.searchType + " ", 4});
    for (const areas::SideChoice& c : areas::sideChoices)
        choices.push_back({c.caption, "aiStrategicArea.setSide " + std::to_string(c.number) + "\r\n", 3});
    const QString team1 = areas::sideChoice(areas::Side::Team1)->caption;

    // Finds a panel control by caption in that panel's table. An unknown caption ends the run.
    const auto control = [&](Panel::Use use, const QString& caption) {
        for (const Panel::Control& c : Panel::controls(use))
            if (c.caption == caption)
                return w.get<QAbstractButton>(qPrintable(c.name));
        qFatal("no control %s", qPrintable(caption));
    };
    // Only check boxes are unticked. The side is a radio choice and is replaced by clicking
    // another side.
    const auto untickAll = [&](Panel::Use use) {
        for (const Panel::Control& c : Panel::controls(use))
            if (auto* box = qobject_cast<QCheckBox*>(w.get(qPrintable(c.name))))
                box->setChecked(false);
    };
    // Begins, applies the first point, moves the second one pixel down and applies the area, so
    // every capture is a valid rectangle.
    const auto capture = [&](const QString& name, const QString& choice) {
        w.click("Label1z");
        w.click("Label2z");
        w.type("RadioButton1", Qt::Key_5);
        w.click("Label8z");
        w.setText("Edit2z", name);
        w.setText("Edit3z", "5");
        untickAll(Panel::Use::Capture);
        // Team1 is clicked first so that every area has a side. A side choice clicked next
        // replaces it.
        w.click(qPrintable(control(Panel::Use::Capture, team1)->objectName()));
        if (!choice.isEmpty())
            w.click(qPrintable(control(Panel::Use::Capture, choice)->objectName()));
        w.click("Label9z");
    };

    // Captured with the choice in "Area fertigstellen" ...
    for (std::size_t i = 0; i < choices.size(); ++i)
        capture("C" + QString::number(i), choices[i].caption);
    // ... or captured plain, then given it in "Selected area".
    for (std::size_t i = 0; i < choices.size(); ++i) {
        capture("E" + QString::number(i), "");
        // The capture-panel areas come first, so edit-panel area i sits at row choices.size() + i.
        w.get<QListWidget>("ListBox1z")->setCurrentRow(int(choices.size() + i));
        QVERIFY(w.shown("GroupBoxAreaEdit"));
        untickAll(Panel::Use::Edit);
        // setChecked, not click, because in the edit panel the change takes effect only through
        // AreaEditApply.
        control(Panel::Use::Edit, choices[i].caption)->setChecked(true);
        w.click("AreaEditApply");
    }
    QCOMPARE(w.prompts.errors, QStringList());

    w.click("Image2z");
    // One press of "Next one" per area, 2 * choices.size() in all; the last press writes the
    // script.
    for (std::size_t i = 0; i < 2 * choices.size(); ++i)
        w.click("Label16z");
    QCOMPARE(w.prompts.errors, QStringList());
    const std::string script = w.script();
    for (const char* panel : {"C", "E"}) {
        for (std::size_t i = 0; i < choices.size(); ++i) {
            // The trailing line break in the search text keeps "C1" from also matching "C10".
            const std::string active = "aiStrategicArea.setActive " + std::string(panel) + std::to_string(i) + "\r\n";
            const auto begin = script.find(active);
            QVERIFY2(begin != std::string::npos, active.c_str());
            // A block runs from its setActive line to the blank line after it. The +2 keeps its
            // last line break, so counting breaks counts lines.
            const std::string block = script.substr(begin, script.find("\r\n\r\n", begin) + 2 - begin);
            QVERIFY2(block.find(choices[i].line) != std::string::npos, block.c_str());
            int lines = 0;
            for (std::size_t at = block.find("\r\n"); at != std::string::npos; at = block.find("\r\n", at + 2))
                ++lines;
            QVERIFY2(lines == choices[i].blockLines, block.c_str());
        }
    }
}

void TestAreasPage::nothingToProposeSaysWhy()
{
    Window w;
    // A Window with no level folder has no control points: proposing shows one message and records
    // nothing.
    w.click("ProposeAreas");
    QCOMPARE(w.prompts.messages.size(), 1);
    QCOMPARE(w.entries("ListBox1z"), QStringList());
}

// Creates the QApplication and runs the slots. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestAreasPage)
#include "tst_AreasPage.moc"
