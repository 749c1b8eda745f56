// Tab page "(2) Areas", the level's own content: its control points and spawns drawn
// over the map picture, areas proposed from the control points, and recorded areas
// picked, changed, moved, resized and deleted before the neighbour walk.
#include "app/AreasPage.h"

#include "app/AreaPropertiesPanel.h"
#include "app/MapLayers.h"
#include "app/PictureFrame.h"
#include "app/Prompts.h"
#include "lines/StepError.h"
#include "picture/Overlays.h"
#include "platform/Files.h"
#include "platform/HostPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvelon::app {

namespace {

// -1 for none.
int sideNumber(areas::Side side)
{
    // A side for which sideChoice returns null gives -1.
    const areas::SideChoice* choice = areas::sideChoice(side);
    return choice ? choice->number : -1;
}

QRect rectOf(const std::pair<areas::Pixel, areas::Pixel>& corners)
{
    // Both corners are inclusive pixels: corners (0,0) and (9,4) give a 10×5 rect.
    return QRect(QPoint(corners.first.x, corners.first.y), QPoint(corners.second.x, corners.second.y));
}

QImage toQImage(const picture::Image& image)
{
    // The buffer holds four bytes per pixel with no padding, hence width * 4 bytes per line.
    // copy() gives the QImage pixels of its own, because the wrapping constructor only points at
    // image.rgba.
    return QImage(image.rgba.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888).copy();
}

QString swatch(std::uint32_t colour)
{
    // A filled square in the colour of the value's top three bytes, with the low byte dropped:
    // 0xFF000080 gives color:#ff0000.
    return QString("<span style=\"color:#%1\">&#9632;</span>").arg(colour >> 8, 6, 16, QChar('0'));
}

// Items of BlockedLayer: what they show is their data, "pathmap:Tank0" or "preview:Tank0".
constexpr char pathmapPrefix[] = "pathmap:";
// The map name is whatever follows the first colon.
constexpr char previewPrefix[] = "preview:";

}  // namespace

void AreasPage::buildLevelBox()
{
    // The proposal button runs across the top, the four layer switches fill two rows, and the
    // blocked-layer choice and its legend sit below.
    QGroupBox* box = makeGroupBox(this, captionIn(captions(), "GroupBoxLevel"));
    m_ProposeAreas = makeButton(box, captionIn(captions(), "ProposeAreas"));
    m_ProposeAreas->setToolTip("One area around each control point of the level, with its neighbours");
    m_showControlPoints = makeCheckBox(box, "ShowControlPoints", "Control points");
    m_showSoldierSpawns = makeCheckBox(box, "ShowSoldierSpawns", "Soldier spawns");
    m_showVehicleSpawns = makeCheckBox(box, "ShowVehicleSpawns", "Vehicle spawns");
    m_showAreas = makeCheckBox(box, "ShowAreas", "Areas");
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(6, 2, 6, 3);
    layout->setSpacing(1);
    layout->addWidget(m_ProposeAreas, 0, 0, 1, 2);
    layout->addWidget(m_showControlPoints, 1, 0);
    layout->addWidget(m_showAreas, 1, 1);
    layout->addWidget(m_showSoldierSpawns, 2, 0);
    layout->addWidget(m_showVehicleSpawns, 2, 1);
    m_blockedLayer = new QComboBox(box);
    m_blockedLayer->setObjectName("BlockedLayer");
    m_blockedLayer->setAccessibleName("Blocked pixels of a search map");
    m_blockedLayer->setToolTip("Where the bots of a search map cannot go: the pathmap the game computed, or a "
                               "preview from the terrain before it has");
    m_blockedLegend = makeLabel(box, "BlockedLegend", "");
    m_blockedLegend->setTextFormat(Qt::RichText);
    layout->addWidget(m_blockedLayer, 3, 0, 1, 2);
    layout->addWidget(m_blockedLegend, 4, 0, 1, 2);
    // Each change of choice redraws the overlay; listBlockedLayers blocks this signal while it
    // rebuilds the items.
    connect(m_blockedLayer, &QComboBox::currentIndexChanged, this, &AreasPage::showBlockedLayer);

    // Which picture the frame shows, along its foot; the marks and drags pass through.
    m_pictureCaption = makeLabel(this, "PictureCaption", "");
    // A 16-pixel strip along the foot of the 512-pixel frame.
    m_pictureCaption->setGeometry(0, 512 - 16, 512, 16);
    m_pictureCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pictureCaption->setStyleSheet("QLabel { background: rgba(0, 0, 0, 150); color: white; padding-left: 4px; }");
    // All four layers start switched on. Any toggle sends all four states together, in the order
    // control points, soldier spawns, vehicle spawns, areas.
    for (QCheckBox* layer : {m_showControlPoints, m_showSoldierSpawns, m_showVehicleSpawns, m_showAreas}) {
        layer->setChecked(true);
        connect(layer, &QCheckBox::toggled, this, [this] {
            m_layers->setSwitches({m_showControlPoints->isChecked(), m_showSoldierSpawns->isChecked(),
                                   m_showVehicleSpawns->isChecked(), m_showAreas->isChecked()});
        });
    }
    connect(m_ProposeAreas, &QPushButton::clicked, this, &AreasPage::ProposeAreasClick);
    // A click on an area in the map only sets the list's row, so both ways of picking reach
    // selectArea through this one connection.
    connect(m_ListBox1z, &QListWidget::currentRowChanged, this, &AreasPage::selectArea);
    connect(m_layers, &MapLayers::areaPicked, this, [this](int index) { m_ListBox1z->setCurrentRow(index); });
    connect(m_layers, &MapLayers::areaReshaped, this, &AreasPage::reshapeArea);
}

void AreasPage::buildAreaEditPanel()
{
    m_areaEdit = new AreaPropertiesPanel(AreaPropertiesPanel::Use::Edit, this);
    QGroupBox* panel = m_areaEdit;
    // Its items are the names of the other areas, ticked where the selected area lists them as
    // neighbours.
    m_areaEditNeighbours = new QListWidget(panel);
    m_areaEditNeighbours->setObjectName("AreaEditNeighbours");
    m_areaEditNeighbours->setAccessibleName("Neighbours of the selected area");
    QPushButton* apply = makeButton(panel, "AreaEditApply", "Apply changes");
    QPushButton* remove = makeButton(panel, "AreaEditDelete", "Delete area");
    QPushButton* close = makeButton(panel, "AreaEditClose", "Close");

    QVBoxLayout* layout = m_areaEdit->column();
    layout->addWidget(makeLabel(panel, "AreaEditNeighboursLabel", "Neighbours (ticked in the walk)"));
    // The neighbour list takes the panel's spare height.
    layout->addWidget(m_areaEditNeighbours, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(apply);
    buttons->addWidget(remove);
    layout->addLayout(buttons);
    layout->addWidget(close);

    connect(apply, &QPushButton::clicked, this, &AreasPage::ApplyAreaEditClick);
    connect(remove, &QPushButton::clicked, this, &AreasPage::DeleteAreaClick);
    // Clearing the row leads to selectArea(-1), which ends editing.
    connect(close, &QPushButton::clicked, this, [this] { m_ListBox1z->setCurrentRow(-1); });
}

void AreasPage::readLevel()
{
    // The level is read once the generation has made its addon; a run that goes on from
    // the pathmap state file knows no level folder.
    const std::string level = m_session.levelFolder();
    // The blocked layers are always listed again, so pathmaps that appeared since the last read
    // show up even when the level is not read again.
    if (m_session.addonFolder().empty() || level.empty() || m_levelRead == level) {
        listBlockedLayers();
        return;
    }
    // Set before the read, so a level that fails is read again only when the folder changes, not
    // at every show.
    m_levelRead = level;
    try {
        m_level = areas::readLevelContent(level);
    } catch (const StepError& e) {
        // A failed read leaves empty content that holds only the error text, so no points of an
        // earlier level stay on the map.
        m_level = {};
        m_level.message = e.what();
        m_prompts.error(this, fromPath(e.what()));
    }
    showLevelPicture();
    listBlockedLayers();
}

picture::LevelSource AreasPage::levelSource() const
{
    picture::LevelSource source;
    try {
        const std::string addon = m_session.addonFolder();
        const std::string level = m_session.levelFolder();
        // The addon is skipped when it is missing or is the level folder itself, so no folder is
        // added twice.
        if (!addon.empty() && addon != level && platform::folderExists(addon))
            source = picture::LevelSource::fromFolder(platform::hostPath(addon));
        // If the addon's listing throws, the level is not added either; if the level's listing
        // throws, the addon alone remains.
        source.addBelow(picture::LevelSource::fromFolder(platform::hostPath(level)));
    } catch (const StepError&) {
        // A folder that cannot be listed shows nothing of its own; its scripts' errors
        // are reported by readLevelContent.
    }
    return source;
}

void AreasPage::showLevelPicture()
{
    // A picture loaded by the user stays, whatever the level offers.
    if (m_userPicture)
        return;
    const picture::LevelPicture shown = picture::levelPicture(levelSource(), m_project.worldSize);
    // An empty level picture leaves the frame without a picture, and showLayers then draws the
    // grid.
    m_e->setPicture(shown.image.empty() ? QImage() : toQImage(shown.image));
    QString caption = fromPath(picture::caption(shown));
    QStringList passedOver;
    for (const std::string& why : shown.passedOver)
        passedOver << fromPath(why);
    // The tooltip gives one line per passed-over picture. With two of them, the caption ends in "
    // (see tooltip: 2 passed over)".
    m_pictureCaption->setToolTip(passedOver.join("\n"));
    if (!shown.passedOver.empty())
        caption += "  (see tooltip: " + QString::number(shown.passedOver.size()) + " passed over)";
    m_pictureCaption->setText(caption);
}

void AreasPage::listBlockedLayers()
{
    const picture::AvailableLayers layers = picture::availableLayers(levelSource());
    QStringList wanted;
    // Pathmaps come first, then previews, each as its prefix followed by the map's name.
    for (const std::string& map : layers.pathmaps)
        wanted << QString(pathmapPrefix) + fromPath(map);
    for (const std::string& map : layers.previews)
        wanted << QString(previewPrefix) + fromPath(map);
    QStringList listed;
    // Item 0 is always the placeholder with empty data, so only the items after it are compared.
    for (int i = 1; i < m_blockedLayer->count(); ++i)
        listed << m_blockedLayer->itemData(i).toString();
    // An unchanged list is left as it is, together with the user's choice. The count check makes
    // the first call build the placeholder even when the level offers nothing.
    if (listed == wanted && m_blockedLayer->count() > 0)
        return;
    const QString chosen = m_blockedLayer->currentData().toString();
    // Blocked while rebuilding, so clear() and addItem do not run showBlockedLayer for each item;
    // it is called once at the end.
    const QSignalBlocker quiet(m_blockedLayer);
    m_blockedLayer->clear();
    m_blockedLayer->addItem(wanted.isEmpty() ? "The level has no pathmaps, nor a heightmap for previews"
                                             : "No blocked pixels shown",
                            QString());
    for (const QString& layer : wanted) {
        const QString map = layer.mid(layer.indexOf(':') + 1);
        // "preview:North" is listed as "Preview North (terrain only)".
        m_blockedLayer->addItem(layer.startsWith(pathmapPrefix) ? "Pathmap " + map : "Preview " + map + " (terrain only)",
                                layer);
    }
    m_blockedLayer->setEnabled(!wanted.isEmpty());
    // The earlier choice is found again by its data. When it is gone, findData gives -1 and the
    // placeholder is chosen.
    m_blockedLayer->setCurrentIndex(std::max(0, m_blockedLayer->findData(chosen)));
    showBlockedLayer();
}

void AreasPage::showBlockedLayer()
{
    // The placeholder's empty data means no overlay: m_blocked stays null and the legend empty.
    const QString layer = m_blockedLayer->currentData().toString();
    m_blocked = QImage();
    m_blockedLegend->clear();
    if (!layer.isEmpty()) {
        const bool preview = layer.startsWith(previewPrefix);
        const std::string map = toPath(layer.mid(layer.indexOf(':') + 1));
        try {
            const picture::Image blocked = preview ? picture::previewOverlay(levelSource(), map, m_project.worldSize)
                                                   : picture::pathmapOverlay(levelSource(), map, m_project.worldSize);
            m_blocked = toQImage(blocked);
            m_blockedLegend->setText(swatch(preview ? picture::previewColour : picture::pathmapColour) + " blocked for "
                                     + fromPath(map) + (preview ? " (terrain preview)" : " (pathmap)"));
            m_blockedLegend->setToolTip(preview ? "Guessed from the heightmap alone: steep slopes, water, the "
                                                  "map's margin and what its spawn points cannot reach. Buildings, "
                                                  "trees and other objects are not in it."
                                                : "The pathmap the game computed for this search map.");
        } catch (const StepError& e) {
            // On failure the choice goes back to the placeholder without re-entering this method,
            // and the overlay stays cleared.
            m_prompts.error(this, fromPath(e.what()));
            const QSignalBlocker quiet(m_blockedLayer);
            m_blockedLayer->setCurrentIndex(0);
        }
    }
    showLayers();
}

void AreasPage::showLayers()
{
    const areas::WorldMapping mapping{m_project.worldSize, m_project.mapScale};
    MapLayersContent c;
    // Without a picture, the layers draw a grid instead.
    c.grid = m_e->picture().isNull();
    c.blocked = m_blocked;
    c.worldSize = m_project.worldSize;
    c.mapScale = m_project.mapScale;
    // Positions become pixels only with a positive map scale. Without one, only the grid, the
    // overlay and the selection are passed on.
    if (m_project.mapScale > 0) {
        const auto pixel = [&](const areas::Position& p) { return QPointF(mapping.pixelX(p.x), mapping.pixelY(p.y)); };
        for (const areas::ControlPoint& p : m_level.controlPoints)
            c.controlPoints.push_back({pixel({p.x, p.y}), fromPath(p.name), p.team});
        for (const areas::Position& p : m_level.soldierSpawns)
            c.soldierSpawns.push_back(pixel(p));
        for (const areas::Position& p : m_level.vehicleSpawns)
            c.vehicleSpawns.push_back(pixel(p));
        for (const areas::RecordedArea& a : m_editor.recorded().areas())
            c.areas.push_back({rectOf(areas::pixelsOf(a.area, m_project)), fromPath(a.properties.name),
                               sideNumber(a.properties.side)});
    }
    c.selected = m_selected;
    // The content is rebuilt whole on every call and handed over by move.
    m_layers->setContent(std::move(c));
    showAreaEdit();
}

void AreasPage::showAreaEdit()
{
    // Shown or hidden by the window's rules; filled anew each time it comes back.
    const auto& recorded = m_editor.recorded().areas();
    // Editing needs a selection inside the recorded list and the editor's permission. Setting the
    // "area" property to -1 makes the next call fill the panel anew.
    const bool editing = m_selected >= 0 && std::size_t(m_selected) < recorded.size() && m_editor.canEditAreas();
    if (!editing) {
        m_areaEdit->setProperty("area", -1);
        return;
    }
    const areas::RecordedArea& area = recorded[std::size_t(m_selected)];
    // Beside the area, not over it.
    const QRect shown = rectOf(areas::pixelsOf(area.area, m_project));
    // Placed on the half of the picture away from the area. A centre at x 100 with a 220-pixel
    // panel puts it at x 288; a centre at x 300 puts it at x 4.
    m_areaEdit->move(shown.center().x() < 256 ? 512 - m_areaEdit->width() - 4 : 4, 4);
    // The panel is filled only when it was last filled for another area, so edits and ticks not
    // yet applied survive the many calls through showLayers.
    if (m_areaEdit->property("area").toInt() != m_selected) {
        m_areaEdit->setProperties(area.properties, area.priority);
        m_areaEditNeighbours->clear();
        std::vector<std::string> names;
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const std::string& name = recorded[i].properties.name;
            // The area itself is left out, and a name shared by several areas is offered once.
            if (int(i) == m_selected || std::find(names.begin(), names.end(), name) != names.end())
                continue;
            names.push_back(name);
            auto* item = new QListWidgetItem(fromPath(name), m_areaEditNeighbours);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            const bool ticked
                = std::find(area.neighbours.begin(), area.neighbours.end(), name) != area.neighbours.end();
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
        m_areaEdit->setProperty("area", m_selected);
    }
    // Raised on every call, so it lies over the map layers and the other panels.
    m_areaEdit->raise();
}

void AreasPage::ProposeAreasClick()
{
    // Read first, so the proposal uses the current level's control points.
    readLevel();
    session::RecordedProposal proposed;
    try {
        proposed = m_session.recordProposedAreas(m_level);
    } catch (const StepError& e) {
        m_prompts.error(this, fromPath(e.what()));
        showEditor();
        return;
    }
    // An empty proposal records nothing; its message says why, and the page is left as it was.
    if (proposed.proposal.areas.empty()) {
        m_prompts.message(this, fromPath(proposed.proposal.message));
        return;
    }
    showEditor();
}

void AreasPage::selectArea(int index)
{
    m_selected = index;
    // Resetting the marker makes showAreaEdit fill the panel from the newly picked area, which
    // drops edits not yet applied.
    m_areaEdit->setProperty("area", -1);
    // The window's rules show or hide the edit panel according to the selection.
    emit usableChanged();
    showLayers();
}

void AreasPage::ApplyAreaEditClick()
{
    if (m_selected < 0)
        return;
    const auto index = std::size_t(m_selected);
    std::vector<std::string> neighbours;
    // The neighbours are the texts of the ticked items, which showAreaEdit took from the recorded
    // names.
    for (int i = 0; i < m_areaEditNeighbours->count(); ++i)
        if (m_areaEditNeighbours->item(i)->checkState() == Qt::Checked)
            neighbours.push_back(toPath(m_areaEditNeighbours->item(i)->text()));
    try {
        // The panel's values are read over the area's current properties.
        m_session.changeArea(index, m_areaEdit->properties(m_editor.recorded().areas()[index].properties),
                             std::move(neighbours));
    } catch (const StepError& e) {
        m_prompts.error(this, fromPath(e.what()));
    }
    // The panel is refilled afterwards from what the session kept, whether or not the change went
    // through.
    m_areaEdit->setProperty("area", -1);
    showEditor();
}

void AreasPage::DeleteAreaClick()
{
    if (m_selected < 0)
        return;
    try {
        m_session.removeArea(std::size_t(m_selected));
    } catch (const StepError& e) {
        m_prompts.error(this, fromPath(e.what()));
    }
    // Cleared before showEditor, so showAreaEdit does not use the old index on the shorter list.
    m_selected = -1;
    showEditor();
    // The list's row may still point at the deleted place. Clearing it brings the list in line
    // with m_selected, and a changed row reaches selectArea(-1), which tells the window.
    m_ListBox1z->setCurrentRow(-1);
}

void AreasPage::reshapeArea(int index, const QRect& pixels)
{
    // Indexes from MapLayers that lie outside the recorded list are ignored.
    if (index < 0 || std::size_t(index) >= m_editor.recorded().areas().size())
        return;
    try {
        // right() and bottom() are the last pixels inside the rect: a 30×40 rect at (10,20) gives
        // the corners (10,20) and (39,59).
        m_session.reshapeArea(std::size_t(index), {pixels.left(), pixels.top()}, {pixels.right(), pixels.bottom()});
    } catch (const StepError& e) {
        m_prompts.error(this, fromPath(e.what()));
    }
    showEditor();
}

}  // namespace tarvelon::app
