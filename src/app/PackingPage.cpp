// Tab page "(3) Pathmaps-config + Packing": the game folder, the first packing, the
// pathmap import and final packing, the network merge and the sponsor banner.
#include "app/PackingPage.h"

#include "app/PackingWait.h"
#include "app/Prompts.h"
#include "app/Widgets.h"
#include "lines/StepError.h"
#include "lines/Text.h"
#include "packing/FirstPacking.h"
#include "platform/Files.h"
#include "platform/HostPath.h"
#include "project/ProgramLayout.h"
#include "project/Settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <optional>

namespace tarvelon::app {

namespace {

// The page's fixed texts, group by group; the page builds from them.
constexpr Caption packingCaptions[] = {
    {"GroupBox12", "Part 1"},
    {"GroupBox14", "Battlefield 1942"},
    {"Edit4", "BF Pfad"},
    {"Button5", "This path is ok | Apply the new one"},
    {"GroupBox13", "Your Map"},
    {"Label38", "Name: "},
    {"Label39", "--------------"},
    {"Label37", "Basepath: "},
    {"Edit5", ""},
    {"Button4", "Apply"},
    {"GroupBox16", "Packing for the first time"},
    {"Label42", "Your addon gets packed for the first time to generate pathmaps. Click here to start packing"},
    {"GroupBox15", "Advice:"},
    {"Label41", "With one click you can change to the path you used the last time or browse to select a new one"},
    {"Label40",
     "Most of the time the \"YOUR MAP\"  (basepath) section is correct.  Don't worry if you don't understand what "
     "this field means.  If you think you recognize any mistakes then just change them."},
    {"Label43",
     "Select the \"packing for first time\" option then close the Tarvelon and start The BF1942_r.exe.  After loading "
     "your map, open the console as fast as you can and type \"ai.createallmaps\" before the first error screen "
     "appears in the game.  In case the BF1942_r.exe does not create pathmaps, just close it down and continue with "
     "the next step."},
    {"GroupBox18", "Important"},
    {"Label47", "Now close Tarvelon and come back to this point after generating the pathmaps"},
    {"GroupBox17", "Part 2"},
    {"Label44",
     "Welcome back! Tarvelon should have created some more or less detailed pathmaps which we can now copy into your "
     "addon.  The box on the right should show all the relevant files.  Click the button to start copying them."},
    {"Button6", "Copy the generated pathmaps into my addon"},
    {"Label45",
     "Almost done now.  All you have to do is pack you map again for the last time and bring your bots to life.  If "
     "for some reason something went wrong (i.e. map didn't pack correctly) ,you can find your addon here:"},
    {"Label46", "Tarvelon\\bf1942\\levels\\"},
    {"Button7", "Pack"},
    {"GroupBox19", "Network ?"},
    {"Label49",
     "To play network games with HUMAN PLAYERS (via Dedicated - Server) the map and its addon need to be put together "
     "to one rfa. You can also use this feature to prepare addons from older Tarvelon versions for network - games."},
    {"Edit6", "Map"},
    {"Edit7", "Addon (_00x)"},
    {"oldfix", "Addon from older Tarvelon version, fix network-bug"},
    {"Label48", "It's obvious that the addon mustn't stay in the levels dir any longer, what shall I do with it ?"},
    {"fix1", "Delete it"},
    {"fix2", "Create a backup:"},
    {"Button9", "Path"},
    {"fix3", "Let it be, I do that on my own"},
    {"Button10", "Unpack"},
    {"Button8", "Connect map and addon"},
    {"GroupBox20", "Support me"},
    {"Label50",
     "I've been working on this project for 1 1/2 years now. As you can imagine, it takes time. So please support me "
     "with a click each time you use this software."},
    {"Label51", "Thanks, we are the community!"},
};

// Looks up one of this page's fixed texts by its object name in packingCaptions.
const Caption& caption(std::string_view name)
{
    return captionIn(packingCaptions, name);
}

// A vertical layout installed on parent, with the margins this page's group boxes share.
QVBoxLayout* column(QWidget* parent, int spacing = 4)
{
    auto* box = new QVBoxLayout(parent);
    box->setSpacing(spacing);
    box->setContentsMargins(6, 2, 6, 4);
    return box;
}

// The three advice texts, in the order Label41, Label40, Label43.
QGroupBox* adviceGroup(QWidget* parent)
{
    auto* groupBox15 = makeGroupBox(parent, caption("GroupBox15"));
    auto* box = column(groupBox15, 3);
    box->addWidget(makeLabel(groupBox15, caption("Label41"), true));
    box->addWidget(makeLabel(groupBox15, caption("Label40"), true));
    box->addWidget(makeLabel(groupBox15, caption("Label43"), true));
    return groupBox15;
}

QGroupBox* importantGroup(QWidget* page)
{
    auto* groupBox18 = makeGroupBox(page, caption("GroupBox18"));
    // The group title is green and its text red.
    setTextColor(groupBox18, QColor(0, 128, 0));
    auto* label47 = makeLabel(groupBox18, caption("Label47"), true);
    setTextColor(label47, Qt::red);
    column(groupBox18)->addWidget(label47);
    return groupBox18;
}

}  // namespace

std::span<const Caption> PackingPage::captions()
{
    return packingCaptions;
}

// The page keeps references to the session, the session's project and the prompts, so all three
// must outlive it. The groups are built first and laid out after.
PackingPage::PackingPage(session::Session& session, Prompts& prompts)
    : TabPage("t4"), m_session(session), m_project(session.project()), m_prompts(prompts)
{
    QWidget* page = this;
    QGroupBox* part1 = buildPart1Group(page);
    QGroupBox* important = importantGroup(page);
    QGroupBox* part2 = buildPart2Group(page);
    QGroupBox* network = buildNetworkGroup(page);
    QGroupBox* support = buildSupportGroup(page);

    // Two columns over the full-width banner row.
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(part1);
    left->addWidget(important);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(part2);
    right->addWidget(network);
    right->addStretch();
    // Row 0 holds the two columns with equal stretch; row 1 holds the support banner across both
    // columns.
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(4);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(support, 1, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

void PackingPage::showGameFolder(const std::string& folder)
{
    m_packing.Edit4->setText(fromPath(folder));
}

// Fills the basepath field, the map name and the addon folder path in "Part 2" (Label46) from the
// confirmed map's stats; before this they show their placeholder captions.
void PackingPage::showMap(const intake::MapStats& stats)
{
    m_packing.Edit5->setText(fromPath(stats.basePath));
    m_packing.Label39->setText(fromPath(stats.mapName));
    m_packing.Label46->setText(fromPath(stats.addonFolder));
}

void PackingPage::showError(const std::exception& failure)
{
    // The exception's text goes through fromPath before it is shown in the error prompt.
    m_prompts.error(this, fromPath(failure.what()));
}

// "Part 1": game folder, the map's names, the first packing and advice.
QGroupBox* PackingPage::buildPart1Group(QWidget* page)
{
    auto* groupBox12 = makeGroupBox(page, caption("GroupBox12"));
    QGroupBox* gameFolder = buildGameFolderGroup(groupBox12);
    QGroupBox* yourMap = buildYourMapGroup(groupBox12);
    QGroupBox* firstPacking = buildFirstPackingGroup(groupBox12);
    QGroupBox* advice = adviceGroup(groupBox12);
    auto* box = column(groupBox12, 2);
    box->addWidget(gameFolder);
    box->addWidget(yourMap);
    box->addWidget(firstPacking);
    box->addWidget(advice);
    box->addStretch();
    return groupBox12;
}

QGroupBox* PackingPage::buildGameFolderGroup(QWidget* parent)
{
    PackingTab& t = m_packing;
    auto* groupBox14 = makeGroupBox(parent, caption("GroupBox14"));
    // The picture button takes both grid rows to the left of the field and its button.
    auto* image9 = new PictureButton("Image9", ":/pictures/choose-game.png", "Choose the game program", groupBox14);
    t.Edit4 = makeEdit(groupBox14, caption("Edit4"));
    t.Edit4->setAccessibleName("Game folder");
    auto* button5 = makeButton(groupBox14, caption("Button5"));
    auto* grid = new QGridLayout(groupBox14);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->addWidget(image9, 0, 0, 2, 1);
    grid->addWidget(t.Edit4, 0, 1);
    grid->addWidget(button5, 1, 1);
    connect(image9, &QAbstractButton::clicked, this, &PackingPage::Image9Click);
    connect(button5, &QPushButton::clicked, this, &PackingPage::Button5Click);
    return groupBox14;
}

QGroupBox* PackingPage::buildYourMapGroup(QWidget* parent)
{
    PackingTab& t = m_packing;
    auto* groupBox13 = makeGroupBox(parent, caption("GroupBox13"));
    t.Label39 = makeLabel(groupBox13, caption("Label39"));
    t.Edit5 = makeEdit(groupBox13, caption("Edit5"));
    t.Edit5->setAccessibleName("Basepath");
    auto* button4 = makeButton(groupBox13, caption("Button4"));
    // The Apply button is capped at 60 pixels; the basepath field in column 3 takes the spare
    // width instead.
    button4->setMaximumWidth(60);
    auto* grid = new QGridLayout(groupBox13);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->addWidget(makeLabel(groupBox13, caption("Label38")), 0, 0);
    grid->addWidget(t.Label39, 0, 1);
    grid->addWidget(makeLabel(groupBox13, caption("Label37")), 0, 2);
    grid->addWidget(t.Edit5, 0, 3);
    grid->addWidget(button4, 0, 4);
    grid->setColumnStretch(3, 1);
    return groupBox13;
}

QGroupBox* PackingPage::buildFirstPackingGroup(QWidget* parent)
{
    PackingTab& t = m_packing;
    auto* groupBox16 = makeGroupBox(parent, caption("GroupBox16"));
    // Clicking this link starts the first packing (Label42Click).
    t.Label42 = new LinkLabel("Label42", caption("Label42").text, groupBox16);
    t.packbar = new QProgressBar(groupBox16);
    t.packbar->setObjectName("packbar");
    // The bar runs from 0 to 100 and starts empty; Label42Click's progress callback sets its
    // value.
    t.packbar->setRange(0, 100);
    t.packbar->setValue(0);
    // The progress bar takes the link's place once packing has begun.
    auto* grid = new QGridLayout(groupBox16);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->addWidget(t.Label42, 0, 0);
    grid->addWidget(t.packbar, 0, 0, Qt::AlignVCenter);
    connect(t.Label42, &LinkLabel::clicked, this, &PackingPage::Label42Click);
    return groupBox16;
}

// "Part 2": pathmap import and final packing.
QGroupBox* PackingPage::buildPart2Group(QWidget* page)
{
    PackingTab& t = m_packing;
    auto* groupBox17 = makeGroupBox(page, caption("GroupBox17"));
    // The list shows the *.raw files of a folder; Button6Click switches it to the pathmap folder
    // the import reports.
    t.FileListBox2 = new FileListBox("FileListBox2", "*.raw", groupBox17);
    t.FileListBox2->setAccessibleName("Pathmaps");
    // As tall as the text and button beside it, not as tall as a list likes to be.
    t.FileListBox2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    t.FileListBox2->setMinimumHeight(60);
    try {
        // Until an import has run, the list shows the program's current folder.
        t.FileListBox2->setFolder(platform::currentFolder());
    } catch (const StepError&) {
        // An unreadable start folder simply lists nothing.
    }
    auto* button6 = makeButton(groupBox17, caption("Button6"));
    t.Label46 = makeLabel(groupBox17, caption("Label46"));
    auto* button7 = makeButton(groupBox17, caption("Button7"));
    auto* grid = new QGridLayout(groupBox17);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(4);
    grid->addWidget(makeLabel(groupBox17, caption("Label44"), true), 0, 0, Qt::AlignTop);
    // The list spans rows 0 and 1 of column 1, beside both the text and the copy button.
    grid->addWidget(t.FileListBox2, 0, 1, 2, 1);
    grid->addWidget(button6, 1, 0, Qt::AlignLeft);
    grid->addWidget(makeLabel(groupBox17, caption("Label45"), true), 2, 0, 1, 2);
    grid->addWidget(t.Label46, 3, 0);
    grid->addWidget(button7, 3, 1, Qt::AlignRight);
    // The text column gets three parts of the width, the list two.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    connect(button6, &QPushButton::clicked, this, &PackingPage::Button6Click);
    connect(button7, &QPushButton::clicked, this, &PackingPage::Button7Click);
    return groupBox17;
}

// "Network ?": joining a map archive and its addon archive.
QGroupBox* PackingPage::buildNetworkGroup(QWidget* page)
{
    PackingTab& t = m_packing;
    auto* groupBox19 = makeGroupBox(page, caption("GroupBox19"));
    // Both archive pickers use the same picture; only their tooltips and handlers differ.
    auto* image13 = new PictureButton("Image13", ":/pictures/choose-archive.png", "Choose the map archive", groupBox19);
    auto* image14
        = new PictureButton("Image14", ":/pictures/choose-archive.png", "Choose the addon archive", groupBox19);
    t.Edit6 = makeEdit(groupBox19, caption("Edit6"));
    t.Edit7 = makeEdit(groupBox19, caption("Edit7"));
    t.Edit6->setAccessibleName("Map archive");
    t.Edit7->setAccessibleName("Addon archive");
    t.oldfix = makeRadioButton(groupBox19, caption("oldfix"));
    // The only button of an exclusive group: once on, a click does not switch it off.
    (new QButtonGroup(groupBox19))->addButton(t.oldfix);
    t.fix1 = makeCheckBox(groupBox19, caption("fix1"));
    t.fix2 = makeCheckBox(groupBox19, caption("fix2"));
    auto* button9 = makeButton(groupBox19, caption("Button9"));
    t.fix3 = makeCheckBox(groupBox19, caption("fix3"));
    // "Let it be" starts ticked; Button8Click maps fix1 to Delete and fix2 to Backup, and with
    // neither ticked it leaves options.handling at its default.
    t.fix3->setChecked(true);
    auto* button10 = makeButton(groupBox19, caption("Button10"));
    t.Button8 = makeButton(groupBox19, caption("Button8"));

    auto* grid = new QGridLayout(groupBox19);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setVerticalSpacing(3);
    grid->addWidget(makeLabel(groupBox19, caption("Label49"), true), 0, 0, 1, 4);
    grid->addWidget(image13, 1, 0);
    grid->addWidget(t.Edit6, 1, 1, 1, 3);
    grid->addWidget(image14, 2, 0);
    grid->addWidget(t.Edit7, 2, 1, 1, 3);
    grid->addWidget(t.oldfix, 3, 0, 1, 4);
    grid->addWidget(makeLabel(groupBox19, caption("Label48"), true), 4, 0, 1, 4);
    auto* backup = new QHBoxLayout;
    backup->addWidget(t.fix1);
    backup->addSpacing(12);
    backup->addWidget(t.fix2);
    backup->addWidget(button9);
    backup->addStretch();
    grid->addLayout(backup, 5, 0, 1, 4);
    grid->addWidget(t.fix3, 6, 0, 1, 4);
    // Unpack sits at the left of the last row and Connect at its right.
    grid->addWidget(button10, 7, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(t.Button8, 7, 2, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(3, 1);

    connect(image13, &QAbstractButton::clicked, this, &PackingPage::Image13Click);
    connect(image14, &QAbstractButton::clicked, this, &PackingPage::Image14Click);
    connect(button9, &QPushButton::clicked, this, &PackingPage::Button9Click);
    connect(t.fix1, &QCheckBox::clicked, this, &PackingPage::fix1Click);
    connect(t.fix2, &QCheckBox::clicked, this, &PackingPage::fix2Click);
    connect(t.fix3, &QCheckBox::clicked, this, &PackingPage::fix3Click);
    connect(button10, &QPushButton::clicked, this, &PackingPage::Button10Click);
    connect(t.Button8, &QPushButton::clicked, this, &PackingPage::Button8Click);
    return groupBox19;
}

// "Support me": the sponsor banner.
QGroupBox* PackingPage::buildSupportGroup(QWidget* page)
{
    auto* groupBox20 = makeGroupBox(page, caption("GroupBox20"));
    auto* image15 = new PictureButton("Image15", ":/pictures/banner.png",
                                      "Support Tarvelon: open the sponsor's page in the web browser", groupBox20);
    auto* label51 = makeLabel(groupBox20, caption("Label51"), true);
    QFont bold = label51->font();
    bold.setBold(true);
    label51->setFont(bold);
    auto* texts = new QVBoxLayout;
    texts->addWidget(makeLabel(groupBox20, caption("Label50"), true));
    texts->addWidget(label51);
    auto* row = new QHBoxLayout(groupBox20);
    row->setContentsMargins(6, 2, 6, 4);
    row->addWidget(image15);
    row->addLayout(texts, 1);
    connect(image15, &QAbstractButton::clicked, this, &PackingPage::Image15Click);
    return groupBox20;
}

void PackingPage::Image9Click()
{
    // The dialog's state is kept under the key "gameProgram". Whatever chooseGameFolder returns
    // for the picked program is shown in the field, and usableChanged lets the window set its
    // controls anew.
    const auto picked = m_prompts.openFile(this, "gameProgram", {"BF1942.exe ", "BF1942.exe"});
    if (!picked)
        return;
    m_packing.Edit4->setText(fromPath(m_session.chooseGameFolder(toPath(*picked))));
    emit usableChanged();
}

void PackingPage::Button5Click()
{
    // The field's first text is no folder; remembered, it would come back at every start.
    const QString typed = m_packing.Edit4->text().trimmed();
    // Example: the field still showing its first caption "BF Pfad", or only blanks, gets the
    // message and nothing is confirmed.
    if (typed.isEmpty() || typed == caption("Edit4").text) {
        m_prompts.message(this,
                          "Choose the game folder first: click the picture beside the field and pick "
                          "BF1942.exe, or type the folder that holds it.");
        return;
    }
    try {
        m_session.confirmGameFolder(toPath(m_packing.Edit4->text()));
    } catch (const StepError& e) {
        showError(e);
        return;
    }
    // Reached only when the session accepted the folder; a failure has already been shown above.
    emit usableChanged();
}

void PackingPage::Image15Click()
{
    // Opens the sponsor address from the settings through the prompts' shell call.
    m_prompts.shellOpen(project::settings::sponsorUrl(), {});
}

void PackingPage::Label42Click()
{
    // A cancelled packing may still be running; a second one would write the same files.
    if (m_session.firstPackingRunning()) {
        m_prompts.message(this,
                          "The packing you stopped waiting for is still running. Try again when it has "
                          "ended; its batch window shows how far it is.");
        return;
    }
    // Outside the addon folder: an archive in the folder being packed would be packed
    // into every later archive.
    QString folder = fromPath(platform::hostPath(packing::archiveDialogFolder(m_project)));
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The dialog's state is kept under "rfapacks"; it proposes the addon's name for the map as the
    // file name.
    const auto chosen = m_prompts.saveFile(this, "rfapacks", {"Refractor Archive Levels (*.rfa)", "*.rfa"},
                                           fromPath(project::layout::addonName(m_project.mapName)), folder);
    if (!chosen)
        return;
    // Used both for the dialog and by packFirst: it moves the bar, and when the reported value is
    // exactly 20 it also asks the window to set its controls anew.
    const auto progress = [this](int value) {
        if (value == 20)
            emit usableChanged();
        m_packing.packbar->setValue(value);
    };
    // Captures by reference; packFirst calls it with its ArchiveWait, and it blocks in a progress
    // dialog under m_waitPolicy until the packing's end.
    const auto wait = [&](packing::ArchiveWait& packing) {
        return waitWithProgressDialog(this, packing, m_waitPolicy, "Packing your addon...", progress);
    };
    // A packing that failed or was cancelled can be started again.
    const auto shown = [this] {
        emit usableChanged();
        if (m_session.state().firstPacking == session::FirstPackingState::Failed)
            m_packing.packbar->setValue(0);
    };
    packing::WaitStatus end;
    try {
        end = m_session.packFirst(toPath(*chosen), wait, progress);
    } catch (const StepError& e) {
        // The window is refreshed before the error prompt, so the state the failed step left is
        // already shown.
        shown();
        showError(e);
        return;
    }
    shown();
    // An end other than Done, such as a cancelled wait, is reported with the status's message; the
    // state was refreshed just above.
    if (end.state != packing::WaitStatus::State::Done)
        m_prompts.error(this, fromPath(end.message));
}

void PackingPage::Button6Click()
{
    session::ImportedPathmaps imported;
    try {
        // Inside the try: the list switches folders only after the import returned, and an error
        // while switching is shown like any other step error.
        imported = m_session.importPathmaps();
        m_packing.FileListBox2->setFolder(imported.pathmapFolder);
        // A partial failure is shown but does not stop the status text, which still counts the
        // copies.
        if (!imported.failedMessage.empty())
            m_prompts.error(this, fromPath(imported.failedMessage));
    } catch (const StepError& e) {
        showError(e);
        return;
    }
    // Example: 3 of 5 listed pathmaps copied shows "Copied 3 of 5 pathmaps into the addon. Next:
    // "Pack"."
    emit statusShown(QString("Copied %1 of %2 pathmaps into the addon. Next: \"Pack\".")
                         .arg(imported.import.copied.size())
                         .arg(imported.import.listed.size()));
    // After the import the window runs the bot check again.
    emit checkWanted();
}

void PackingPage::Button7Click()
{
    // No progress callback here: the dialog only waits for the final packing.
    const auto wait = [this](packing::ArchiveWait& packing) {
        return waitWithProgressDialog(this, packing, m_waitPolicy, "Packing your addon for the last time...");
    };
    session::PackedArchive packed;
    try {
        packed = m_session.packFinal(wait);
    } catch (const StepError& e) {
        showError(e);
        return;
    }
    // A packing that did not end as Done shows its message and no "Done".
    if (packed.end.state != packing::WaitStatus::State::Done) {
        m_prompts.error(this, fromPath(packed.end.message));
        return;
    }
    m_prompts.message(this, "Done");
}

void PackingPage::Image13Click()
{
    // The dialog's state is kept under "fixen1dlg"; whatever chooseMergeMapArchive returns for the
    // pick fills the map field, and an error leaves that field unchanged.
    const auto picked = m_prompts.openFile(this, "fixen1dlg", {"Refractor Archive", "*.rfa"});
    if (!picked)
        return;
    try {
        m_packing.Edit6->setText(fromPath(m_session.chooseMergeMapArchive(toPath(*picked))));
    } catch (const StepError& e) {
        showError(e);
    }
}

void PackingPage::Image14Click()
{
    // Same as Image13Click for the addon archive, with the dialog key "fixen2dlg".
    const auto picked = m_prompts.openFile(this, "fixen2dlg", {"Refractor - Archive", "*.rfa"});
    if (!picked)
        return;
    try {
        m_packing.Edit7->setText(fromPath(m_session.chooseMergeAddonArchive(toPath(*picked))));
    } catch (const StepError& e) {
        showError(e);
    }
}

void PackingPage::Button9Click()
{
    // "Create a backup" is ticked and the other two unticked before the dialog, so it stays ticked
    // even when the dialog is cancelled.
    m_packing.fix2->setChecked(true);
    tickAddonHandling(m_packing.fix2);
    // The backup dialog proposes the addon archive's own file name.
    const auto picked = m_prompts.saveFile(this, "fixenpath", {"Refractor Archives", "*.rfa"},
                                           fromPath(lines::fileName(m_session.mergeAddonArchive())), {});
    // Only a chosen path is passed on; a cancelled dialog sets no backup path.
    if (picked)
        m_session.chooseAddonBackup(toPath(*picked));
}

// Makes the three boxes act like radio buttons that also allow none ticked: ticking one clears the
// other two.
void PackingPage::tickAddonHandling(QCheckBox* clicked)
{
    // Unticking the ticked one leaves none ticked, which acts as "Let it be".
    if (!clicked->isChecked())
        return;
    for (QCheckBox* box : {m_packing.fix1, m_packing.fix2, m_packing.fix3})
        if (box != clicked)
            box->setChecked(false);
}

void PackingPage::fix1Click()
{
    tickAddonHandling(m_packing.fix1);
}

void PackingPage::fix2Click()
{
    tickAddonHandling(m_packing.fix2);
}

void PackingPage::fix3Click()
{
    tickAddonHandling(m_packing.fix3);
}

void PackingPage::Button10Click()
{
    try {
        // The unpacking runs on as a batch after this returns; on success the window follows the
        // batch and sets its controls anew.
        m_session.unpackForMerge();
    } catch (const StepError& e) {
        showError(e);
        return;
    }
    emit batchStarted();
    emit usableChanged();
}

void PackingPage::Button8Click()
{
    packing::MergeOptions options;
    // The old-addon fix is on only when its radio button was ever clicked, since its group never
    // lets it switch off again.
    options.fixOldAddon = m_packing.oldfix->isChecked();
    if (m_packing.fix1->isChecked())
        options.handling = packing::AddonHandling::Delete;
    else if (m_packing.fix2->isChecked())
        options.handling = packing::AddonHandling::Backup;
    // Blocks in a progress dialog under m_waitPolicy while connectMapAndAddon waits on its
    // ArchiveWait.
    const auto wait = [this](packing::ArchiveWait& merge) {
        return waitWithProgressDialog(this, merge, m_waitPolicy, "Connecting map and addon...");
    };
    packing::WaitStatus end;
    try {
        end = m_session.connectMapAndAddon(options, wait);
    } catch (const StepError& e) {
        showError(e);
        return;
    }
    // Only a Done end reports "Done"; any other end shows its message.
    if (end.state != packing::WaitStatus::State::Done) {
        m_prompts.error(this, fromPath(end.message));
        return;
    }
    m_prompts.message(this, "Done");
}

}  // namespace tarvelon::app
