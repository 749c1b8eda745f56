// Tab page "(1) Map + Confiles": choosing and confirming the map, generating the
// addon's scripts and the editor for them.
#include "app/MapPage.h"

#include "app/Prompts.h"
#include "app/Widgets.h"
#include "intake/InspectMap.h"
#include "lines/LineList.h"
#include "lines/StepError.h"
#include "platform/BatchFile.h"
#include "platform/HostPath.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace tarvelon::app {

namespace {

// The page's fixed texts, from top left to bottom right; the page builds from them.
constexpr Caption mapCaptions[] = {
    {"GroupBox7", "Deine Map"},
    {"pack", "RFA - Archive "},
    {"unpack", "unpacked Map"},
    {"Edit3", "Path"},
    {"Button1", "OK"},
    {"GroupBox8", "CON Files"},
    {"Label25",
     "Now, Tarvelon is going to create the CON-files you need for bots. Afterwards you can edit them below, save with "
     "a click on Safe changings  :)"},
    {"Button2", "Start"},
    {"GroupBox11", ""},
    {"Label35", "I'm also using"},
    {"shipp", "Ships"},
    {"landp", "Landingcrafts"},
    {"Label36", "on my map"},
    {"GroupBox9", "CONS"},
    {"Label34",
     "Useful advice: You don't need to change something, the bots will do their job anyway ! It's just a help for "
     "professionals"},
    {"Button3", "Safe changings on the right side"},
};

// Looks the name up in this page's caption table through captionIn.
const Caption& caption(std::string_view name)
{
    return captionIn(mapCaptions, name);
}

// Lists and the editor: grey with white text.
void makeDark(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(128, 128, 128));
    palette.setColor(QPalette::Text, Qt::white);
    // Disabled lists and editors get a lighter grey with light text, so their content stays
    // readable before the gating enables them.
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(160, 160, 160));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(224, 224, 224));
    widget->setPalette(palette);
}

}  // namespace

// Exposes the whole caption table, in the page's top-left to bottom-right order.
std::span<const Caption> MapPage::captions()
{
    return mapCaptions;
}

// Builds a 2 x 2 grid: the map source at the top left, generation at the top right, the script
// list at the bottom left and the editor at the bottom right. Column 1 and row 1 stretch, so the
// editor takes any extra room. The widgets are kept in m_map, where the click handlers read the
// radio buttons and check boxes when they run.
MapPage::MapPage(session::Session& session, Prompts& prompts) : TabPage("t1"), m_session(session), m_prompts(prompts)
{
    QWidget* page = this;
    MapTab& t = m_map;

    // Map source.
    t.GroupBox7 = makeGroupBox(page, caption("GroupBox7"));
    t.Image12 = new PictureButton("Image12", ":/pictures/choose-map.png", "Choose the map", t.GroupBox7);
    t.pack = makeRadioButton(t.GroupBox7, caption("pack"));
    t.unpack = makeRadioButton(t.GroupBox7, caption("unpack"));
    // Archive is the default source kind, and Image12Click and Button1Click read this button when
    // they run.
    t.pack->setChecked(true);
    t.Edit3 = makeEdit(t.GroupBox7, caption("Edit3"));
    t.Edit3->setAccessibleName("Map");
    t.Button1 = makeButton(t.GroupBox7, caption("Button1"));
    {
        auto* grid = new QGridLayout(t.GroupBox7);
        // The map picture spans both rows beside the two radio buttons.
        grid->addWidget(t.Image12, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
        grid->addWidget(t.pack, 0, 1);
        grid->addWidget(t.unpack, 1, 1);
        grid->addWidget(t.Edit3, 2, 0, 1, 2);
        grid->addWidget(t.Button1, 3, 0, 1, 2, Qt::AlignRight);
        grid->setColumnStretch(1, 1);
    }

    // Generation.
    t.GroupBox8 = makeGroupBox(page, caption("GroupBox8"));
    auto* label25 = makeLabel(t.GroupBox8, caption("Label25"), true);
    t.Button2 = makeButton(t.GroupBox8, caption("Button2"));
    auto* groupBox11 = makeGroupBox(t.GroupBox8, caption("GroupBox11"));
    t.shipp = makeCheckBox(groupBox11, caption("shipp"));
    t.landp = makeCheckBox(groupBox11, caption("landp"));
    {
        auto* row = new QHBoxLayout(groupBox11);
        row->setContentsMargins(6, 2, 6, 2);
        row->addWidget(makeLabel(groupBox11, caption("Label35")));
        row->addWidget(t.shipp);
        row->addWidget(t.landp);
        row->addWidget(makeLabel(groupBox11, caption("Label36")));
        row->addStretch();
        auto* box = new QVBoxLayout(t.GroupBox8);
        box->addWidget(label25);
        box->addWidget(groupBox11);
        box->addWidget(t.Button2, 0, Qt::AlignLeft);
        box->addStretch();
    }

    // Script editor: the file list and the text.
    t.GroupBox9 = makeGroupBox(page, caption("GroupBox9"));
    auto* label34 = makeLabel(t.GroupBox9, caption("Label34"), true);
    setTextColor(label34, Qt::red);
    t.ListBox1 = new QListWidget(t.GroupBox9);
    t.ListBox1->setObjectName("ListBox1");
    t.ListBox1->setAccessibleName("Scripts");
    makeDark(t.ListBox1);
    t.Button3 = makeButton(t.GroupBox9, caption("Button3"));
    {
        auto* box = new QVBoxLayout(t.GroupBox9);
        box->addWidget(label34);
        box->addWidget(t.ListBox1, 1);
        box->addWidget(t.Button3);
    }
    t.Memo6 = new QPlainTextEdit(page);
    t.Memo6->setObjectName("Memo6");
    t.Memo6->setAccessibleName("Script editor");
    t.Memo6->setLineWrapMode(QPlainTextEdit::NoWrap);
    t.Memo6->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t.Memo6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    makeDark(t.Memo6);

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->addWidget(t.GroupBox7, 0, 0);
    grid->addWidget(t.GroupBox8, 0, 1);
    grid->addWidget(t.GroupBox9, 1, 0);
    grid->addWidget(t.Memo6, 1, 1);
    grid->setColumnMinimumWidth(0, 250);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    connect(t.Image12, &QAbstractButton::clicked, this, &MapPage::Image12Click);
    connect(t.Button1, &QPushButton::clicked, this, &MapPage::Button1Click);
    connect(t.Button2, &QPushButton::clicked, this, &MapPage::Button2Click);
    // The list reacts to any selection change, not only to clicks, so keyboard selection and
    // showScriptLine also load the script.
    connect(t.ListBox1, &QListWidget::itemSelectionChanged, this, &MapPage::ListBox1Click);
    connect(t.Button3, &QPushButton::clicked, this, &MapPage::Button3Click);
}

void MapPage::showError(const std::exception& failure)
{
    m_prompts.error(this, fromPath(failure.what()));
}

// Asks for an archive or an init.con according to the radio button. A cancelled dialog still
// reaches chooseMap, with no path, and on success batchStarted and usableChanged are emitted even
// then.
void MapPage::Image12Click()
{
    // The source kind is the one selected when the step starts.
    const bool archive = m_map.pack->isChecked();
    const auto picked = archive ? m_prompts.openFile(this, "mapArchive", {"BF Refractor Archives (*.rfa)", "*.rfa"})
                                : m_prompts.openFile(this, "mapInit", {"Main Init.con (init.con)", "init.con"});
    const auto kind = archive ? intake::SourceKind::Archive : intake::SourceKind::Unpacked;
    // Kept so that, after a failure, the catch can tell whether chooseMap had already changed the
    // source.
    const std::string shownBefore = m_session.mapSource();
    try {
        m_session.chooseMap(kind, picked ? std::optional(toPath(*picked)) : std::nullopt);
        emit batchStarted();
    } catch (const StepError& e) {
        // A refused name or archive changes nothing; a batch file that cannot be
        // written leaves the new archive shown and named.
        if (m_session.mapSource() != shownBefore)
            m_map.Edit3->setText(fromPath(m_session.mapSource()));
        showError(e);
        return;
    }
    if (picked)
        m_map.Edit3->setText(archive ? *picked : fromPath(m_session.mapSource()));
    emit usableChanged();
}

void MapPage::Button1Click()
{
    // Before the unpacking has ended, "init\terrain.con" is missing or half written.
    if (m_session.unpacking()) {
        m_prompts.message(this,
                          fromPath("The map archive is still being unpacked. Press \"OK\" again once "
                                   + platform::batchOutputPlace() + " says that \"unpack.bat\" has ended."));
        return;
    }
    // The kind is read again when the map is confirmed, so switching the radio button after
    // picking changes what is confirmed.
    const auto kind = m_map.pack->isChecked() ? intake::SourceKind::Archive : intake::SourceKind::Unpacked;
    intake::MapStats stats;
    try {
        stats = m_session.confirmMap(kind);
    } catch (const StepError& e) {
        showError(e);
        return;
    }
    // The map's statistics go out before the gating update.
    emit mapConfirmed(stats);
    emit usableChanged();
}

void MapPage::Button2Click()
{
    session::GeneratedAddon addon;
    try {
        addon = m_session.generate(m_map.shipp->isChecked(), m_map.landp->isChecked());
    } catch (const StepError& e) {
        showError(e);
        return;
    }
    // The list is rebuilt in the same order as m_editorEntries, so a row number is also the entry
    // index that loadScript, saveScript and entryOf use.
    m_map.ListBox1->clear();
    for (const std::string& entry : addon.editorEntries)
        m_map.ListBox1->addItem(fromPath(entry));
    m_editorEntries = std::move(addon.editorEntries);
    emit usableChanged();
    for (const std::string& notice : addon.notices)
        m_prompts.message(this, fromPath(notice));
    // The check is asked for last, after the list is filled and the notices are given.
    emit checkWanted();
}

// The entry the user has selected, -1 for none; the list's current row alone may be
// set by focus without a selection.
int MapPage::selectedEntryIndex() const
{
    const QList<QListWidgetItem*> selected = m_map.ListBox1->selectedItems();
    // With several selected items, the first one decides.
    return selected.isEmpty() ? -1 : m_map.ListBox1->row(selected.first());
}

void MapPage::ListBox1Click()
{
    const int index = selectedEntryIndex();
    if (index < 0)
        return;
    try {
        // The editor holds 8-bit text: every byte is one character and back.
        const std::string text = m_session.loadScript(index);
        m_map.Memo6->setPlainText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    } catch (const StepError& e) {
        // On a failed load the editor keeps the text it had before.
        showError(e);
    }
}

void MapPage::Button3Click()
{
    const int index = selectedEntryIndex();
    // Without a selected entry nothing is written, since the text is saved into the file selected
    // in the list.
    if (index < 0) {
        m_prompts.message(this,
                          "Pick the script in the list first: the text on the right is saved into the file "
                          "selected there.");
        return;
    }
    try {
        // The raw text: toPlainText() would turn non-breaking spaces into blanks.
        QString raw = m_map.Memo6->document()->toRawText();
        // The raw text separates blocks with U+2029 and may hold U+2028; both become line feeds so
        // the file gets plain lines.
        raw.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
        const QByteArray text = raw.toLatin1();
        m_session.saveScript(index, std::string_view(text.constData(), std::size_t(text.size())));
    } catch (const StepError& e) {
        showError(e);
        return;
    }
    // The status line names the entry through the same index that was saved.
    emit statusShown("Saved \"" + fromPath(m_editorEntries[std::size_t(index)]) + "\".");
}

}  // namespace tarvelon::app

namespace tarvelon::app {

bool MapPage::isScript(const std::string& file) const
{
    // While the list is disabled, before any generation, no file counts as a script, so
    // Form1::openFinding hands it to the shell instead.
    return m_map.ListBox1->isEnabled() && entryOf(file) >= 0;
}

// Returns the index of the first entry that matches once slashes are made equal and letter case is
// ignored, so "Bots\AI.con" matches "bots/ai.con"; -1 when none matches.
int MapPage::entryOf(const std::string& file) const
{
    // The editor's entries name the same files in their own letter case and slashes.
    const auto same = [&](const std::string& entry) {
        std::string a = entry, b = file;
        std::replace(a.begin(), a.end(), '\\', '/');
        std::replace(b.begin(), b.end(), '\\', '/');
        return lines::equalsIgnoringCase(a, b);
    };
    const auto entry = std::find_if(m_editorEntries.begin(), m_editorEntries.end(), same);
    return entry == m_editorEntries.end() ? -1 : int(entry - m_editorEntries.begin());
}

void MapPage::showScriptLine(const std::string& file, int line)
{
    const int entry = entryOf(file);
    if (entry < 0)
        return;
    // Clearing first makes the selection change even when the row was already selected.
    // ListBox1Click then reloads the file into the editor before the line is looked up, and any
    // unsaved edits in the editor are replaced.
    m_map.ListBox1->clearSelection();
    m_map.ListBox1->setCurrentRow(entry, QItemSelectionModel::ClearAndSelect);
    const QTextBlock block = m_map.Memo6->document()->findBlockByLineNumber(std::max(line, 1) - 1);
    if (block.isValid()) {
        QTextCursor cursor(block);
        // The whole line is selected so it stands out, and centerCursor scrolls it into the middle
        // of the editor.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        m_map.Memo6->setTextCursor(cursor);
        m_map.Memo6->centerCursor();
    }
    m_map.Memo6->setFocus();
}

}  // namespace tarvelon::app
