#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QPainter;

namespace tarvelon::app {

// What is drawn over the map picture, in picture pixels (the editor's 512 x 512 grid).
struct MapLayersContent {
    struct ControlPointMark {
        QPointF at;
        QString name;
        std::int32_t team = 0;
    };
    struct AreaOutline {
        QRect pixels;  // corners as the area's two points give them, right and bottom inclusive
        QString name;
        int side = 0;  // 0 neutral, 1, 2; -1 none chosen
    };
    std::vector<ControlPointMark> controlPoints;
    std::vector<QPointF> soldierSpawns;
    std::vector<QPointF> vehicleSpawns;
    std::vector<AreaOutline> areas;
    int selected = -1;  // index into areas
    // No picture loaded: a plain grid, labelled in world units.
    bool grid = false;
    // Pixels a search map blocks, translucent, under the marks; null for none.
    QImage blocked;
    std::int32_t worldSize = 0;
    std::int32_t mapScale = 0;
};

struct LayerSwitches {
    bool controlPoints = true;
    bool soldierSpawns = true;
    bool vehicleSpawns = true;
    bool areas = true;
};

// Team and side colours: neutral white, team 1 red, team 2 blue.
QColor sideColour(int side);

// Draws the layers into a 512 x 512 picture area; the window and the benchmark share it.
void paintMapLayers(QPainter& painter, const MapLayersContent& content, const LayerSwitches& switches);

// A transparent sheet over the map picture that draws the layers and lets the user pick
// a recorded area and move or resize it: drag inside to move, drag an edge or corner to
// resize; with the keyboard focus, the arrow keys move it and Shift with an arrow key
// moves its right or bottom edge.
class MapLayers : public QWidget {
    Q_OBJECT
public:
    explicit MapLayers(QWidget* parent = nullptr);

    void setContent(MapLayersContent content);
    const MapLayersContent& content() const { return m_content; }
    void setSwitches(LayerSwitches switches);
    const LayerSwitches& switches() const { return m_switches; }

signals:
    // A click on an area (the topmost, the last recorded, under the mouse).
    void areaPicked(int index);
    // The selected area's new corners after a drag or a key.
    void areaReshaped(int index, QRect pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum Edge { None = 0, Left = 1, Right = 2, Top = 4, Bottom = 8, Inside = 16 };
    int edgesAt(const QRect& r, QPoint at) const;

    MapLayersContent m_content;
    LayerSwitches m_switches;
    int m_dragEdges = None;
    QPoint m_dragStart;
    QRect m_dragRect;
};

}  // namespace tarvelon::app
