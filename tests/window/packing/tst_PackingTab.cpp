#include "app/Form1.h"
#include "platform/Files.h"
#include "project/BatchLines.h"
#include "rfa/ArchiveWriter.h"

#include "MainWindow.h"
#include "TestSupport.h"
#include "ToolSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <optional>

using namespace tarvelon;
namespace fs = std::filesystem;
using testsupport::archiveContents;
using testsupport::BuiltTools;
using testsupport::readFile;
using testsupport::RunnerWithoutTools;
using testsupport::StubRunner;
using testsupport::writeFile;

namespace {

// A program folder with an addon for the level "Berlin" and a game folder beside it,
// and the main window on it with the packing tab in front.
struct Window : testsupport::MainWindow {
    Window()
    {
        writeFile(dir / "bf1942/levels/Berlin_001/ai.con", "rem ai\r\nai.createallmaps\r\nrun x\r\n");
        writeFile(dir / "bf1942/levels/Berlin_001/GameTypes/Coop.con", "coop\r\n");
        fs::create_directories(dir / "bf1942/levels/Berlin_001/Pathfinding");
        fs::create_directories(dir / "out");

        project::MapProject project;
        project.mapName = "Berlin";
        project.addonFolder = dir.folder() + "bf1942\\levels\\Berlin_001\\";
        project.gamePath = dir.folder() + "game\\";
        open(project);
        tabs()->setCurrentWidget(get("t4"));
    }

    bool shown(const char* name) const { return get(name)->isVisibleTo(form.get()); }
    bool checked(const char* name) const { return get<QAbstractButton>(name)->isChecked(); }
    int packbar() const { return get<QProgressBar>("packbar")->value(); }
};

// A map archive and the window's addon packed as its addon archive.
void packArchives(const Window& w)
{
    writeFile(w.dir / "src/map/init.con", "map init");
    writeFile(w.dir / "src/map/ai.con", "map ai");
    fs::create_directories(w.dir / "maps");
    fs::create_directories(w.dir / "addons");
    rfa::packFolder(w.dir / "src/map", "bf1942/levels/Berlin", w.dir / "maps/Berlin.rfa");
    rfa::packFolder(w.dir / "bf1942/levels/Berlin_001", "bf1942/levels/Berlin", w.dir / "addons/Berlin_001.rfa");
}

}  // namespace

class TestPackingTab : public QObject {
    Q_OBJECT

private slots:
    void firstPackingThenImportAndFinalPacking();
    void firstPackingWaitEndsWithAMessage_data();
    void firstPackingWaitEndsWithAMessage();
    void firstPackingDialogOpensOutsideTheAddon();
    void firstPackingRefusedOrUnwritable();
    void finalPackingWithoutAnArchiveIsRefusedAtOnce();
    void networkMergeOptionsAndGating();
    void networkMergeJoinsBothArchives();
};

void TestPackingTab::firstPackingThenImportAndFinalPacking()
{
    BuiltTools tools;
    Window w;
    QVERIFY(w.shown("Label42"));
    QVERIFY(!w.shown("packbar"));

    // A cancelled dialog changes nothing.
    w.prompts.answers = {std::nullopt};
    w.click("Label42");
    QVERIFY(w.shown("Label42"));
    QVERIFY(!w.shown("packbar"));
    QCOMPARE(w.prompts.asked.back().dialog, "rfapacks");
    QCOMPARE(w.prompts.asked.back().filter.description, "Refractor Archive Levels (*.rfa)");
    QCOMPARE(w.prompts.asked.back().filter.pattern, "*.rfa");
    QCOMPARE(w.prompts.asked.back().proposedName, "Berlin_001");

    const std::string chosen = w.dir.folder() + "out/Berlin_001";
    w.prompts.answers = {QString::fromStdString(chosen)};
    w.click("Label42");
    QCOMPARE(w.prompts.errors, QStringList());
    QVERIFY(!w.shown("Label42"));
    QVERIFY(w.shown("packbar"));
    QCOMPARE(w.packbar(), 100);
    QVERIFY(w.enabled("GroupBox17"));
    QCOMPARE(w.form->project().addonArchivePath, chosen);
    QVERIFY(archiveContents(w.dir / "out/Berlin_001.rfa").count("bf1942/levels/Berlin/ai.con"));
    QTRY_VERIFY(w.batchState(w.batchConsole())
                    .contains("\"" + QString::fromStdString(w.dir.folder()) + "pack.bat\" has ended."));
    const std::string addon = w.dir.folder() + "bf1942\\levels\\Berlin_001\\";
    QCOMPARE(readFile(w.dir / "temp/pathf.tvl"),
             addon + "\r\n" + w.dir.folder() + "game\\\r\n" + chosen + "\r\nBerlin\r\n");
    QVERIFY(w.prompts.messages.isEmpty());

    // The game has made its pathmaps.
    for (const char* name : {"Tank0Level0Map8Bit.raw", "Tank1Level0Map.raw", "notes.txt"})
        writeFile(w.dir / "game/bf1942/levels/Berlin/Pathfinding" / name, name);
    w.click("Button6");
    QCOMPARE(w.prompts.errors, QStringList());
    auto* list = w.get<QListWidget>("FileListBox2");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), "Tank0Level0Map8Bit.raw");
    QCOMPARE(list->item(1)->text(), "Tank1Level0Map.raw");
    QCOMPARE(w.get<QLabel>("StatusLine")->text(), "Copied 1 of 2 pathmaps into the addon. Next: \"Pack\".");

    w.click("Button7");
    QCOMPARE(w.prompts.errors, QStringList());
    QCOMPARE(w.prompts.messages, QStringList{"Done"});
    const auto final = archiveContents(w.dir / "out/Berlin_001.rfa");
    QCOMPARE(final.at("bf1942/levels/Berlin/ai.con"), "rem ai\r\nrun x\r\n");
    QCOMPARE(final.at("bf1942/levels/Berlin/Pathfinding/Tank1Level0Map.raw"), "Tank1Level0Map.raw");
    QVERIFY(!final.count("bf1942/levels/Berlin/Pathfinding/Tank0Level0Map8Bit.raw"));
}

void TestPackingTab::firstPackingWaitEndsWithAMessage_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing tool") << "missing tool"
                                  << "pack.bat\" ended with a failure";
    // Killed while the dialog shows: its end, not the time limit, ends the wait.
    QTest::newRow("killed") << "killed"
                            << "pack.bat\" ended with a failure";
    QTest::newRow("time limit") << "time limit"
                                << "after 0.5 seconds. The batch file may still be running.";
    QTest::newRow("cancel") << "cancel"
                            << "Stopped waiting for a new archive";
}

void TestPackingTab::firstPackingWaitEndsWithAMessage()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    Window w;
    w.form->setWaitPolicy({std::chrono::milliseconds(how == "time limit" ? 500 : 20000)});
    std::optional<RunnerWithoutTools> runnerAlone;
    std::optional<StubRunner> hanging;
    if (how == "missing tool")
        runnerAlone.emplace(w.dir / "runner-alone");
    else if (how == "killed")
        hanging.emplace(w.dir, "sleep 0.6; kill -9 $$");
    else
        hanging.emplace(w.dir, "sleep 2");

    // What is modal while the step waits; Cancel where the row asks for it.
    // A timer owned by this function: a wait that ends first must not leave it firing
    // into the locals of a function that has returned.
    QString modal;
    QTimer probe;
    probe.setSingleShot(true);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        modal = dialog ? dialog->objectName() : "none";
        if (dialog && how == "cancel")
            QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    });
    probe.start(300);
    const QString chosen = QString::fromStdString(w.dir.folder() + "out/Berlin_001");
    w.prompts.answers = {chosen};
    w.click("Label42");

    QCOMPARE(w.prompts.errors.size(), 1);
    QVERIFY2(w.prompts.errors.front().contains(message), qPrintable(w.prompts.errors.front()));
    if (how != "missing tool")
        QCOMPARE(modal, "packingWait");
    if (how == "missing tool") {
        // No terminal: the message names the window's own foot, which shows what went wrong.
        QVERIFY2(w.prompts.errors.front().contains("\"Batch output\" at the window's foot shows which line failed"),
                 qPrintable(w.prompts.errors.front()));
        // The failed batch's output comes to the front by itself.
        QWidget* console = w.batchConsole();
        QVERIFY(console);
        QTRY_VERIFY(console->isVisible());
        QTRY_VERIFY(w.batchState(console).contains("has ended with errors (exit status 1)"));
        QVERIFY2(w.batchOutput(console).contains("'rfaPack.exe' is not recognized"),
                 qPrintable(w.batchOutput(console)));
    }
    // The link is back for another try, the bar reset; no state file.
    QVERIFY(w.shown("Label42"));
    QVERIFY(!w.shown("packbar"));
    QCOMPARE(w.packbar(), 0);
    QVERIFY(!fs::exists(w.dir / "temp/pathf.tvl"));
    // The window takes the next step.
    w.click("Button10");
    QCOMPARE(w.prompts.errors.size(), 2);
    QCOMPARE(w.prompts.errors.back(), "Choose the map archive first.");

    // A batch that still runs is not started twice.
    if (w.form->firstPackingRunning()) {
        w.click("Label42");
        QCOMPARE(w.prompts.asked.size(), std::size_t(1));
        QCOMPARE(w.prompts.messages.size(), 1);
        QVERIFY2(w.prompts.messages.back().contains("still running"), qPrintable(w.prompts.messages.back()));
        QTRY_VERIFY_WITH_TIMEOUT(!w.form->firstPackingRunning(), 10000);
    }
    // Tried again with the tools in place, the packing succeeds, given the time a loaded
    // machine needs.
    runnerAlone.reset();
    hanging.reset();
    w.form->setWaitPolicy({std::chrono::milliseconds(20000)});
    BuiltTools tools;
    w.prompts.answers = {chosen};
    w.click("Label42");
    QVERIFY2(w.prompts.errors.size() == 2, qPrintable(w.prompts.errors.join("\n")));
    QVERIFY(!w.shown("Label42"));
    QCOMPARE(w.packbar(), 100);
    QVERIFY(archiveContents(w.dir / "out/Berlin_001.rfa").count("bf1942/levels/Berlin/ai.con"));
    QVERIFY(fs::exists(w.dir / "temp/pathf.tvl"));
}

void TestPackingTab::firstPackingDialogOpensOutsideTheAddon()
{
    Window w;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const auto openedIn = [&] {
        w.prompts.answers = {std::nullopt};
        w.click("Label42");
        return QDir::cleanPath(w.prompts.asked.back().folder);
    };
    const auto stateNames = [&](const std::string& archive) {
        writeFile(w.dir / "temp/pathf.tvl", "a\\\r\nb\\\r\n" + archive + "\r\nBerlin\r\n");
    };
    // No earlier archive: the documents folder.
    QCOMPARE(openedIn(), QDir::cleanPath(documents));
    // The folder of the archive the last packing recorded, if it still exists.
    stateNames(w.dir.folder() + "out/Old_001");
    QCOMPARE(openedIn(), QDir::cleanPath(QString::fromStdString((w.dir / "out").string())));
    stateNames(w.dir.folder() + "gone/Old_001");
    QCOMPARE(openedIn(), QDir::cleanPath(documents));
    // Never inside the addon folder, however it is spelled.
    stateNames(w.dir.folder() + "BF1942\\Levels\\berlin_001\\Berlin_001");
    QCOMPARE(openedIn(), QDir::cleanPath(documents));

    // An archive chosen inside the folder being packed is refused before anything runs.
    for (const char* inside : {"bf1942/levels/Berlin_001/Berlin_001", "BF1942/levels/berlin_001/AI/x"}) {
        w.prompts.answers = {QString::fromStdString(w.dir.folder() + inside)};
        w.click("Label42");
        QVERIFY2(w.prompts.errors.back().contains("inside the addon folder"), qPrintable(w.prompts.errors.back()));
        QVERIFY(w.shown("Label42"));
        QVERIFY(!w.shown("packbar"));
        QVERIFY(!fs::exists(w.dir / "pack.bat"));
    }
    // Beside the addon folder is fine: the name only starts like it.
    w.prompts.answers = {QString::fromStdString(w.dir.folder() + "bf1942/levels/Berlin_0010/x")};
    {
        RunnerWithoutTools runner(w.dir / "runner-alone");
        w.click("Label42");
    }
    QVERIFY(fs::exists(w.dir / "pack.bat"));
    QCOMPARE(w.prompts.errors.size(), 3);
    QVERIFY2(w.prompts.errors.back().contains("ended with a failure"), qPrintable(w.prompts.errors.back()));

    // The final packing refuses such a place from the state file as well.
    w.form->project().addonArchivePath = w.dir.folder() + "bf1942\\levels\\Berlin_001\\Berlin_001";
    w.click("Button7");
    QVERIFY2(w.prompts.errors.back().contains("inside the addon folder"), qPrintable(w.prompts.errors.back()));
    QVERIFY(w.prompts.messages.isEmpty());
}

void TestPackingTab::firstPackingRefusedOrUnwritable()
{
    Window w;
    // A name the command interpreter would not take as plain text: nothing changes.
    w.prompts.answers = {QString::fromStdString(w.dir.folder() + "out/Berlin&Co")};
    w.click("Label42");
    QCOMPARE(w.prompts.errors.size(), 1);
    QVERIFY2(w.prompts.errors.back().contains("Berlin&Co"), qPrintable(w.prompts.errors.back()));
    QVERIFY(w.shown("Label42"));
    QVERIFY(!w.shown("packbar"));
    QVERIFY(!fs::exists(w.dir / "pack.bat"));

    // pack.bat cannot be written: reported, nothing is started, the link is back.
    platform::testing::setWritesFail(true);
    w.prompts.answers = {QString::fromStdString(w.dir.folder() + "out/Berlin_001")};
    w.click("Label42");
    platform::testing::setWritesFail(false);
    QCOMPARE(w.prompts.errors.size(), 2);
    QCOMPARE(w.prompts.errors.back(), QString::fromStdString("Cannot create file \"" + w.dir.folder() + "pack.bat\"."));
    QVERIFY(w.shown("Label42"));
    QVERIFY(!w.shown("packbar"));
    QCOMPARE(w.packbar(), 0);
}

void TestPackingTab::finalPackingWithoutAnArchiveIsRefusedAtOnce()
{
    Window w;
    w.click("Button7");
    QCOMPARE(w.prompts.errors.size(), 1);
    QVERIFY(w.prompts.errors.front().startsWith("No addon archive is known yet."));
    QVERIFY(w.prompts.messages.isEmpty());

    // A state file that the first packing did not leave: refused, nothing changes.
    writeFile(w.dir / "temp/pathf.tvl",
              w.dir.folder() + "bf1942\\levels\\Berlin_001\\\r\nC:\\Nowhere\\\r\nD:\\A\\Berlin_001\r\nBerlin\r\n");
    w.click("Button6");
    QCOMPARE(w.prompts.errors.size(), 2);
    QVERIFY2(w.prompts.errors.back().startsWith("The pathmap state file"), qPrintable(w.prompts.errors.back()));
    QCOMPARE(w.form->project().addonArchivePath, "");
    QCOMPARE(readFile(w.dir / "bf1942/levels/Berlin_001/ai.con"), "rem ai\r\nai.createallmaps\r\nrun x\r\n");

    // With the first packing's pack.bat, an import without pathmaps: reported; the state
    // file's values are taken.
    writeFile(w.dir / "pack.bat",
              project::firstPackLines(w.dir.folder(), "Berlin", "D:\\A\\Berlin_001").toBytesWithoutFinalBreak());
    w.click("Button6");
    QCOMPARE(w.prompts.errors.size(), 3);
    QVERIFY2(w.prompts.errors.back().startsWith("I/O error: cannot open folder"), qPrintable(w.prompts.errors.back()));
    QCOMPARE(w.form->project().addonArchivePath, "D:\\A\\Berlin_001");
    QCOMPARE(readFile(w.dir / "bf1942/levels/Berlin_001/ai.con"), "rem ai\r\nrun x\r\n");
}

void TestPackingTab::networkMergeOptionsAndGating()
{
    Window w;
    QVERIFY(!w.enabled("Button8"));
    QVERIFY(w.checked("fix3"));
    QVERIFY(!w.checked("oldfix"));

    // The three options exclude each other; unticking leaves none.
    const auto ticks = [&] {
        return QString("%1%2%3").arg(int(w.checked("fix1"))).arg(int(w.checked("fix2"))).arg(int(w.checked("fix3")));
    };
    w.click("fix1");
    QCOMPARE(ticks(), "100");
    w.click("fix2");
    QCOMPARE(ticks(), "010");
    w.click("fix2");
    QCOMPARE(ticks(), "000");
    w.click("fix3");
    QCOMPARE(ticks(), "001");

    // The fix option stays on once on.
    w.click("oldfix");
    QVERIFY(w.checked("oldfix"));
    w.click("oldfix");
    QVERIFY(w.checked("oldfix"));

    // Both archive dialogs, then the backup path proposes the addon archive's name.
    const QString map = QString::fromStdString(w.dir.folder() + "maps/Berlin.rfa");
    const QString addon = QString::fromStdString(w.dir.folder() + "addons/Berlin_001.rfa");
    packArchives(w);
    w.prompts.answers = {map, addon, QString("/safe/copy.rfa"), std::nullopt};
    w.click("Image13");
    w.click("Image14");
    QCOMPARE(w.get<QLineEdit>("Edit6")->text(), map);
    QCOMPARE(w.get<QLineEdit>("Edit7")->text(), addon);
    QCOMPARE(w.prompts.asked[0].dialog, "fixen1dlg");
    QCOMPARE(w.prompts.asked[0].filter.description, "Refractor Archive");
    QCOMPARE(w.prompts.asked[1].dialog, "fixen2dlg");
    QCOMPARE(w.prompts.asked[1].filter.description, "Refractor - Archive");
    w.click("Button9");
    QCOMPARE(ticks(), "010");
    QCOMPARE(w.prompts.asked[2].dialog, "fixenpath");
    QCOMPARE(w.prompts.asked[2].filter.description, "Refractor Archives");
    QCOMPARE(w.prompts.asked[2].proposedName, "Berlin_001.rfa");
    QCOMPARE(w.form->project().addonBackupPath, "/safe/copy.rfa");
    // Cancelled: the path stays, the option stays ticked.
    w.click("fix3");
    w.click("Button9");
    QCOMPARE(ticks(), "010");
    QCOMPARE(w.form->project().addonBackupPath, "/safe/copy.rfa");

    // No "Network" folder: reported, "Connect map and addon" stays disabled.
    fs::remove_all(w.dir / "Network");
    w.click("Button10");
    QCOMPARE(w.prompts.errors,
             QStringList{QString::fromStdString("Cannot create file \"" + w.dir.folder() + "Network/unpack.bat\".")});
    QVERIFY(!w.enabled("Button8"));

    // "Unpack" enables it, and connecting while the unpacking runs is refused.
    fs::create_directories(w.dir / "Network");
    StubRunner hanging(w.dir, "sleep 5");
    w.click("Button10");
    QVERIFY(w.enabled("Button8"));
    w.click("Button8");
    QCOMPARE(w.prompts.errors.size(), 2);
    QVERIFY2(w.prompts.errors.back().contains("is still running"), qPrintable(w.prompts.errors.back()));
    QVERIFY(w.prompts.messages.isEmpty());
}

void TestPackingTab::networkMergeJoinsBothArchives()
{
    BuiltTools tools;
    Window w;
    packArchives(w);
    const auto before = std::make_pair(readFile(w.dir / "maps/Berlin.rfa"), readFile(w.dir / "addons/Berlin_001.rfa"));

    w.prompts.answers = {QString::fromStdString((w.dir / "maps/Berlin.rfa").string()),
                         QString::fromStdString((w.dir / "addons/Berlin_001.rfa").string())};
    w.click("Image13");
    w.click("Image14");
    w.click("fix1");
    w.click("oldfix");
    w.click("Button10");
    QTRY_VERIFY_WITH_TIMEOUT(!w.form->mergeUnpackRunning(), 30000);

    // The packer fails: reported, and "Delete it" does not happen.
    {
        RunnerWithoutTools runnerAlone(w.dir / "runner-alone");
        w.click("Button8");
    }
    QCOMPARE(w.prompts.errors.size(), 1);
    QVERIFY2(w.prompts.errors.back().contains("ended with a failure"), qPrintable(w.prompts.errors.back()));
    QVERIFY(w.prompts.messages.isEmpty());
    QVERIFY(std::make_pair(readFile(w.dir / "maps/Berlin.rfa"), readFile(w.dir / "addons/Berlin_001.rfa")) == before);

    // "Done" once the joined archive has taken the map archive's place.
    w.prompts.errors.clear();
    BuiltTools toolsAgain;
    w.click("Button8");
    QVERIFY2(w.prompts.errors.isEmpty(), qPrintable(w.prompts.errors.join("\n")));
    QCOMPARE(w.prompts.messages, QStringList{"Done"});
    QVERIFY(!fs::exists(w.dir / "addons/Berlin_001.rfa"));
    QVERIFY(!fs::exists(w.dir / "Network/Berlin.joined.rfa"));
    const auto merged = archiveContents(w.dir / "maps/Berlin.rfa");
    QCOMPARE(merged.at("bf1942/levels/Berlin/init.con"), "map init");
    QCOMPARE(merged.at("bf1942/levels/Berlin/ai.con"), "rem ai\r\nai.createallmaps\r\nrun x\r\n");
    QCOMPARE(merged.at("bf1942/levels/Berlin/Coop.con").size(), std::size_t(480));
    QCOMPARE(merged.at("bf1942/levels/Berlin/GameTypes/Coop.con").size(), std::size_t(493));
}

QTEST_MAIN(TestPackingTab)
#include "tst_PackingTab.moc"
