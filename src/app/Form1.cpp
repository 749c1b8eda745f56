#include "app/Form1.h"

#include "app/AreasPage.h"
#include "app/CheckReport.h"
#include "app/BatchEndWatch.h"
#include "app/Form2.h"
#include "app/OutputPanel.h"
#include "app/MapPage.h"
#include "app/PackingPage.h"
#include "app/Prompts.h"
#include "app/StatsPage.h"
#include "app/Usable.h"
#include "app/Widgets.h"
#include "lines/StepError.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace tarvelon::app {

namespace {

// Tabs drawn as flat buttons, 170 pixels wide with their border; the page in front
// looks pressed.
const char* const flatTabs = R"(
QTabBar::tab {
    width: 168px; height: 20px; margin: 0 0 3px 0; padding: 0;
    border: 1px solid transparent; background: transparent;
}
QTabBar::tab:hover:!selected:enabled { border-color: #ffffff #808080 #808080 #ffffff; }
QTabBar::tab:selected {
    border-color: #808080 #ffffff #ffffff #808080; background: #b4b4b4;
}
QTabBar::tab:disabled { color: #808080; }
QTabBar::tab:focus { text-decoration: underline; }
)";

// The tabs in their order: each page's object name and the tab's caption.
constexpr Caption tabCaptions[] = {
    {"t1", "(1) Map + Confiles"},
    {"t3", "(2) Areas"},
    {"t4", "(3) Pathmaps-config + Packing"},
    {"t6", "Stats"},
};

}  // namespace

std::span<const Caption> Form1::tabs()
{
    return tabCaptions;
}

Form1::Form1(project::MapProject project, Prompts& prompts, QWidget* parent)
    : Form1(std::move(project), session::RunState{}, prompts, parent)
{}

Form1::Form1(project::MapProject project, const session::RunState& reached, Prompts& prompts, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_session(std::move(project), "Tarvelon", reached), m_project(m_session.project()), m_prompts(prompts)
{
    setObjectName("Form1");
    installAccessibility();
    setWindowTitle("Tarvelon by Kestrano");

    QFont font;
    // Where the Windows font is missing, a narrow one keeps the long texts in place.
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "DejaVu Sans Condensed", "DejaVu Sans"});
    font.setPointSize(8);
    setFont(font);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    silver.setColor(QPalette::Button, QColor(192, 192, 192));
    // Greyed-out text as Windows draws it, readable on silver.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        silver.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
    silver.setColor(QPalette::Disabled, QPalette::Light, QColor(224, 224, 224));
    setPalette(silver);
    setAutoFillBackground(true);

    m_PageControl1 = new QTabWidget(this);
    m_PageControl1->setObjectName("PageControl1");
    m_PageControl1->setDocumentMode(true);
    m_PageControl1->tabBar()->setStyleSheet(flatTabs);
    m_PageControl1->tabBar()->setExpanding(false);
    m_PageControl1->tabBar()->setElideMode(Qt::ElideNone);

    m_mapPage = new MapPage(m_session, m_prompts);
    m_areas = new AreasPage(m_session, m_prompts, m_PageControl1);
    m_packingPage = new PackingPage(m_session, m_prompts);
    m_statsPage = new StatsPage;
    for (QWidget* page : std::initializer_list<QWidget*>{m_mapPage, m_areas, m_packingPage, m_statsPage})
        m_PageControl1->addTab(page, captionIn(tabCaptions, page->objectName().toStdString()).text);
    m_PageControl1->setCurrentIndex(0);

    m_output = new OutputPanel(this);
    connect(m_output->report(), &CheckReport::findingActivated, this, &Form1::openFinding);
    connect(m_output, &OutputPanel::footHeightChanged, this, &Form1::fitToFoot);

    // The pages ask the session; the window sets what is usable after each step and
    // passes on what one page's step means for the others.
    connect(m_mapPage, &MapPage::usableChanged, this, &Form1::applyUsable);
    connect(m_areas, &AreasPage::usableChanged, this, &Form1::applyUsable);
    connect(m_packingPage, &PackingPage::usableChanged, this, &Form1::applyUsable);
    connect(m_mapPage, &MapPage::batchStarted, this, &Form1::watchBatches);
    connect(m_packingPage, &PackingPage::batchStarted, this, &Form1::watchBatches);
    connect(m_mapPage, &MapPage::mapConfirmed, m_statsPage, &StatsPage::showMap);
    connect(m_mapPage, &MapPage::mapConfirmed, m_packingPage, &PackingPage::showMap);
    connect(m_mapPage, &MapPage::checkWanted, this, &Form1::showCheckReport);
    connect(m_packingPage, &PackingPage::checkWanted, this, &Form1::showCheckReport);
    connect(m_mapPage, &MapPage::statusShown, this, &Form1::showStatus);
    connect(m_packingPage, &PackingPage::statusShown, this, &Form1::showStatus);
    connect(m_areas, &AreasPage::areasFinished, this, &Form1::areasFinished);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);
    layout->addWidget(m_PageControl1);
    layout->addWidget(m_output);

    setFixedSize(760, 621);
    move(204, 121);

    // Without a terminal window a batch's output would go nowhere: the window shows it.
    platform::setBatchOutputCaptured(true);
    platform::setBatchStartedHandler([this](const std::string& batchFile, const platform::BatchProcess& batch) {
        showBatchOutput(batchFile, batch);
    });

    // What is usable at the start comes from the same rules as every later change.
    applyUsable();
}

Form1::~Form1()
{
    platform::setBatchStartedHandler({});
}

void Form1::showStatus(const QString& text)
{
    m_output->showStatus(text);
}

void Form1::showBatchOutput(const std::string& batchFile, const platform::BatchProcess& batch)
{
    m_output->addBatch(batchFile, batch);
}

void Form1::fitToFoot()
{
    const int height = 621 + m_output->footHeight();
    const int grown = height - this->height();
    if (grown == 0)
        return;
    setFixedSize(760, height);
    if (!isVisible())
        return;
    // A foot that grows below the screen's lower edge lifts the window, as far as its
    // top; shrinking, the window goes back down as far as it was lifted.
    if (grown < 0) {
        const int down = std::min(m_liftedBy, -grown);
        m_liftedBy -= down;
        move(x(), y() + down);
    } else if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        const int up = std::min(frameGeometry().bottom() - room.bottom(), frameGeometry().top() - room.top());
        if (up > 0) {
            m_liftedBy += up;
            move(x(), y() - up);
        }
    }
}

void Form1::setSplash(Form2* splash)
{
    m_splash = splash;
    connect(splash, &Form2::Image1Clicked, splash, &QWidget::hide);
}

void Form1::applyUsable()
{
    app::applyUsable(usableRules(),
                     {m_session.state(), m_session.editor(), m_areas->movesByLinks(), m_areas->selectedArea()}, this,
                     m_PageControl1);
}

void Form1::setWaitPolicy(const packing::WaitPolicy& policy)
{
    m_packingPage->setWaitPolicy(policy);
}

void Form1::areasFinished()
{
    m_PageControl1->setCurrentWidget(m_packingPage);
    applyUsable();
    showCheckReport();
}

void Form1::showError(const std::exception& failure)
{
    m_prompts.error(this, fromPath(failure.what()));
}

void Form1::watchBatches()
{
    // Each end lets the session let go of the program folder once both have ended.
    const auto ended = [this] { m_session.batchEnded(); };
    m_unpackEnd = std::make_unique<BatchEndWatch>(m_session.unpackBatch(), ended);
    m_mergeUnpackEnd = std::make_unique<BatchEndWatch>(m_session.mergeUnpackBatch(), ended);
}

void Form1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Start-up runs once, when the program shows the window; the window system
    // showing it again (after minimising) is no new start.
    if (!event->spontaneous() && !m_formShown) {
        m_formShown = true;
        FormShow();
    }
}

void Form1::FormShow()
{
    try {
        if (const auto folder = m_session.restoreGameFolder())
            m_packingPage->showGameFolder(*folder);
    } catch (const StepError& e) {
        // Without the game folder the rest of start-up is left out: no splash.
        showError(e);
        return;
    }
    m_areas->FormShow();
    if (m_splash)
        m_splash->show();
}

void Form1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}

}  // namespace tarvelon::app
