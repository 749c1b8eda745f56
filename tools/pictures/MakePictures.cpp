// Paints the program's built-in pictures into the folder given as argument, and the
// icon theme's sizes of its icon into ../icons beside it:
//   tarvelon_make_pictures data/pictures
// The PNG files it writes are kept in the repository; run it again only to change them.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Paints the program's fixed pictures with QPainter and saves them as PNG files into the folder
// named on the command line, with icon sizes written to ../icons relative to that folder. Each
// picture function draws onto its own image, mostly a transparent canvas, using shared helpers:
// drawEmblem for the badge in the splash, the banners and the icons, drawContours for the wavy
// backgrounds and drawPlate for the button pictures. main selects the offscreen platform before
// creating the application, then saves the pictures one after another and stops at the first save
// that fails.
const QColor gold(214, 182, 92);
const QColor paleGold(236, 222, 170);
const QColor olive(66, 80, 38);
const QColor darkOlive(24, 30, 16);

// Sizes are set in pixels, not points, so text fits the fixed pixel layouts below. weight is an
// int cast to QFont::Weight, so callers pass values such as QFont::Bold.
QFont font(int pixels, int weight = QFont::Normal, bool italic = false)
{
    QFont f("DejaVu Sans");
    f.setPixelSize(pixels);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QImage canvas(int w, int h)
{
    // Starts fully transparent, so pixels left unpainted stay see-through in the saved PNG.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The logo: a badge with a map grid, a route of waypoints between two areas, and a
// sight ring, for bots that find their way across a level.
void drawEmblem(QPainter& p, const QRectF& r)
{
    // save and restore keep this function's clip, pens, brushes and render hints from leaking into
    // the caller, which goes on painting text afterwards.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = r.center();
    // All geometry scales with the radius taken from the width, so r is meant to be square. For
    // the splash, 92 px gives a radius of 46.
    const double radius = r.width() / 2;

    // The centre is shifted up and left so the badge looks lit from the top left. The radius of
    // 1.3 puts the dark stop beyond the rim.
    QRadialGradient fill(c - QPointF(radius * 0.3, radius * 0.35), radius * 1.3);
    fill.setColorAt(0, QColor(104, 122, 64));
    fill.setColorAt(1, QColor(30, 38, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(c, radius, radius);

    // Map grid, clipped to the badge.
    QPainterPath badge;
    // Clips to 0.86 of the radius, so the grid and the areas stay inside the ring drawn later at
    // 0.9.
    badge.addEllipse(c, radius * 0.86, radius * 0.86);
    p.setClipPath(badge);
    // Line widths never drop below 1 px. For the 256 px icon, the margin is 8, the radius 120 and
    // this width 3 px.
    p.setPen(QPen(QColor(255, 255, 255, 34), std::max(1.0, radius / 40)));
    // Lines start at the badge edge and step by a third of the radius. The outermost ones at plus
    // and minus the radius fall outside the clip, so only the inner ones show.
    const double step = radius / 3;
    for (double x = c.x() - radius; x <= c.x() + radius; x += step)
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    for (double y = c.y() - radius; y <= c.y() + radius; y += step)
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));

    // Two strategic areas and the route between them.
    p.setPen(QPen(QColor(236, 222, 170, 150), std::max(1.0, radius / 30), Qt::DashLine));
    p.setBrush(QColor(236, 222, 170, 40));
    p.drawRect(QRectF(c.x() - radius * 0.72, c.y() + radius * 0.12, radius * 0.5, radius * 0.42));
    p.drawRect(QRectF(c.x() + radius * 0.2, c.y() - radius * 0.62, radius * 0.46, radius * 0.4));
    // Clipping ends before the route and the ring, since the sight ticks reach out to the full
    // radius.
    p.setClipping(false);

    // The route starts inside the lower-left area, at (-0.47, 0.33) of the radius, and ends inside
    // the upper-right one, at (0.43, -0.42).
    const QPointF route[] = {c + QPointF(-radius * 0.47, radius * 0.33), c + QPointF(-radius * 0.12, radius * 0.02),
                             c + QPointF(radius * 0.1, radius * 0.12), c + QPointF(radius * 0.43, -radius * 0.42)};
    p.setPen(QPen(gold, std::max(1.5, radius / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(route, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(paleGold);
    // The dots are drawn after the line so they cover its joints.
    for (const QPointF& point : route)
        p.drawEllipse(point, radius * 0.085, radius * 0.085);

    // Sight ring with four ticks.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, std::max(1.5, radius / 16)));
    p.drawEllipse(c, radius * 0.9, radius * 0.9);
    // Ticks at 0, 90, 180 and 270 degrees point right, down, left and up, since Qt's y grows
    // downwards. Each runs from 0.78 to 1.0 of the radius, across the ring.
    for (int i = 0; i < 4; ++i) {
        const double a = i * std::numbers::pi / 2;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(c + dir * radius * 0.78, c + dir * radius * 1.0);
    }
    p.restore();
}

// Paints nine wavy lines, based at 10% of the height and spaced 12% apart. The two sine terms move
// a line at most 14 px from its base. Coordinates start at 0, not at r's corner, so r is taken to
// sit at the origin, as image.rect() does. The ninth line, at 106%, lies mostly below the image.
void drawContours(QPainter& p, const QRect& r, int alpha)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(214, 182, 92, alpha), 1));
    for (int k = 0; k < 9; ++k) {
        QPainterPath line;
        // One point every 4 px keeps the waves smooth.
        for (int x = 0; x <= r.width(); x += 4) {
            const double y
                = r.height() * (0.1 + k * 0.12) + 9 * std::sin(x / 37.0 + k * 0.9) + 5 * std::sin(x / 13.0 + k * 1.7);
            if (x == 0)
                line.moveTo(x, y);
            else
                line.lineTo(x, y);
        }
        p.drawPath(line);
    }
    p.restore();
}

QImage splash()
{
    // All coordinates below are laid out for this fixed 369 x 217 size.
    QImage image = canvas(369, 217);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient sky(0, 0, 0, 217);
    sky.setColorAt(0, QColor(52, 62, 34));
    sky.setColorAt(1, darkOlive);
    p.fillRect(image.rect(), sky);
    drawContours(p, image.rect(), 22);

    drawEmblem(p, QRectF(16, 16, 92, 92));

    p.setPen(gold);
    p.setFont(font(31, QFont::Bold));
    p.drawText(QPointF(122, 56), "TARVELON");
    p.setPen(paleGold);
    p.setFont(font(12));
    p.drawText(QPointF(124, 76), "Bots for Battlefield 1942 levels");
    p.setFont(font(10, QFont::Normal, true));
    p.setPen(QColor(236, 222, 170, 190));
    p.drawText(QPointF(124, 94), "areas \u00b7 pathmaps \u00b7 packing");

    p.setPen(QPen(QColor(214, 182, 92, 160), 1));
    // The half-pixel y puts the 1 px line on a single pixel row.
    p.drawLine(QPointF(16, 124.5), QPointF(353, 124.5));

    p.setPen(QColor(236, 222, 170, 215));
    p.setFont(font(9, QFont::Bold));
    p.drawText(QPointF(16, 141), "Made with");
    p.setFont(font(9));
    const char* const thanks[] = {
        "Qt 6, The Qt Company (LGPL v3)",
        "LZO compression, Markus F.X.J. Oberhumer",
        "This software is based in part on the work of",
        "the Independent JPEG Group (libjpeg-turbo).",
    };
    double y = 156;
    for (const char* line : thanks) {
        p.drawText(QPointF(16, y), line);
        y += 13;
    }

    p.setFont(font(9, QFont::Normal, true));
    p.setPen(QColor(214, 182, 92, 200));
    // Text is right-aligned to x = 353, the right end of the separator line, mirroring the 16 px
    // left margin.
    p.drawText(QRectF(0, 190, 353, 20), Qt::AlignRight | Qt::AlignVCenter, "click to continue");

    p.setPen(QPen(gold, 1));
    p.setBrush(Qt::NoBrush);
    // Offsetting by 0.5 with a width one less than the image centres the 1 px border on the
    // outermost pixel rows and columns. The banner, the done banner and the button plates use the
    // same rule.
    p.drawRect(QRectF(0.5, 0.5, 368, 216));
    return image;
}

QImage banner()
{
    // Laid out for a fixed 468 x 60 size.
    QImage image = canvas(468, 60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, 468, 0);
    band.setColorAt(0, QColor(40, 48, 26));
    band.setColorAt(1, QColor(74, 88, 44));
    p.fillRect(image.rect(), band);
    drawContours(p, image.rect(), 18);
    drawEmblem(p, QRectF(8, 7, 46, 46));

    p.setPen(gold);
    p.setFont(font(19, QFont::Bold));
    p.drawText(QPointF(66, 29), "Support Tarvelon");
    p.setPen(paleGold);
    p.setFont(font(11));
    p.drawText(QPointF(67, 47), "One click on this banner helps the project go on.");

    const QRectF pill(380, 17, 76, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    // A corner radius of 13, half the pill's 26 px height, makes both ends fully round.
    p.drawRoundedRect(pill, 13, 13);
    p.setPen(darkOlive);
    p.setFont(font(12, QFont::Bold));
    p.drawText(pill, Qt::AlignCenter, "Visit \u203a");

    p.setPen(QPen(gold, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 467, 59));
    return image;
}

// A round plate that marks every picture button as one control family.
void drawPlate(QPainter& p, int size)
{
    // Shades light at the top and darker at the bottom. The button pictures draw over this plate.
    QLinearGradient plate(0, 0, 0, size);
    plate.setColorAt(0, QColor(238, 238, 230));
    plate.setColorAt(1, QColor(176, 176, 166));
    p.setPen(QPen(QColor(96, 96, 88), 1));
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 6, 6);
}

QImage chooseMap()
{
    const int s = 40;
    QImage image = canvas(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawPlate(p, s);
    // A folded map of three panels with a route and a target.
    const QPointF panels[][4] = {
        {{7, 10}, {16, 7}, {16, 31}, {7, 34}},
        {{16, 7}, {25, 10}, {25, 34}, {16, 31}},
        {{25, 10}, {34, 7}, {34, 31}, {25, 34}},
    };
    // The panels share the edges x = 16 and x = 25, and the darker middle panel makes them read as
    // folds.
    const QColor shades[] = {QColor(232, 214, 160), QColor(212, 192, 134), QColor(232, 214, 160)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(110, 92, 50), 1));
        p.setBrush(shades[i]);
        p.drawPolygon(panels[i], 4);
    }
    p.setPen(QPen(QColor(66, 80, 38), 1.6, Qt::DashLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 29), QPointF(20, 20));
    p.drawLine(QPointF(20, 20), QPointF(28, 17));
    // The red cross spans 27 to 32 on both axes, so the dashed route ends inside it at (28, 17).
    p.setPen(QPen(QColor(176, 32, 24), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(27, 13), QPointF(32, 18));
    p.drawLine(QPointF(32, 13), QPointF(27, 18));
    return image;
}

void drawFolder(QPainter& p, const QRectF& r)
{
    // The back piece steps down 4 px between 38% and 46% of the width, leaving a tab at the top
    // left.
    QPainterPath back;
    back.moveTo(r.left(), r.top() + 3);
    back.lineTo(r.left() + r.width() * 0.38, r.top() + 3);
    back.lineTo(r.left() + r.width() * 0.46, r.top() + 7);
    back.lineTo(r.right(), r.top() + 7);
    back.lineTo(r.right(), r.bottom());
    back.lineTo(r.left(), r.bottom());
    back.closeSubpath();
    p.setPen(QPen(QColor(130, 96, 20), 1));
    p.setBrush(QColor(222, 176, 64));
    p.drawPath(back);
    // The gradient uses absolute y values, so it lines up with the front panel at any position of
    // r.
    QLinearGradient front(0, r.top() + 11, 0, r.bottom());
    front.setColorAt(0, QColor(250, 214, 108));
    front.setColorAt(1, QColor(228, 182, 70));
    p.setBrush(front);
    p.drawRect(QRectF(r.left(), r.top() + 11, r.width(), r.height() - 11));
}

QImage chooseGame()
{
    const int s = 40;
    QImage image = canvas(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawPlate(p, s);
    drawFolder(p, QRectF(6, 6, 28, 26));
    // The game's year on the folder: the folder that holds BF1942.exe.
    p.setPen(QColor(66, 80, 38));
    p.setFont(font(10, QFont::Bold));
    // This text box, y 18 to 32, lies on the front panel, which for this rect spans y 17 to 32.
    p.drawText(QRectF(6, 18, 28, 14), Qt::AlignCenter, "1942");
    return image;
}

QImage chooseArchive()
{
    // This picture is 32 px, not the 40 px of the other two choose pictures.
    const int s = 32;
    QImage image = canvas(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawPlate(p, s);
    // A packed crate, for an archive.
    p.setPen(QPen(QColor(92, 60, 24), 1));
    p.setBrush(QColor(196, 140, 72));
    p.drawRect(QRectF(6, 9, 20, 17));
    p.setBrush(QColor(170, 116, 54));
    p.drawRect(QRectF(5, 6, 22, 5));
    p.setPen(QPen(QColor(92, 60, 24), 1));
    p.drawLine(QPointF(16, 6), QPointF(16, 11));
    p.setBrush(QColor(250, 240, 214));
    p.drawRect(QRectF(9, 14, 14, 9));
    p.setPen(QColor(92, 60, 24));
    p.setFont(font(7, QFont::Bold));
    // Uses the same box as the paper label drawn above, so the text is centred on it.
    p.drawText(QRectF(9, 14, 14, 9), Qt::AlignCenter, "rfa");
    return image;
}

// The program's icon, size x size; data/icons/tarvelon.svg draws the same.
QImage icon(int size = 64)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    // With a margin of size / 32, a 64 px icon keeps 2 px free on each side, so the ticks that
    // reach the full radius stay inside the image.
    const double margin = size / 32.0;
    drawEmblem(p, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    return image;
}

// The flag beside a point of the area editor: a 50 x 50 icon whose pole foot, column 24
// of row 48, stands on the point. Only its 41 x 49 top-left part is ever shown.
QImage flag(const QColor& cloth)
{
    QImage image = canvas(50, 50);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The cloth waves once and stays left of column 41.
    QPainterPath wave;
    // The cloth spans x 26 to 40, and its 1 px pen reaches no further than about 40.5.
    wave.moveTo(26, 5);
    wave.cubicTo(30, 2, 35, 8, 40, 5);
    wave.lineTo(40, 21);
    wave.cubicTo(35, 24, 30, 18, 26, 21);
    wave.closeSubpath();
    p.setPen(QPen(cloth.darker(170), 1));
    p.setBrush(cloth);
    p.drawPath(wave);
    // Antialiasing is off for the pole, so each fillRect covers whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The pole, crisp, ending exactly on the point.
    p.fillRect(QRect(24, 4, 1, 45), QColor(40, 40, 40));
    p.fillRect(QRect(25, 4, 1, 44), QColor(150, 150, 150));
    p.fillRect(QRect(23, 2, 3, 2), QColor(40, 40, 40));
    return image;
}

// The banner of the group "Fertig" that starts the neighbour walk.
QImage doneBanner()
{
    QImage image = canvas(713, 41);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, 713, 0);
    band.setColorAt(0, QColor(40, 48, 26));
    // The gradient is symmetric, lightest in the middle, to match the emblems placed at both ends.
    band.setColorAt(0.5, QColor(74, 88, 44));
    band.setColorAt(1, QColor(40, 48, 26));
    p.fillRect(image.rect(), band);
    drawContours(p, image.rect(), 14);
    drawEmblem(p, QRectF(6, 3, 35, 35));
    // The emblem at 672 ends at 707, leaving 6 px on the right, the same margin as on the left.
    drawEmblem(p, QRectF(672, 3, 35, 35));

    p.setPen(gold);
    p.setFont(font(22, QFont::Bold));
    // Centred over the whole banner, between the two emblems.
    p.drawText(QRectF(0, 0, 713, 41), Qt::AlignCenter, "CLICK HERE WHEN YOU ARE DONE");

    p.setPen(QPen(gold, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 712, 40));
    return image;
}

// What the map frame shows until a picture of the map is loaded: plain grey, stretched.
QImage mapPlaceholder()
{
    // Opaque and one colour throughout, so stretching it shows no edges or blending.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    return image;
}

bool save(const QImage& image, const QDir& folder, const char* name)
{
    // name may contain "../", which places the icon sizes beside the given folder.
    const QString path = folder.filePath(name);
    if (!image.save(path, "PNG", 9)) {
        // Reports the full path that failed and returns false.
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Painting needs no screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen when QGuiApplication is constructed, so the variable must be
    // set before this line. A value the user has already set is left as it is.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvelon_make_pictures <folder>\n");
        return 2;
    }
    // Relative names are resolved by QDir against this folder.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The splash and the banner are opaque: without an alpha channel they decode faster.
    const bool ok = save(splash().convertToFormat(QImage::Format_RGB32), folder, "splash.png")
        && save(banner().convertToFormat(QImage::Format_RGB32), folder, "banner.png")
        && save(chooseMap(), folder, "choose-map.png") && save(chooseGame(), folder, "choose-game.png")
        && save(chooseArchive(), folder, "choose-archive.png") && save(icon(), folder, "icon.png")
        && save(flag(QColor(0, 168, 0)), folder, "flag-green.png")
        && save(flag(QColor(208, 0, 0)), folder, "flag-red.png")
        && save(doneBanner().convertToFormat(QImage::Format_RGB32), folder, "done-banner.png")
        && save(mapPlaceholder(), folder, "map-placeholder.png")
        // The desktop's icon theme sizes, installed by the system layout.
        && save(icon(48), folder, "../icons/tarvelon-48.png") && save(icon(128), folder, "../icons/tarvelon-128.png")
        && save(icon(256), folder, "../icons/tarvelon-256.png");
    // The && chain stops at the first failed save, so no later pictures are written, and the exit
    // code is 1.
    return ok ? 0 : 1;
}
