/*
 * The main window's foot: a tab widget with the check report and a batch page, where a combo box
 * picks one BatchConsole out of a stacked widget, sits above a status strip holding a label and
 * two checkable toggle buttons. The flag m_inUse starts false, so the foot takes no room until
 * reportMade, addBatch, showStatus or showPage sets it. Every change ends in refresh, which sets
 * the buttons' check states from the shown page and resizes the foot only when its height really
 * changed. The single-shot status timer returns the status line to the report's summary after a
 * confirmation.
 */
#include "app/OutputPanel.h"

#include "app/BatchConsole.h"
#include "app/CheckReport.h"
#include "app/Widgets.h"

#include <QAccessible>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvelon::app {

namespace {

// Fixed heights that footHeight adds up, so the window can reserve exactly the foot's room.
constexpr int stripHeight = 24;
constexpr int pagesHeight = 230;
constexpr int gap = 4;
// Ended batches beyond these go, the oldest first.
constexpr int keptBatches = 8;

// The buttons are checkable so refresh can mark which page is open; they start disabled and are
// enabled only once a report or a batch exists to show.
QToolButton* makeToolButton(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setEnabled(false);
    return button;
}

}  // namespace

OutputPanel::OutputPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("OutputPanel");

    // The pages start hidden (see the hide call below); only showPage opens them.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("OutputPages");
    m_pages->setDocumentMode(true);
    m_pages->setFixedHeight(pagesHeight);
    m_report = new CheckReport(m_pages);
    m_pages->addTab(m_report, "Check report");

    m_batchPage = new QWidget(m_pages);
    m_batchPage->setObjectName("BatchOutput");
    m_batchChoice = new QComboBox(m_batchPage);
    m_batchChoice->setObjectName("batchChoice");
    m_batchChoice->setAccessibleName("Batch");
    m_batches = new QStackedWidget(m_batchPage);
    m_batches->setObjectName("batches");
    // The combo's item index is the stack's widget index: addBatch appends to both at the end and
    // removeBatch removes the same index from both, which keeps this connection pointing at the
    // right console.
    connect(m_batchChoice, &QComboBox::currentIndexChanged, m_batches, &QStackedWidget::setCurrentIndex);
    auto* choice = new QHBoxLayout;
    choice->addWidget(makeLabel(m_batchPage, "batchChoiceLabel", "Batch:"));
    choice->addWidget(m_batchChoice, 1);
    auto* batchLayout = new QVBoxLayout(m_batchPage);
    batchLayout->setContentsMargins(4, 4, 4, 4);
    batchLayout->addLayout(choice);
    batchLayout->addWidget(m_batches, 1);
    m_pages->addTab(m_batchPage, "Batch output");

    auto* hide = new QToolButton(m_pages);
    hide->setObjectName("HideOutput");
    hide->setText("Hide");
    hide->setToolTip("Hides the report and the batch output; the buttons in the status line show them again");
    hide->setAutoRaise(true);
    connect(hide, &QToolButton::clicked, this, &OutputPanel::hidePages);
    m_pages->setCornerWidget(hide, Qt::TopRightCorner);
    // The user can switch tabs directly, so the toggle buttons' check states are recomputed on
    // every tab change.
    connect(m_pages, &QTabWidget::currentChanged, this, &OutputPanel::refresh);
    m_pages->hide();

    m_strip = new QWidget(this);
    m_strip->setObjectName("StatusStrip");
    m_strip->setFixedHeight(stripHeight);
    m_statusLine = makeLabel(m_strip, "StatusLine", QString());
    m_statusLine->setAccessibleName("Status");
    m_statusLine->setContentsMargins(6, 0, 6, 0);
    m_statusLine->setFrameShape(QFrame::Panel);
    m_statusLine->setFrameShadow(QFrame::Sunken);
    m_showReport = makeToolButton(m_strip, "ShowCheckReport", "Check report", "Shows or hides the bot check's report");
    m_showBatches
        = makeToolButton(m_strip, "ShowBatchOutput", "Batch output", "Shows or hides what the batches have printed");
    connect(m_showReport, &QToolButton::clicked, this, [this] { togglePage(Page::CheckReport); });
    connect(m_showBatches, &QToolButton::clicked, this, [this] { togglePage(Page::BatchOutput); });
    auto* stripLayout = new QHBoxLayout(m_strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(2);
    stripLayout->addWidget(m_statusLine, 1);
    stripLayout->addWidget(m_showReport);
    stripLayout->addWidget(m_showBatches);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, gap, 0, 0);
    layout->setSpacing(gap);
    layout->addWidget(m_pages);
    layout->addWidget(m_strip);

    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    // After 5000 ms the timeout puts the report's summary back; the timer restarts on each
    // showStatus, so the newest confirmation gets the full time.
    m_statusTimer->setInterval(5000);
    connect(m_statusTimer, &QTimer::timeout, this, [this] { setStatusText(m_report->summary()); });

    // m_shownHeight starts at -1, so this first refresh always differs from the height 0, fixes
    // the panel's height at 0, hides it and emits footHeightChanged once.
    refresh();
}

int OutputPanel::footHeight() const
{
    if (!m_inUse)
        return 0;
    // Worked example: in use with the pages hidden gives 4 + 24 = 28; with the pages shown it
    // gives 4 + 24 + 230 + 4 = 262.
    return gap + stripHeight + (pagesShown() ? pagesHeight + gap : 0);
}

bool OutputPanel::pagesShown() const
{
    // isHidden rather than isVisible: the panel itself is hidden while its height is 0, which
    // would make isVisible false even for pages that are meant to be open.
    return !m_pages->isHidden();
}

void OutputPanel::reportMade()
{
    m_inUse = true;
    m_showReport->setEnabled(true);
    // A confirmation still shown keeps its few seconds.
    if (!m_statusTimer->isActive())
        setStatusText(m_report->summary());
    // Only the report button is enabled here; the pages stay open or closed as they were.
    refresh();
}

BatchConsole* OutputPanel::addBatch(const std::string& batchFile, const platform::BatchProcess& batch)
{
    auto* console = new BatchConsole(batchFile, batch, m_batches);
    m_batches->addWidget(console);
    // An empty item is added first so updateBatchChoice finds the console's index and writes its
    // title with its state.
    m_batchChoice->addItem(QString());
    updateBatchChoice(console);
    m_batchChoice->setCurrentIndex(m_batchChoice->count() - 1);
    // Kept by value in the lambda so the end handler can tell whether the status line still shows
    // this batch's start.
    const QString running = "\"" + console->windowTitle() + "\" is running; \"Batch output\" shows what it prints.";
    connect(console, &BatchConsole::batchEnded, this, [this, console, running](bool failed) {
        updateBatchChoice(console);
        // Its start, still in the status line, would mislead.
        if (m_statusLine->text() == running)
            showStatus("\"" + console->windowTitle() + "\" has ended" + (failed ? " with errors." : "."));
        // A failed batch brings its output to the front; one that ends cleanly stays in the
        // background.
        if (failed)
            showBatch(console);
    });
    connect(console, &BatchConsole::closeRequested, this, [this, console] { removeBatch(console); });
    // Removes ended batches, the oldest first, while more than 8 remain; running ones are skipped
    // and the newest one is never touched. Removal shifts the following widgets down, so i
    // advances only past a kept batch. Example: 9 consoles, the first one ended, gives one removal
    // and leaves 8.
    for (int i = 0; m_batches->count() > keptBatches && i < m_batches->count() - 1;) {
        auto* old = static_cast<BatchConsole*>(m_batches->widget(i));
        if (old->ended())
            removeBatch(old);
        else
            ++i;
    }
    m_inUse = true;
    m_showBatches->setEnabled(true);
    // A console that reports it has already ended gets no running message; if it failed, its
    // output is shown at once.
    if (!console->ended())
        showStatus(running);
    else if (console->failed())
        showBatch(console);
    return console;
}

void OutputPanel::updateBatchChoice(BatchConsole* console)
{
    const int index = m_batches->indexOf(console);
    // A console already removed from the stack has no item to update.
    if (index < 0)
        return;
    const char* state = !console->ended() ? "running" : console->failed() ? "failed" : "ended";
    m_batchChoice->setItemText(index, console->windowTitle() + " (" + state + ")");
}

void OutputPanel::showBatch(BatchConsole* console)
{
    const int index = m_batches->indexOf(console);
    if (index >= 0)
        m_batchChoice->setCurrentIndex(index);
    showPage(Page::BatchOutput);
}

void OutputPanel::removeBatch(BatchConsole* console)
{
    const int index = m_batches->indexOf(console);
    if (index < 0)
        return;
    m_batches->removeWidget(console);
    // The combo item shares the widget's index; removing it may change the current index, which
    // through the connection also switches the stack.
    m_batchChoice->removeItem(index);
    // It may be the sender of the click that removes it.
    console->deleteLater();
}

void OutputPanel::showStatus(const QString& text)
{
    // Any confirmation makes the foot take room, even before a report or a batch exists.
    m_inUse = true;
    setStatusText(text);
    m_statusTimer->start();
    refresh();
}

void OutputPanel::setStatusText(const QString& text)
{
    m_statusLine->setText(text);
    QAccessibleEvent changed(m_statusLine, QAccessible::NameChanged);
    // Sends a NameChanged accessibility event so assistive tools notice the new status text.
    QAccessible::updateAccessibility(&changed);
}

void OutputPanel::showPage(Page page)
{
    m_inUse = true;
    m_pages->setCurrentWidget(page == Page::CheckReport ? static_cast<QWidget*>(m_report) : m_batchPage);
    m_pages->show();
    refresh();
}

// m_inUse stays set, so the status strip remains and only the pages close.
void OutputPanel::hidePages()
{
    m_pages->hide();
    refresh();
}

void OutputPanel::togglePage(Page page)
{
    QWidget* const wanted = page == Page::CheckReport ? static_cast<QWidget*>(m_report) : m_batchPage;
    // Pressing the button of the page that is already open closes the pages; otherwise it opens
    // that page or switches to it.
    if (pagesShown() && m_pages->currentWidget() == wanted)
        hidePages();
    else
        showPage(page);
}

void OutputPanel::refresh()
{
    const bool shown = pagesShown();
    m_showReport->setChecked(shown && m_pages->currentWidget() == m_report);
    m_showBatches->setChecked(shown && m_pages->currentWidget() == m_batchPage);
    const int height = footHeight();
    // An unchanged height skips the resize and the signal, so listeners only react to a real
    // change of room.
    if (height == m_shownHeight)
        return;
    m_shownHeight = height;
    setFixedHeight(height);
    setVisible(height > 0);
    emit footHeightChanged();
}

}  // namespace tarvelon::app
