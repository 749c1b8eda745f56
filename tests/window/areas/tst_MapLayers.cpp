// The sheet over the map picture on its own: what each layer draws where, and the drags
// and keys that move or resize the selected area.
#include "app/MapLayers.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace tarvelon;

namespace {

// Two control points on sides 1 and 2, one soldier and one vehicle spawn, and two areas: West on
// side 0 at (40,240)-(80,280) and North on side 2 at (300,40)-(360,90). The pixel checks below
// probe points on these shapes.
app::MapLayersContent sample()
{
    app::MapLayersContent c;
    c.controlPoints = {{QPointF(100, 100), "Bunker", 1}, {QPointF(400, 400), "Harbour", 2}};
    c.soldierSpawns = {QPointF(200, 300)};
    c.vehicleSpawns = {QPointF(300, 200)};
    c.areas
        = {{QRect(QPoint(40, 240), QPoint(80, 280)), "West", 0}, {QRect(QPoint(300, 40), QPoint(360, 90)), "North", 2}};
    c.worldSize = 2048;
    c.mapScale = 4;
    return c;
}

QImage painted(const app::MapLayersContent& content, const app::LayerSwitches& switches)
{
    // A black 512 by 512 canvas means any pixel that is not black was drawn by a layer.
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    app::paintMapLayers(painter, content, switches);
    return image;
}

}  // namespace

class TestMapLayers : public QObject {
    Q_OBJECT
private slots:
    void eachLayerDrawsAtItsPixelsAndSwitchesOff()
    {
        const app::MapLayersContent c = sample();
        // Default switches leave every layer on, so each shape of the sample shows.
        const QImage all = painted(c, {});
        QCOMPARE(all.pixelColor(100, 100), app::sideColour(1));  // control point, team colour
        QCOMPARE(all.pixelColor(400, 400), app::sideColour(2));
        QCOMPARE(all.pixelColor(200, 300), QColor(0, 230, 230));  // soldier spawn
        QCOMPARE(all.pixelColor(300, 200), QColor(255, 200, 0));  // vehicle spawn
        // The point (60,240) lies on West's top edge, while (60,260) inside it is still black, so
        // an area is drawn only as its outline.
        QCOMPARE(all.pixelColor(60, 240), app::sideColour(0));    // outline of a neutral area
        QCOMPARE(all.pixelColor(330, 90), app::sideColour(2));    // and of a team 2 area
        QCOMPARE(all.pixelColor(60, 260), QColor(Qt::black));     // inside stays the picture

        // With all four switches off, each point that was coloured above stays black.
        const QImage none = painted(c, {false, false, false, false});
        for (const QPoint p : {QPoint(100, 100), QPoint(200, 300), QPoint(300, 200), QPoint(60, 240)})
            QCOMPARE(none.pixelColor(p), QColor(Qt::black));
    }

    void withoutPictureAPlainGridInWorldUnits()
    {
        app::MapLayersContent c;
        c.grid = true;
        c.worldSize = 2048;
        c.mapScale = 4;
        const QImage grid = painted(c, {});
        // The checks expect grid lines at x 64 and 128 but not at 96, so the lines come every 64
        // pixels.
        const QColor line = grid.pixelColor(64, 300);
        QCOMPARE(grid.pixelColor(128, 300), line);
        QVERIFY(grid.pixelColor(96, 300) != line);
        // The pixel at x 96 is neither a line nor black, so a map without a picture gets a plain
        // fill under the grid.
        QVERIFY(grid.pixelColor(96, 300) != QColor(Qt::black));
    }

    void dragMovesOrResizesTheSelectedArea()
    {
        app::MapLayers layers;
        app::MapLayersContent c = sample();
        // Index 0 selects West; drags act only on the selected area.
        c.selected = 0;
        layers.setContent(c);
        layers.show();
        QSignalSpy reshaped(&layers, &app::MapLayers::areaReshaped);
        QSignalSpy picked(&layers, &app::MapLayers::areaPicked);

        // Inside: the whole area moves.
        QTest::mousePress(&layers, Qt::LeftButton, {}, QPoint(60, 260));
        QTest::mouseMove(&layers, QPoint(70, 250));
        QTest::mouseRelease(&layers, Qt::LeftButton, {}, QPoint(70, 250));
        QCOMPARE(reshaped.size(), 1);
        // A press inside at (60,260) moved by (+10,-10) shifts the whole rectangle, from
        // (40,240)-(80,280) to (50,230)-(90,270).
        QCOMPARE(reshaped.at(0).at(1).toRect(), QRect(QPoint(50, 230), QPoint(90, 270)));

        // The bottom-right corner: the area grows that way only; an edge never passes
        // the opposite one.
        QTest::mousePress(&layers, Qt::LeftButton, {}, QPoint(90, 270));
        QTest::mouseMove(&layers, QPoint(100, 290));
        QTest::mouseRelease(&layers, Qt::LeftButton, {}, QPoint(100, 290));
        // The corner at (90,270) dragged to (100,290) moves only the right and bottom edges.
        QCOMPARE(reshaped.at(1).at(1).toRect(), QRect(QPoint(50, 230), QPoint(100, 290)));
        QTest::mousePress(&layers, Qt::LeftButton, {}, QPoint(50, 260));
        QTest::mouseMove(&layers, QPoint(300, 260));
        QTest::mouseRelease(&layers, Qt::LeftButton, {}, QPoint(300, 260));
        // The left edge dragged from x 50 to x 300 stops at 99, one pixel short of the right edge
        // at 100.
        QCOMPARE(reshaped.at(2).at(1).toRect(), QRect(QPoint(99, 230), QPoint(100, 290)));

        // A click on another area picks it; nothing is reshaped.
        QTest::mouseClick(&layers, Qt::LeftButton, {}, QPoint(330, 60));
        QCOMPARE(picked.size(), 1);
        // The picked index is 1, North, and no reshape is added to the three from before.
        QCOMPARE(picked.at(0).at(0).toInt(), 1);
        QCOMPARE(reshaped.size(), 3);
    }

    void arrowKeysMoveAndShiftArrowsResize()
    {
        app::MapLayers layers;
        app::MapLayersContent c = sample();
        c.selected = 1;
        layers.setContent(c);
        QSignalSpy reshaped(&layers, &app::MapLayers::areaReshaped);
        QTest::keyClick(&layers, Qt::Key_Left);
        QTest::keyClick(&layers, Qt::Key_Down);
        QTest::keyClick(&layers, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(reshaped.size(), 3);
        // Each key moves by one pixel. North (300,40)-(360,90) goes left to x 299 and down to y
        // 41, and Shift+Right moves only the right edge back to 360.
        QCOMPARE(reshaped.last().at(1).toRect(), QRect(QPoint(299, 41), QPoint(360, 91)));

        c.selected = -1;
        // With no selection (-1), arrow keys emit nothing.
        layers.setContent(c);
        QTest::keyClick(&layers, Qt::Key_Left);
        QCOMPARE(reshaped.size(), 3);
    }
};

QTEST_MAIN(TestMapLayers)
#include "tst_MapLayers.moc"
