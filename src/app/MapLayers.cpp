/*
 * Draws the marks laid over the map picture and lets the user reshape one recorded area.
 * paintMapLayers paints in a fixed order: the grid (only when no picture is loaded), the
 * blocked-pixel image, the area outlines, the soldier and vehicle spawns, then the control points,
 * so each later layer sits over the earlier ones. MapLayers keeps its own copy of the content and
 * switches, and repaints whenever either is replaced. A press on or near the selected area starts
 * a drag, recorded as the grabbed edges, the press point and the rectangle at press time. Moves
 * reshape only the widget's copy, and the release reports the new rectangle once, while each arrow
 * key reports its change at once.
 */
#include "app/MapLayers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tarvelon::app {

namespace {

constexpr int frameSide = 512;
// A press up to 3 pixels outside or inside an edge counts as grabbing that edge, so thin outlines
// can be hit.
constexpr int grabDistance = 3;  // pixels around an edge that take a resize

// Light text with a dark rim reads on any picture.
void drawLabel(QPainter& painter, QPointF at, const QString& text, const QColor& colour)
{
    // Four copies offset by one pixel in near-opaque black form the rim, and the coloured text
    // goes on top of them.
    painter.setPen(QColor(0, 0, 0, 200));
    for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        painter.drawText(at + d, text);
    painter.setPen(colour);
    painter.drawText(at, text);
}

void paintGrid(QPainter& painter, const MapLayersContent& c)
{
    painter.fillRect(QRect(0, 0, frameSide, frameSide), QColor(206, 210, 196));
    const int lines = 8;
    // 512 / 8 gives 64 pixels between grid lines, which makes seven inner lines each way.
    const int step = frameSide / lines;
    painter.setPen(QColor(150, 156, 140));
    for (int i = 1; i < lines; ++i) {
        painter.drawLine(i * step, 0, i * step, frameSide);
        painter.drawLine(0, i * step, frameSide, i * step);
    }
    painter.setPen(QColor(70, 74, 64));
    // Without a map scale there is nothing to convert pixels into world units, so only the size
    // line at the bottom is drawn.
    if (c.mapScale > 0) {
        for (int i = 1; i < lines; ++i) {
            painter.drawText(QPointF(i * step + 2, 11), QString::number(i * step * c.mapScale));
            // The vertical labels count down from the world size: with mapScale 4 and worldSize
            // 2048, the line at y 64 reads 1792 and the top edge stands for 2048.
            painter.drawText(QPointF(2, i * step - 2), QString::number(c.worldSize - i * step * c.mapScale));
        }
    }
    const QString size
        = c.worldSize > 0 ? QString("World size %1 x %1").arg(c.worldSize) : QString("World size unknown");
    painter.drawText(QRect(0, 0, frameSide - 6, frameSide - 4), Qt::AlignRight | Qt::AlignBottom,
                     size + "  (no map image loaded)");
}

void paintAreas(QPainter& painter, const MapLayersContent& c)
{
    for (std::size_t i = 0; i < c.areas.size(); ++i) {
        const auto& area = c.areas[i];
        const bool selected = int(i) == c.selected;
        // A QRect's right edge is left + width - 1, so this rectangle's edges fall on the area's
        // inclusive right and bottom pixels: pixels at (10,10) with width 20 give 10 to 29.
        const QRectF r(area.pixels.left(), area.pixels.top(), area.pixels.width() - 1, area.pixels.height() - 1);
        painter.setBrush(selected ? QColor(255, 255, 0, 40) : QColor(0, 0, 0, 0));
        // A wider dark pen is drawn first and then the narrower coloured pen on the same
        // rectangle, which gives the outline a dark rim on any picture.
        painter.setPen(QPen(QColor(0, 0, 0, 160), selected ? 4 : 3));
        painter.drawRect(r);
        QPen pen(selected ? QColor(255, 230, 0) : sideColour(area.side), selected ? 2 : 1);
        painter.setPen(pen);
        painter.drawRect(r);
        painter.setBrush(Qt::NoBrush);
        // Below the area: the control point's own label sits beside its marker inside.
        drawLabel(painter, r.bottomLeft() + QPointF(0, 12), area.name,
                  selected ? QColor(255, 230, 0) : sideColour(area.side));
        // Only the selected area gets 4 x 4 corner handles, and only its edges can be dragged in
        // mousePressEvent.
        if (selected) {
            painter.setPen(Qt::black);
            painter.setBrush(QColor(255, 230, 0));
            for (const QPointF p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                painter.drawRect(QRectF(p - QPointF(2, 2), QSizeF(4, 4)));
            painter.setBrush(Qt::NoBrush);
        }
    }
}

}  // namespace

// Any side other than 0, 1 or 2, including -1 for none chosen, is drawn grey.
QColor sideColour(int side)
{
    switch (side) {
    case 0: return QColor(245, 245, 245);
    case 1: return QColor(235, 50, 40);
    case 2: return QColor(50, 120, 255);
    default: return QColor(170, 170, 170);
    }
}

void paintMapLayers(QPainter& painter, const MapLayersContent& c, const LayerSwitches& s)
{
    // save and restore return the pen, brush and render hints to the caller's state, because the
    // painter may belong to another picture.
    painter.save();
    if (c.grid)
        paintGrid(painter, c);
    // The blocked image is stretched to fill the 512 x 512 frame, whatever its own size.
    if (!c.blocked.isNull())
        painter.drawImage(QRect(0, 0, frameSide, frameSide), c.blocked);
    if (s.areas)
        paintAreas(painter, c);

    // With antialiasing off, the small spawn squares are drawn on whole pixels. It is switched on
    // again only for the control point circles and their labels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (s.soldierSpawns) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 230, 230));
        for (const QPointF& p : c.soldierSpawns)
            painter.drawRect(QRectF(p.x() - 1, p.y() - 1, 3, 3));
    }
    if (s.vehicleSpawns) {
        painter.setPen(QColor(0, 0, 0));
        painter.setBrush(QColor(255, 200, 0));
        for (const QPointF& p : c.vehicleSpawns)
            painter.drawRect(QRectF(p.x() - 2, p.y() - 2, 4, 4));
    }
    if (s.controlPoints) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const auto& cp : c.controlPoints) {
            painter.setPen(QPen(Qt::black, 1.5));
            painter.setBrush(sideColour(cp.team));
            painter.drawEllipse(cp.at, 5, 5);
            painter.setBrush(Qt::NoBrush);
            drawLabel(painter, cp.at + QPointF(7, -6), cp.name, sideColour(cp.team));
        }
    }
    painter.restore();
}

MapLayers::MapLayers(QWidget* parent) : QWidget(parent)
{
    setObjectName("MapLayers");
    setFixedSize(frameSide, frameSide);
    // The sheet is transparent, so the map picture under it shows through wherever no mark is
    // drawn.
    setAttribute(Qt::WA_TranslucentBackground);
    // Keyboard focus comes only from a click, and keyPressEvent needs it before the arrow keys can
    // move an area.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName("Map layers: control points, spawns and recorded areas");
}

void MapLayers::setContent(MapLayersContent content)
{
    m_content = std::move(content);
    update();
}

void MapLayers::setSwitches(LayerSwitches switches)
{
    m_switches = switches;
    update();
}

void MapLayers::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintMapLayers(painter, m_content, m_switches);
}

// Returns None outside the rectangle grown by grabDistance, otherwise edge bits, or Inside when no
// edge is near. Left is tested before Right and Top before Bottom, so on a very small area the
// left and top edges win. With r from (100,100) to (199,149) and a press at (98,150), x is 2 from
// the left edge and y is 1 from the bottom edge, which gives Left | Bottom.
int MapLayers::edgesAt(const QRect& r, QPoint at) const
{
    const QRect grab = r.adjusted(-grabDistance, -grabDistance, grabDistance, grabDistance);
    if (!grab.contains(at))
        return None;
    int edges = None;
    if (std::abs(at.x() - r.left()) <= grabDistance)
        edges |= Left;
    else if (std::abs(at.x() - r.right()) <= grabDistance)
        edges |= Right;
    if (std::abs(at.y() - r.top()) <= grabDistance)
        edges |= Top;
    else if (std::abs(at.y() - r.bottom()) <= grabDistance)
        edges |= Bottom;
    return edges == None ? Inside : edges;
}

void MapLayers::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const auto& areas = m_content.areas;
    // Grabbing the selected area comes before picking, so a press on its edge is not taken as a
    // pick of an area lying under it.
    if (m_switches.areas && m_content.selected >= 0 && m_content.selected < int(areas.size())) {
        const QRect r = areas[std::size_t(m_content.selected)].pixels;
        if (const int edges = edgesAt(r, at); edges != None) {
            m_dragEdges = edges;
            m_dragStart = at;
            m_dragRect = r;
            return;
        }
    }
    // With the areas layer hidden, a press neither drags nor picks.
    if (!m_switches.areas)
        return;
    // The search runs backwards because later areas are painted over earlier ones. A press on
    // empty ground emits nothing and leaves the selection as it was.
    for (int i = int(areas.size()) - 1; i >= 0; --i)
        if (areas[std::size_t(i)].pixels.contains(at)) {
            emit areaPicked(i);
            return;
        }
}

void MapLayers::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragEdges == None || m_content.selected < 0)
        return;
    // The offset is measured from the press point and applied to the rectangle as it was at the
    // press, so repeated moves do not add up rounding drift.
    const QPoint d = event->position().toPoint() - m_dragStart;
    QRect r = m_dragRect;
    if (m_dragEdges == Inside) {
        r.translate(d);
    } else {
        // An edge stops one pixel short of the opposite one: an area always has a size.
        if (m_dragEdges & Left)
            r.setLeft(std::min(r.left() + d.x(), r.right() - 1));
        if (m_dragEdges & Right)
            r.setRight(std::max(r.right() + d.x(), r.left() + 1));
        if (m_dragEdges & Top)
            r.setTop(std::min(r.top() + d.y(), r.bottom() - 1));
        if (m_dragEdges & Bottom)
            r.setBottom(std::max(r.bottom() + d.y(), r.top() + 1));
    }
    // Only the widget's copy changes during a drag; areaReshaped follows on release.
    m_content.areas[std::size_t(m_content.selected)].pixels = r;
    update();
}

void MapLayers::mouseReleaseEvent(QMouseEvent*)
{
    if (m_dragEdges == None)
        return;
    m_dragEdges = None;
    const int index = m_content.selected;
    // A copy: whoever hears the signal may give the sheet new content.
    const QRect shaped = index >= 0 ? m_content.areas[std::size_t(index)].pixels : QRect();
    // The shape is compared with the rectangle at press time, so a click without movement emits
    // nothing.
    if (index >= 0 && shaped != m_dragRect)
        emit areaReshaped(index, shaped);
}

void MapLayers::keyPressEvent(QKeyEvent* event)
{
    const int index = m_content.selected;
    // Without a valid selection the keys go to the base class, as do all keys other than the four
    // arrows.
    if (index < 0 || index >= int(m_content.areas.size())) {
        QWidget::keyPressEvent(event);
        return;
    }
    QRect r = m_content.areas[std::size_t(index)].pixels;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: QWidget::keyPressEvent(event); return;
    }
    if (resize) {
        // Shift with an arrow key moves the right or bottom edge by one pixel, and never closer
        // than one pixel to the left or top edge.
        r.setRight(std::max(r.right() + dx, r.left() + 1));
        r.setBottom(std::max(r.bottom() + dy, r.top() + 1));
    } else {
        r.translate(dx, dy);
    }
    m_content.areas[std::size_t(index)].pixels = r;
    update();
    // Unlike a drag, each key press is reported at once.
    emit areaReshaped(index, r);
}

}  // namespace tarvelon::app
