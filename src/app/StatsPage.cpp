// Tab page "Stats": what the map inspection found, for display only.
#include "app/StatsPage.h"

#include "app/Widgets.h"
#include "platform/HostPath.h"

#include <QGridLayout>
#include <QLabel>

namespace tarvelon::app {

namespace {

// Each row's caption, then the label for its value, which shows "-" until a map is
// confirmed.
constexpr Caption statsCaptions[] = {
    {"Label26", "Pfad:"}, {"Label27", "Worldsize:"}, {"Label28", "Basepath:"}, {"Label29", "RFA ?:"},
    {"Label30", "-"},     {"Label31", "-"},          {"Label32", "-"},         {"Label33", "-"},
};
// The table holds the rows' captions first, then their values, so row r's value sits at rows + r:
// row 2, "Basepath:" (Label28), pairs with Label32.
constexpr int rows = 4;

}  // namespace

std::span<const Caption> StatsPage::captions()
{
    return statsCaptions;
}

// The gating rules find this page by the name "t6" and keep its tab disabled.
StatsPage::StatsPage() : TabPage("t6")
{
    QWidget* page = this;
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(12);
    // Pointers to the struct's fields, so that the loop can fill m_stats row by row.
    QLabel** valueLabels[rows] = {&m_stats.Label30, &m_stats.Label31, &m_stats.Label32, &m_stats.Label33};
    for (int row = 0; row < rows; ++row) {
        grid->addWidget(makeLabel(page, statsCaptions[row]), row, 0);
        QLabel* value = makeLabel(page, statsCaptions[rows + row]);
        setTextColor(value, QColor(128, 0, 0));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, row, 1);
        *valueLabels[row] = value;
    }
    // Column 1 takes the spare width, and the empty row below the last one takes the spare height,
    // which keeps the rows at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(rows, 1);
}

void StatsPage::showMap(const intake::MapStats& stats)
{
    // Each value goes to the label of its row: the folder goes to "Pfad:", and the archive text
    // goes to "RFA ?:".
    m_stats.Label30->setText(fromPath(platform::shownPath(stats.levelFolder)));
    m_stats.Label31->setText(fromPath(stats.worldSizeText));
    m_stats.Label33->setText(fromPath(stats.archiveText));
    m_stats.Label32->setText(fromPath(stats.basePath));
}

}  // namespace tarvelon::app
