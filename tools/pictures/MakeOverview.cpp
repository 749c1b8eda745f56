// Paints the demo level's 512 x 512 overview picture, the picture a user loads on the
// tab "(2) Areas":
//   tarvelon_make_overview examples/demo-overview.jpg
// The JPEG it writes is kept in the repository; run it again only to change it. The
// places it draws lie where demo-areas.json and the demo's spawn scripts put them
// (one pixel is 4 world units; world y grows upwards, pixel y downwards).
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cstdio>

namespace {

QFont font(int pixels, bool bold = false)
{
    QFont f("DejaVu Sans");
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void label(QPainter& p, const QPointF& at, const QString& text)
{
    p.setFont(font(13, true));
    QPainterPath path;
    path.addText(at, p.font(), text);
    p.setPen(QPen(QColor(255, 255, 255, 210), 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.fillPath(path, QColor(30, 30, 30));
}

void house(QPainter& p, double x, double y, double w, double h)
{
    p.setPen(QPen(QColor(70, 50, 40), 1));
    p.setBrush(QColor(180, 90, 70));
    p.drawRect(QRectF(x, y, w, h));
    p.drawLine(QPointF(x, y), QPointF(x + w, y + h));
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvelon_make_overview OUTPUT.jpg\n");
        return 2;
    }

    QImage image(512, 512, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Meadow with patches of darker grass.
    p.fillRect(image.rect(), QColor(118, 150, 78));
    QRandomGenerator random(1942);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 260; ++i) {
        const double x = random.bounded(512.0);
        const double y = random.bounded(512.0);
        const double r = 4 + random.bounded(14.0);
        p.setBrush(QColor(92 + random.bounded(30), 128 + random.bounded(30), 62, 120));
        p.drawEllipse(QPointF(x, y), r, r * 0.7);
    }

    // Forest in the south-west.
    for (int i = 0; i < 140; ++i) {
        const double x = 20 + random.bounded(220.0);
        const double y = 300 + random.bounded(190.0);
        p.setBrush(QColor(40 + random.bounded(20), 84 + random.bounded(25), 40));
        p.drawEllipse(QPointF(x, y), 7, 7);
    }

    // Sea and beach in the south-east, around the harbour.
    QPainterPath sea;
    sea.moveTo(512, 300);
    sea.cubicTo(430, 320, 330, 360, 300, 430);
    sea.cubicTo(285, 470, 290, 500, 300, 512);
    sea.lineTo(512, 512);
    sea.closeSubpath();
    p.setPen(QPen(QColor(222, 206, 150), 10));
    p.setBrush(QColor(52, 102, 160));
    p.drawPath(sea);

    // Roads between the four places.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(160, 140, 100), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath roads;
    roads.moveTo(80, 70);
    roads.cubicTo(130, 90, 170, 120, 230, 120);
    roads.cubicTo(300, 120, 350, 105, 425, 105);
    roads.moveTo(230, 120);
    roads.cubicTo(260, 220, 320, 300, 360, 380);
    p.drawPath(roads);

    // Bunker: concrete and sandbags.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(QColor(150, 150, 140));
    p.drawRect(QRectF(66, 56, 28, 28));
    p.setBrush(QColor(90, 90, 85));
    p.drawRect(QRectF(74, 64, 12, 12));

    // Village: a cluster of houses.
    for (int i = 0; i < 10; ++i)
        house(p, 206 + (i % 5) * 10, 106 + (i / 5) * 16, 8, 10);

    // Airfield: runway and hangars.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(384, 96, 82, 16));
    p.setPen(QPen(Qt::white, 1, Qt::DashLine));
    p.drawLine(QPointF(388, 104), QPointF(462, 104));
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(170, 160, 130));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(392 + i * 24, 66, 18, 18));

    // Harbour: quay and piers into the sea.
    p.setBrush(QColor(140, 130, 115));
    p.drawRect(QRectF(336, 430, 108, 10));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(346 + i * 26, 440, 6, 26));

    label(p, QPointF(58, 46), "Bunker");
    label(p, QPointF(200, 98), "Village");
    label(p, QPointF(392, 58), "Airfield");
    label(p, QPointF(338, 424), "Harbour");
    p.setFont(font(11));
    p.setPen(QColor(255, 255, 255));
    p.drawText(QPointF(8, 504), "Demo - 2048 x 2048");
    p.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]), "JPG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
