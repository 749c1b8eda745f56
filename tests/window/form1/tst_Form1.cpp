#include "app/AreasPage.h"
#include "app/Form1.h"
#include "app/Form2.h"
#include "app/MapPage.h"
#include "app/PackingPage.h"
#include "app/StatsPage.h"
#include "app/Usable.h"
#include "app/Widgets.h"
#include "project/Settings.h"
#include "rfa/ArchiveWriter.h"

#include "MainWindow.h"
#include "TestSupport.h"
#include "ToolSupport.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>

using namespace tarvelon;
namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

// A program folder with the AI templates, a folder of maps beside it, and the main
// window on it as the program starts it, shown.
struct Window : testsupport::MainWindow {
    TempDir maps;
    app::Form2* splash = nullptr;

    explicit Window(const char* memory = nullptr, const session::RunState& reached = {})
    {
        for (const char* name : {"conditions.con", "strategies.con", "prerequisites.con"})
            fs::copy_file(fs::path(TARVELON_TEMPLATES) / name, dir / "temp/con files" / name);
        if (memory)
            testsupport::writeFile(dir / "memory.tvl", memory);
        testsupport::copyFixture("window/map-without-cp-templates", maps / "Berlin");
        splash = open({}, reached);
    }

    QString text(const char* name) const { return captionOf(get(name)); }
    // The unpacked map "Berlin" picked and confirmed with "OK".
    void confirmBerlin()
    {
        click("unpack");
        prompts.answers.push_back(QString::fromStdString(maps.folder()) + "Berlin/init.con");
        click("Image12");
        click("Button1");
    }
    bool tabEnabled(const char* page) const { return tabs()->isTabEnabled(tabs()->indexOf(get(page))); }
    void selectEntry(const char* entry) const
    {
        auto* list = get<QListWidget>("ListBox1");
        const auto found = list->findItems(entry, Qt::MatchExactly);
        QCOMPARE_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    std::string addon(const char* relative) const
    {
        return testsupport::readFile(dir / "bf1942/levels/Berlin_001" / relative);
    }
    // On the tab "(2) Areas": one area captured, then the neighbour walk, whose last
    // step writes the strategic areas script.
    void finishAreas() const
    {
        tabs()->setCurrentWidget(get("t3"));
        click("RadioButton1");
        get<QLineEdit>("Edit1z")->setText("20");
        click("Label7z");
        click("Label1z");
        click("Label2z");
        click("Label8z");
        get<QLineEdit>("Edit2z")->setText("Village");
        get<QLineEdit>("Edit3z")->setText("50");
        click("basis");
        click("Team1");
        click("Label9z");
        click("Image2z");
        click("Label16z");
    }
};

}  // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void startUpShowsTheWindowAsGiven();
    void usableRulesNameOnlyControlsTheWindowHas();
    void noStepLeadsBack();
    void formShowRestoresTheGameFolder_data();
    void formShowRestoresTheGameFolder();
    void splashHidesOnClickAndClosingEndsTheRun();
    void unpackedMapFromStartToAddon();
    void archiveFromStartToAddon();
    void cancelledRefusedAndFailedSteps();
    void batchOutputShowsWithoutATerminal();
    void savingWithoutASelectionWritesNothing();
    void generationNoticesAreShownAfterTheRun();
    void checkReportOpensFindingsInTheEditor();
    void sponsorBannerOpensTheSponsorAddress();
    void everyControlIsReachableByKeyboard();
    void assistiveTechnologyNamesAndPresses();
    void everyTabCanBePressed();
};

void TestForm1::startUpShowsTheWindowAsGiven()
{
    Window w;
    QCOMPARE(w.form->windowTitle(), "Tarvelon by Kestrano");
    QCOMPARE(w.form->size(), QSize(760, 621));
    QCOMPARE(w.form->pos(), QPoint(204, 121));
    QCOMPARE(w.form->minimumSize(), w.form->maximumSize());

    // Each tab and control with its caption or initial text, byte for byte as the golden
    // files give them, and whether it is usable at start.
    const QStringList disabledTabs = {"t3", "t6"};
    const auto tabs = app::Form1::tabs();
    QCOMPARE(w.captionLines(tabs), w.goldenCaptions("tabs"));
    QCOMPARE(w.shownCaptionLines(tabs), w.goldenCaptions("tabs"));
    for (int i = 0; const app::Caption& tab : tabs) {
        QCOMPARE(w.tabs()->indexOf(w.get(tab.name)), i);
        QCOMPARE(w.tabs()->isTabEnabled(i), !disabledTabs.contains(tab.name));
        QCOMPARE(w.tabs()->tabBar()->tabRect(i++).width(), 170);
    }
    QCOMPARE(w.tabs()->count(), int(tabs.size()));
    QCOMPARE(w.tabs()->currentIndex(), 0);

    const QStringList disabled = {
        "Button1", "GroupBox8", "Label25", "Button2", "GroupBox11", "Label35", "shipp",   "landp",
        "Label36", "GroupBox9", "Label34", "Button3", "GroupBox14", "Edit4",   "Button5", "GroupBox13",
        "Label38", "Label39",   "Label37", "Edit5",   "Button4",    "Button8", "Label26", "Label27",
        "Label28", "Label29",   "Label30", "Label31", "Label32",    "Label33",
    };
    const std::pair<const char*, std::span<const app::Caption>> pages[] = {
        {"map", app::MapPage::captions()},
        {"packing", app::PackingPage::captions()},
        {"stats", app::StatsPage::captions()},
    };
    for (const auto& [page, table] : pages) {
        QCOMPARE(w.captionLines(table), w.goldenCaptions(page));
        QCOMPARE(w.shownCaptionLines(table), w.goldenCaptions(page));
        for (const app::Caption& c : table)
            QVERIFY2(w.enabled(c.name) == !disabled.contains(c.name), c.name);
    }

    // Disabled on their own, whatever their group box does later.
    for (const char* name : {"Button1", "ListBox1", "Button4", "Button8", "Memo6"})
        QVERIFY2(!w.get(name)->isEnabledTo(w.get(name)->parentWidget()), name);
    QVERIFY(w.get<QRadioButton>("pack")->isChecked());
    QVERIFY(!w.get<QRadioButton>("unpack")->isChecked());
    QVERIFY(!w.get<QCheckBox>("shipp")->isChecked());
    QVERIFY(!w.get<QCheckBox>("landp")->isChecked());
    QVERIFY(!w.get<QRadioButton>("oldfix")->isChecked());
    QVERIFY(w.get<QCheckBox>("fix3")->isChecked());
    QVERIFY(!w.get<QCheckBox>("fix1")->isChecked() && !w.get<QCheckBox>("fix2")->isChecked());
    QVERIFY(w.get("packbar")->isHidden());
    QVERIFY(!w.get("Label42")->isHidden());
    QCOMPARE(w.get<QProgressBar>("packbar")->maximum(), 100);
    QVERIFY(w.get<QLabel>("Label51")->font().bold());
    QCOMPARE(w.get<QListWidget>("ListBox1")->count(), 0);
}

void TestForm1::usableRulesNameOnlyControlsTheWindowHas()
{
    QTest::failOnWarning(QRegularExpression("Gating"));
    // A run at its end, every step taken.
    session::RunState end;
    end.sourceAsked = end.mapPicked = end.mapConfirmed = end.generated = true;
    end.areasFinished = end.gameFolderConfirmed = end.mergeUnpacked = true;
    end.firstPacking = session::FirstPackingState::Done;
    Window w(nullptr, end);
    for (const app::Usable& rule : app::usableRules())
        QVERIFY2(w.form->findChild<QWidget*>(rule.control), rule.control);
    // What the rules lead to: nothing leads back.
    QVERIFY(!w.enabled("GroupBox7"));
    QVERIFY(!w.get("Button2")->isEnabledTo(w.get("GroupBox8")));
    QVERIFY(w.get("Label42")->isHidden());
    QVERIFY(!w.get("packbar")->isHidden());
    QVERIFY(w.tabEnabled("t3"));
    QVERIFY(!w.tabEnabled("t6"));
    QVERIFY(w.enabled("GroupBox14") && w.enabled("GroupBox13") && w.enabled("Button8"));
}

void TestForm1::noStepLeadsBack()
{
    // The run's states in the order the workflow reaches them, the first packing done at
    // its first try: each rule changes its answer once at most.
    std::vector<session::RunState> states(1);
    const auto next = [&](auto change) {
        states.push_back(states.back());
        change(states.back());
    };
    next([](session::RunState& s) { s.sourceAsked = true; });
    next([](session::RunState& s) { s.mapPicked = true; });
    next([](session::RunState& s) { s.mapConfirmed = true; });
    next([](session::RunState& s) { s.generated = true; });
    next([](session::RunState& s) { s.areasFinished = true; });
    next([](session::RunState& s) { s.gameFolderConfirmed = true; });
    next([](session::RunState& s) { s.firstPacking = session::FirstPackingState::Packing; });
    next([](session::RunState& s) { s.firstPacking = session::FirstPackingState::Done; });
    next([](session::RunState& s) { s.mergeUnpacked = true; });
    const areas::AreaEditor editor;
    for (const app::Usable& rule : app::usableRules()) {
        int changes = 0;
        for (std::size_t i = 1; i < states.size(); ++i)
            changes += rule.when({states[i], editor}) != rule.when({states[i - 1], editor});
        QVERIFY2(changes <= 1, rule.control);
    }
}

void TestForm1::formShowRestoresTheGameFolder_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QByteArray>("memory");
    QTest::addColumn<QString>("edit4");
    QTest::newRow("no file keeps the initial text") << false << QByteArray() << "BF Pfad";
    QTest::newRow("only the first line counts")
        << true << QByteArray("D:\\BF1942\\\r\nC:\\other\\\r\n") << "D:\\BF1942\\";
    QTest::newRow("no final line break") << true << QByteArray("D:\\BF1942\\") << "D:\\BF1942\\";
    QTest::newRow("LF alone ends the line") << true << QByteArray("D:\\BF1942\\\nC:\\x\\") << "D:\\BF1942\\";
    QTest::newRow("empty file") << true << QByteArray("") << "";
    QTest::newRow("a folder that is not there is restored all the same")
        << true << QByteArray("Q:\\gone\\") << "Q:\\gone\\";
}

void TestForm1::formShowRestoresTheGameFolder()
{
    QFETCH(bool, hasFile);
    QFETCH(QByteArray, memory);
    QFETCH(QString, edit4);
    Window w(hasFile ? memory.constData() : nullptr);
    QCOMPARE(w.text("Edit4"), edit4);
    QCOMPARE(QString::fromStdString(w.form->project().gamePath), hasFile ? edit4 : QString());
    QVERIFY(w.splash->isVisible());
    QVERIFY(w.prompts.errors.isEmpty());
}

void TestForm1::splashHidesOnClickAndClosingEndsTheRun()
{
    Window w;
    QVERIFY(w.splash->isVisible());
    QCOMPARE(w.splash->size(), QSize(369, 217));
    QCOMPARE(w.splash->pos(), QPoint(391, 316));
    QCOMPARE(w.splash->windowTitle(), "Welcome");
    QVERIFY(w.splash->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(w.splash->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!w.splash->isModal());

    // The main window works while the splash is up.
    w.click("unpack");
    QVERIFY(w.get<QRadioButton>("unpack")->isChecked());

    QTest::mouseClick(w.splash->findChild<QWidget*>("Image1"), Qt::LeftButton, {}, QPoint(300, 40));
    QVERIFY(!w.splash->isVisible());

    // Shown again (after minimising, say), the window does not bring the splash back.
    w.form->hide();
    w.form->show();
    QVERIFY(!w.splash->isVisible());

    // Closing the main window ends the run, whether or not the splash is up.
    w.form->FormShow();
    QVERIFY(w.splash->isVisible());
    QSignalSpy closed(w.form.get(), &app::Form1::closed);
    w.form->close();
    QCOMPARE(closed.count(), 1);
}

void TestForm1::unpackedMapFromStartToAddon()
{
    Window w;
    const QString mapFolder = QString::fromStdString(w.maps.folder()) + "Berlin/";

    // Source: the map's init.con.
    w.click("unpack");
    w.prompts.answers.push_back(mapFolder + "init.con");
    w.click("Image12");
    QCOMPARE(w.prompts.asked.back().filter.description, "Main Init.con (init.con)");
    QCOMPARE(w.prompts.asked.back().filter.pattern, "init.con");
    QCOMPARE(w.text("Edit3"), mapFolder);
    QVERIFY(!w.enabled("pack") && !w.enabled("unpack"));
    QVERIFY(w.enabled("Button1"));
    QVERIFY(!w.enabled("GroupBox8"));

    // Confirmed: the display texts, and the workflow moves on.
    w.click("Button1");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(w.text("Label30"), mapFolder);
    QCOMPARE(w.text("Label31"), "2048");
    QCOMPARE(w.text("Label32"), "bf1942/levels/Berlin");
    QCOMPARE(w.text("Label33"), "Non - RFA");
    QCOMPARE(w.text("Label39"), "Berlin");
    QCOMPARE(w.text("Edit5"), "bf1942/levels/Berlin");
    QCOMPARE(w.text("Label46"), "Tarvelon\\bf1942\\levels\\Berlin_001");
    QVERIFY(!w.enabled("GroupBox7") && !w.enabled("Image12") && !w.enabled("Button1"));
    QVERIFY(w.enabled("GroupBox8") && w.enabled("Button2"));
    QVERIFY(w.enabled("GroupBox9") && w.enabled("Memo6") && w.enabled("Button3"));
    QVERIFY(!w.enabled("ListBox1"));
    QVERIFY(!w.tabEnabled("t3") && !w.tabEnabled("t6"));

    // Start, with ships.
    w.click("shipp");
    w.click("Button2");
    QCOMPARE(w.prompts.errors, QStringList());
    auto* list = w.get<QListWidget>("ListBox1");
    QCOMPARE(list->count(), 19);
    QCOMPARE(list->item(0)->text(), "AI.con");
    QCOMPARE(list->item(18)->text(), "Singleplayer/Skirmish.con");
    QVERIFY(w.enabled("ListBox1") && w.tabEnabled("t3"));
    QVERIFY(!w.enabled("Button2"));
    QVERIFY(w.addon("ai.con").find("setWorldMapSize 2048 2048") != std::string::npos);
    QVERIFY(w.addon("AIPathFinding.con").find("ai.setMapSpawnPoints 1 1024.5/1948.75,100/200") != std::string::npos);
    QVERIFY(w.addon("AIPathFinding.con").find("rem *** Boat ***") != std::string::npos);
    QCOMPARE(w.form->project().addonFolder, w.dir.folder() + "bf1942\\levels\\Berlin_001\\");
    QVERIFY(w.get<QPlainTextEdit>("Memo6")->toPlainText().isEmpty());

    // The editor: load and save unchanged keeps the file, final line break missing and all.
    const std::string bots = w.addon("SinglePlayer/Bots.con");
    QCOMPARE(bots.size(), std::size_t(127));
    w.selectEntry("Singleplayer/Bots.con");
    auto* memo = w.get<QPlainTextEdit>("Memo6");
    QVERIFY(memo->toPlainText().startsWith(QString::fromLatin1(bots.substr(0, 10).c_str())));
    w.click("Button3");
    QCOMPARE(w.addon("SinglePlayer/Bots.con"), bots);
    QVERIFY(w.get("StatusLine")->isVisible());
    QCOMPARE(w.text("StatusLine"), "Saved \"Singleplayer/Bots.con\".");

    // A file the map did not have: the message names it, the text stays; saving now
    // writes that text into the selected entry's file.
    w.selectEntry("Singleplayer/ControlpointTemplates.con");
    QCOMPARE(w.prompts.errors.size(), 1);
    QVERIFY(w.prompts.errors[0].contains("ControlpointTemplates.con"));
    QVERIFY(memo->toPlainText().startsWith(QString::fromLatin1(bots.substr(0, 10).c_str())));
    w.click("Button3");
    QCOMPARE(w.addon("SinglePlayer/ControlpointTemplates.con"), bots);

    // Edited text is saved with CR LF line breaks; bytes beyond ASCII stay bytes.
    w.selectEntry("AI/StrategicAreas.con");
    QCOMPARE(memo->toPlainText(), QString());
    memo->setPlainText(QString::fromLatin1("rem \xe4\xa0x\nrun y"));
    w.click("Button3");
    QCOMPARE(w.addon("AI/StrategicAreas.con"), "rem \xe4\xa0x\r\nrun y");

    // The game folder group waits for the areas; the area editor's last step opens it.
    QVERIFY(!w.enabled("GroupBox14"));
    w.click("Image9");
    QCOMPARE(w.prompts.asked.size(), std::size_t(1));
    w.finishAreas();
    QCOMPARE(w.prompts.errors.size(), 1);
    QCOMPARE(w.tabs()->currentWidget(), w.get("t4"));
    QVERIFY(w.enabled("GroupBox14") && !w.enabled("GroupBox13"));

    w.prompts.answers.push_back("/games/Battlefield 1942/BF1942.exe");
    w.click("Image9");
    QCOMPARE(w.prompts.asked.back().filter.description, "BF1942.exe ");
    QCOMPARE(w.prompts.asked.back().filter.pattern, "BF1942.exe");
    QCOMPARE(w.text("Edit4"), "/games/Battlefield 1942/");
    QCOMPARE(w.form->project().gamePath, "/games/Battlefield 1942/");

    // The field's first text is no game folder.
    w.get<QLineEdit>("Edit4")->setText("BF Pfad");
    w.click("Button5");
    QVERIFY(!fs::exists(w.dir / "memory.tvl"));
    QVERIFY(w.prompts.messages.last().startsWith("Choose the game folder first"));
    QVERIFY(!w.enabled("GroupBox13"));

    // A folder typed by hand is remembered but does not become the game folder now.
    w.get<QLineEdit>("Edit4")->setText("D:\\BF\\");
    w.click("Button5");
    QCOMPARE(testsupport::readFile(w.dir / "memory.tvl"), "D:\\BF\\");
    QCOMPARE(w.form->project().gamePath, "/games/Battlefield 1942/");
    QVERIFY(w.enabled("GroupBox13") && w.enabled("GroupBox16"));
    QVERIFY(!w.enabled("Button4"));
    QCOMPARE(w.prompts.errors.size(), 1);
}

void TestForm1::archiveFromStartToAddon()
{
    testsupport::BuiltTools tools;
    Window w;
    rfa::packFolder(w.maps / "Berlin", "bf1942/levels/Berlin", w.maps / "Berlin.rfa");
    const QString archive = QString::fromStdString(w.maps.folder()) + "Berlin.rfa";

    w.prompts.answers.push_back(archive);
    w.click("Image12");
    QCOMPARE(w.prompts.asked.back().filter.description, "BF Refractor Archives (*.rfa)");
    QCOMPARE(w.prompts.asked.back().filter.pattern, "*.rfa");
    QCOMPARE(w.text("Edit3"), archive);
    QVERIFY(!w.enabled("pack") && !w.enabled("unpack"));
    QVERIFY(w.enabled("Button1"));
    QCOMPARE(w.form->project().mapName, "Berlin.rfa");

    // The batch copies, unpacks and deletes the copy; the user's archive stays.
    QTRY_VERIFY_WITH_TIMEOUT(!w.form->unpackRunning(), 30000);
    QVERIFY(fs::exists(w.dir / "bf1942/levels/Berlin/init/terrain.con"));
    QVERIFY(!fs::exists(w.dir / "Berlin.rfa"));
    QVERIFY(fs::exists(w.maps / "Berlin.rfa"));

    w.click("Button1");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(w.text("Label30"), QString::fromStdString(w.dir.folder()) + "bf1942/levels/Berlin/");
    QCOMPARE(w.text("Label31"), "2048");
    QCOMPARE(w.text("Label32"), "bf1942/levels/Berlin");
    QCOMPARE(w.text("Edit5"), "bf1942/levels/Berlin");
    QCOMPARE(w.text("Label33"), "Is - RFA");
    QCOMPARE(w.text("Label39"), "Berlin");
    QCOMPARE(w.text("Label46"), "Tarvelon\\bf1942\\levels\\Berlin_001");
    QVERIFY(!w.enabled("GroupBox7") && w.enabled("GroupBox8"));

    w.click("Button2");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(w.get<QListWidget>("ListBox1")->count(), 19);
    QVERIFY(w.tabEnabled("t3") && !w.enabled("Button2"));
    QVERIFY(fs::exists(w.dir / "bf1942/levels/Berlin_001/SinglePlayer/SoldierSpawns.con"));
}

void TestForm1::batchOutputShowsWithoutATerminal()
{
    Window w;
    rfa::packFolder(w.maps / "Berlin", "bf1942/levels/Berlin", w.maps / "Berlin.rfa");
    // An unpacking that takes a while: its lines show as they come.
    {
        testsupport::StubRunner slow(w.dir, "echo copying Berlin.rfa; sleep 2; echo unpacked");
        w.prompts.answers.push_back(QString::fromStdString(w.maps.folder()) + "Berlin.rfa");
        w.click("Image12");
    }
    // Its output goes to the window's foot, not in front by itself: the work stays in
    // view, the output a click away.
    QPointer<QWidget> console = w.batchConsole();
    QVERIFY(console && !console->isVisible());
    QCOMPARE(w.windowsOver(), QStringList());
    QVERIFY(console->windowTitle().contains("unpack.bat"));
    QCOMPARE(w.text("StatusLine"), "\"unpack.bat\" is running; \"Batch output\" shows what it prints.");
    w.click("ShowBatchOutput");
    QVERIFY(console->isVisible());
    QVERIFY2(w.batchState(console).contains("is running"), qPrintable(w.batchState(console)));
    QTRY_VERIFY_WITH_TIMEOUT(w.batchOutput(console).contains("copying Berlin.rfa"), 5000);
    QVERIFY(w.form->unpackRunning());

    // "OK" before the end says so, instead of failing on a terrain script not there yet.
    w.click("Button1");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(w.prompts.messages.size(), 1);
    QVERIFY2(w.prompts.messages[0].contains("still being unpacked")
                 && w.prompts.messages[0].contains("\"Batch output\" at the window's foot"),
             qPrintable(w.prompts.messages[0]));
    QVERIFY(w.enabled("GroupBox7") && w.enabled("Button1"));

    // Hidden while the batch runs, the output is still read to the end; it stays until
    // "Close", which waits for the end.
    QVERIFY(!console->findChild<QPushButton*>("batchClose")->isEnabled());
    w.click("HideOutput");
    QVERIFY(console && !console->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!w.form->unpackRunning(), 10000);
    QTRY_VERIFY(w.batchState(console).contains("has ended."));
    QCOMPARE(w.batchOutput(console), "copying Berlin.rfa\nunpacked\n");
    QVERIFY(!console->isVisible());
    QCOMPARE(w.text("StatusLine"), "\"unpack.bat\" has ended.");
    QTest::mouseClick(console->findChild<QPushButton*>("batchClose"), Qt::LeftButton);
    QTRY_VERIFY(console.isNull());

    // A batch that fails says so, and its output comes to the front by itself, below the
    // pages, which keep their place.
    const QRect pages = w.tabs()->geometry();
    {
        testsupport::StubRunner failing(w.dir, "echo \"Refused: not a command\"; exit 1");
        w.prompts.answers.push_back(QString::fromStdString(w.maps.folder()) + "Berlin.rfa");
        w.click("Image12");
    }
    console = w.batchConsole();
    QVERIFY(console);
    QTRY_VERIFY_WITH_TIMEOUT(w.batchState(console).contains("has ended with errors (exit status 1)"), 10000);
    QCOMPARE(w.batchOutput(console), "Refused: not a command\n");
    QVERIFY(console->isVisible());
    QCOMPARE(w.windowsOver(), QStringList());
    QCOMPARE(w.tabs()->geometry(), pages);
    QVERIFY(w.get("OutputPanel")->geometry().top() >= pages.bottom());
    QTest::mouseClick(console->findChild<QPushButton*>("batchClose"), Qt::LeftButton);
    QTRY_VERIFY(console.isNull());
    QCOMPARE(w.prompts.errors, QStringList());
}

void TestForm1::cancelledRefusedAndFailedSteps()
{
    Window w;
    // A cancelled dialog makes OK usable all the same; OK then fails and stays usable.
    w.prompts.answers.push_back(std::nullopt);
    w.click("Image12");
    QVERIFY(w.enabled("Button1") && w.enabled("pack") && w.enabled("unpack"));
    QCOMPARE(w.text("Edit3"), "Path");
    w.click("Button1");
    QCOMPARE(w.prompts.errors.size(), 1);
    QVERIFY(w.prompts.errors[0].contains("init/terrain.con"));
    QVERIFY(w.enabled("GroupBox7") && w.enabled("Button1") && !w.enabled("GroupBox8"));
    QCOMPARE(w.text("Label31"), "-");

    // An archive name that would change the batch's commands: refused, nothing written.
    w.prompts.answers.push_back(QString::fromStdString(w.maps.folder()) + "Ber&lin.rfa");
    w.click("Image12");
    QCOMPARE(w.prompts.errors.size(), 2);
    QVERIFY(w.prompts.errors[1].contains("Ber&lin.rfa"));
    QCOMPARE(w.text("Edit3"), "Path");
    QVERIFY(w.enabled("pack") && w.enabled("unpack"));
    QVERIFY(!fs::exists(w.dir / "unpack.bat"));

    // An archive that would fill more than its own level folder: the same.
    testsupport::writeFile(w.maps / "Planted.rfa", testsupport::rawArchive({{"memory.tvl", "C:\\"}}));
    w.prompts.answers.push_back(QString::fromStdString(w.maps.folder()) + "Planted.rfa");
    w.click("Image12");
    QCOMPARE(w.prompts.errors.size(), 3);
    QVERIFY(w.prompts.errors[2].contains("its entry \"memory.tvl\" lies outside the level folder"));
    QCOMPARE(w.text("Edit3"), "Path");
    QVERIFY(!fs::exists(w.dir / "unpack.bat") && !fs::exists(w.dir / "memory.tvl"));

    // Start without the levels folder: the message, and Start stays usable.
    w.confirmBerlin();
    fs::remove_all(w.dir / "bf1942");
    w.click("Button2");
    QCOMPARE(w.prompts.errors.size(), 4);
    QVERIFY(w.prompts.errors[3].contains("levels"));
    QVERIFY(w.enabled("Button2") && !w.enabled("ListBox1") && !w.tabEnabled("t3"));
}

void TestForm1::savingWithoutASelectionWritesNothing()
{
    Window w;
    w.confirmBerlin();
    const auto before = std::distance(fs::recursive_directory_iterator(w.maps.path()), {});
    w.get<QPlainTextEdit>("Memo6")->setPlainText("text");
    w.click("Button3");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(w.prompts.messages.size(), 1);
    QVERIFY(w.prompts.messages[0].startsWith("Pick the script in the list first"));
    QCOMPARE(std::distance(fs::recursive_directory_iterator(w.maps.path()), {}), before);
}

void TestForm1::generationNoticesAreShownAfterTheRun()
{
    Window w;
    std::string spawns;
    for (int i = 0; i < 1003; ++i)
        spawns
            += "Object.create S_" + std::to_string(i) + "\r\nObject.absolutePosition " + std::to_string(i) + "/1/2\r\n";
    testsupport::writeFile(w.maps / "Berlin/conquest/SoldierSpawns.con", spawns);
    w.confirmBerlin();
    w.click("Button2");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(w.prompts.messages.size(), 1);
    QVERIFY2(w.prompts.messages[0].contains("soldierspawns", Qt::CaseInsensitive)
                 && w.prompts.messages[0].contains(" 3 "),
             qPrintable(w.prompts.messages[0]));
    QVERIFY(w.tabEnabled("t3"));
}

// "Start" shows the bot check; a finding opens its file in the script editor at its
// line, and a file the editor does not list goes to the user's own program.
void TestForm1::checkReportOpensFindingsInTheEditor()
{
    Window w;
    w.confirmBerlin();
    QVERIFY(!w.enabled("ShowCheckReport"));
    w.click("Button2");
    // Its summary in the status line, the report a click away; nothing opens over the work.
    QWidget* report = w.get("CheckReport");
    QVERIFY(!report->isVisible());
    QCOMPARE(w.windowsOver(), QStringList());
    QVERIFY2(w.text("StatusLine").startsWith("Bot check: ") && w.text("StatusLine").contains("notes"),
             qPrintable(w.text("StatusLine")));
    w.click("ShowCheckReport");
    QVERIFY(report->isVisible());
    QVERIFY(w.get<QLabel>("CheckSummary")->text().contains("notes"));
    auto* findings = w.get<QTreeWidget>("CheckFindings");
    const auto row = [&](const QString& file, const QString& line) -> QTreeWidgetItem* {
        for (int i = 0; i < findings->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = findings->topLevelItem(i);
            if (item->text(0) == file && item->text(1) == line)
                return item;
        }
        return nullptr;
    };
    QTreeWidgetItem* worldSize = row("ai.con", "5");
    QVERIFY(worldSize);
    QCOMPARE(worldSize->text(2), "note");

    w.tabs()->setCurrentWidget(w.get("t3"));
    emit findings->itemClicked(worldSize, 3);
    QCOMPARE(w.tabs()->currentWidget(), w.get("t1"));
    QCOMPARE(w.get<QListWidget>("ListBox1")->selectedItems().value(0)->text(), "AI.con");
    auto* memo = w.get<QPlainTextEdit>("Memo6");
    QCOMPARE(memo->textCursor().blockNumber(), 4);
    QCOMPARE(memo->textCursor().selectedText(), "aiSettings.setWorldMapSize 2048 2048");

    // The neighbour walk's end checks again, into the report where the user left it; a
    // file outside the editor's list goes to the user's own program.
    w.click("ShowCheckReport");
    QVERIFY(!report->isVisible());
    const fs::path broken = w.dir / "bf1942/levels/Berlin_001/Extra/Broken.con";
    testsupport::writeFile(broken, "beginrem\r\n");
    emit w.get<app::AreasPage>("t3")->areasFinished();
    QVERIFY(!report->isVisible());
    QCOMPARE(w.windowsOver(), QStringList());
    QTreeWidgetItem* comment = row("Extra/Broken.con", "1");
    QVERIFY(comment);
    QCOMPARE(comment->text(2), "warning");
    emit findings->itemClicked(comment, 0);
    QCOMPARE(w.prompts.opened.size(), std::size_t(1));
    QCOMPARE(fs::path(w.prompts.opened[0].first), broken);
    QCOMPARE(w.prompts.errors, QStringList());
}

void TestForm1::sponsorBannerOpensTheSponsorAddress()
{
    Window w;
    w.tabs()->setCurrentWidget(w.get("t4"));
    w.click("Image15");
    QCOMPARE(w.prompts.opened.size(), std::size_t(1));
    const QUrl url(QString::fromStdString(w.prompts.opened[0].first));
    QCOMPARE(w.prompts.opened[0].first, project::settings::sponsorUrl());
    QCOMPARE(w.prompts.opened[0].second, "");
    QVERIFY(url.path().endsWith("click.php"));
    const QUrlQuery query(url);
    QVERIFY(query.hasQueryItem("pid") && query.hasQueryItem("tid") && query.hasQueryItem("bid"));
}

void TestForm1::assistiveTechnologyNamesAndPresses()
{
    Window w;
    const auto accessible = [&](const char* name) { return QAccessible::queryAccessibleInterface(w.get(name)); };

    // Every link is a link that can be pressed, while it is usable.
    for (const char* link : {"Label10z", "Label1z", "Label2z", "Label8z", "Label6z", "Label4z", "Label5z", "Label7z",
                             "Label9z", "Label16z", "Label42"}) {
        QAccessibleInterface* face = accessible(link);
        QCOMPARE(face->role(), QAccessible::Link);
        QCOMPARE(face->text(QAccessible::Name), w.get<QLabel>(link)->text());
        QCOMPARE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 w.get(link)->isEnabled());
    }
    // Pressed through the accessibility interface, the first packing asks for its place.
    w.prompts.answers.push_back(std::nullopt);
    accessible("Label42")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(w.prompts.asked.size(), std::size_t(1));
    QCOMPARE(w.prompts.asked.back().dialog, "rfapacks");
    // A disabled link does nothing.
    accessible("Label2z")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50);
    QVERIFY(!w.enabled("Label8z"));

    // Lists, the editor, the picture and the edit fields by their own names.
    const std::pair<const char*, const char*> names[] = {
        {"Memo6", "Script editor"},   {"ListBox1", "Scripts"},
        {"ListBox1z", "Areas"},       {"CheckListBox1", "Neighbours"},
        {"FileListBox2", "Pathmaps"}, {"e", "Map picture"},
        {"Edit2z", "Area name"},      {"Edit3z", "Priority"},
        {"Edit1z", "Step"},           {"Edit3", "Map"},
        {"Edit6", "Map archive"},     {"Edit7", "Addon archive"},
        {"Edit4", "Game folder"},
    };
    for (const auto& [control, name] : names)
        QCOMPARE(accessible(control)->text(QAccessible::Name), name);

    // Tabs that do not respond say so.
    QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(w.tabs()->tabBar());
    QCOMPARE(tabs->childCount(), 4);
    const auto disabledTabs = [&] {
        QString states;
        for (int i = 0; i < tabs->childCount(); ++i)
            states += tabs->child(i)->role() != QAccessible::PageTab ? "?"
                : tabs->child(i)->state().disabled                   ? "d"
                                                                     : "-";
        return states;
    };
    QCOMPARE(tabs->child(1)->text(QAccessible::Name), "(2) Areas");
    QCOMPARE(disabledTabs(), "-d-d");
    w.confirmBerlin();
    w.click("Button2");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(disabledTabs(), "---d");
    QVERIFY(tabs->child(0)->state().selected);
}

// Every tab offers Press, also while disabled, where it says so and the press does
// nothing; pressed while usable, its page comes to the front.
void TestForm1::everyTabCanBePressed()
{
    Window w;
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.tabs()->tabBar());
    QCOMPARE(bar->childCount(), w.tabs()->count());
    const auto press = [&](int tab) {
        bar->child(tab)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleActionInterface* actions = bar->child(i)->actionInterface();
        QVERIFY2(actions, qPrintable(w.tabs()->tabText(i)));
        QVERIFY2(actions->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 qPrintable(w.tabs()->tabText(i)));
    }
    QVERIFY(bar->child(1)->state().disabled);
    press(1);
    QCOMPARE(w.tabs()->currentIndex(), 0);
    press(2);
    QCOMPARE(w.tabs()->currentWidget(), w.get("t4"));
    w.tabs()->setCurrentIndex(0);
    w.confirmBerlin();
    w.click("Button2");
    QCOMPARE(w.prompts.errors, QStringList());
    QVERIFY(!bar->child(1)->state().disabled);
    press(1);
    QCOMPARE(w.tabs()->currentWidget(), w.get("t3"));
}

void TestForm1::everyControlIsReachableByKeyboard()
{
    Window w;
    for (QWidget* widget : w.form->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget)
            || qobject_cast<QListWidget*>(widget) || qobject_cast<QPlainTextEdit*>(widget)
            || qobject_cast<app::LinkLabel*>(widget);
        // The keys of the area editor's hidden buttons stay, the buttons are out of reach.
        const bool hidden = widget->objectName().startsWith("BitBtn");
        if (control)
            QVERIFY2(bool(widget->focusPolicy() & Qt::TabFocus) != hidden, qPrintable(widget->objectName()));
    }
    // Pictures used as buttons say what they do, to sighted and screen reader users.
    const std::pair<const char*, const char*> pictures[] = {
        {"Image12", "Choose the map"},
        {"Image9", "Choose the game program"},
        {"Image13", "Choose the map archive"},
        {"Image14", "Choose the addon archive"},
    };
    for (const auto& [name, says] : pictures) {
        QCOMPARE(w.get(name)->accessibleName(), says);
        QCOMPARE(w.get(name)->toolTip(), says);
        QCOMPARE(w.get(name)->cursor().shape(), Qt::PointingHandCursor);
    }
    QVERIFY(!w.get("Image15")->accessibleName().isEmpty());
    QVERIFY(!w.splash->findChild<QWidget*>("Image1")->accessibleName().isEmpty());

    // A picture button answers the keyboard like a button.
    w.prompts.answers.push_back(std::nullopt);
    w.get("Image12")->setFocus();
    QTest::keyClick(w.get("Image12"), Qt::Key_Space);
    QCOMPARE(w.prompts.asked.size(), std::size_t(1));
    QVERIFY(w.enabled("Button1"));

    // And the splash goes with Escape.
    QTest::keyClick(w.splash, Qt::Key_Escape);
    QVERIFY(!w.splash->isVisible());
}

QTEST_MAIN(TestForm1)
#include "tst_Form1.moc"
