#pragma once

#include "project/MapProject.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

// The capture of one area on the 512 x 512 map picture: the two points and their flags,
// the capture cycle, and the frame that "Apply the current area" draws.
namespace tarvelon::areas {

// A position on the tab page, which is also the pixel position on the picture.
struct Pixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Pixel&) const = default;
};

enum class PointId { First, Second };  // the green and the red point
enum class Direction { Left, Right, Up, Down };

enum class CaptureState {
    Idle,            // "New Strategic - Area" enabled
    PlacingFirst,    // "Apply the current point" enabled
    PlacingSecond,   // "Apply the current area" enabled
    PropertiesOpen,  // "Apply the current area" enabled, the properties panel shown
};

// One green bar of the area frame: 5 pixels thick, `length` long. top and bottom are
// horizontal, left and right vertical.
struct Bar {
    Pixel pos;
    std::int32_t length = 0;
    bool operator==(const Bar&) const = default;
};
inline constexpr std::int32_t barThickness = 5;

struct Bars {
    Bar top;
    Bar bottom;
    Bar left;
    Bar right;
};

// What "Apply the current area" asks the window to draw on its own surface (not the
// picture; gone at the next repaint): a rectangle with these corners in window
// coordinates. penColour: lowest byte red, next byte green, third byte blue.
struct SurfaceRect {
    Pixel corner1;  // the first point
    Pixel corner2;  // the second point
    std::uint32_t penColour = 0;
};

// The framed area in world coordinates.
struct WorldArea {
    std::int32_t minX = 0;
    std::int32_t maxX = 0;
    std::int32_t minY = 0;
    std::int32_t maxY = 0;
    double centerX = 0;
    double centerY = 0;
};

// The world coordinates of the rectangle with corners a and b on the picture, as
// "Apply the current area" takes them; a and b share no row or column.
WorldArea worldAreaOf(Pixel a, Pixel b, const project::MapProject& project);
// The corners on the picture (top-left, bottom-right) of an area taken from it.
std::pair<Pixel, Pixel> pixelsOf(const WorldArea& area, const project::MapProject& project);

// A point further than this from the picture's origin is refused: beyond it the world
// coordinates and the frame bars would no longer fit 32 bits.
inline constexpr std::int32_t pointReach = 100'000'000;

// Start positions of the markers; each flag frame lies flagOffset up and left.
inline constexpr Pixel firstPointStart{304, 264};
inline constexpr Pixel secondPointStart{341, 264};
inline constexpr Pixel flagOffset{24, 48};

class AreaCapture {
public:
    AreaCapture();

    // The main window is shown at start-up: the moves act on the second point from now.
    void mainWindowShown();

    // The arrows and the keys 4, 6, 8, 5: moves the active point and its flag by the
    // step, converted anew at every move. No bounds apart from pointReach. Throws
    // StepError (nothing moves) when the step is not a whole number.
    void move(Direction direction, std::string_view stepText);
    // Puts a point straight at a pixel, with its flag; the same as reaching it by moves.
    void placePoint(PointId point, Pixel at);

    // "New Strategic - Area". Does nothing unless idle.
    void beginArea();
    // "Apply the current point". Does nothing unless the first point is being placed.
    void applyFirstPoint();
    // "Apply the current area": shows the bars; when the points share no row or column,
    // frames the rectangle, takes its world coordinates from worldSize and mapScale,
    // opens the properties panel and returns the rectangle to draw. Nothing (and no
    // change beyond showing the bars) when the points share a row or column; nothing at
    // all while "Apply the current area" is disabled.
    std::optional<SurfaceRect> applyArea(const project::MapProject& project);
    // The area is recorded: back to idle with the bars and points at rest, hidden.
    void finishArea();

    std::optional<PointId> activePoint() const { return m_activePoint; }
    Pixel point(PointId p) const { return p == PointId::First ? m_first : m_second; }
    Pixel flagFrame(PointId p) const;  // top-left of the 41 x 49 frame
    bool pointShown(PointId p) const { return p == PointId::First ? m_firstShown : m_secondShown; }

    CaptureState state() const { return m_state; }
    bool canBeginArea() const { return m_state == CaptureState::Idle; }
    bool canApplyFirstPoint() const { return m_state == CaptureState::PlacingFirst; }
    bool canApplyArea() const
    {
        return m_state == CaptureState::PlacingSecond || m_state == CaptureState::PropertiesOpen;
    }
    bool propertiesShown() const { return m_state == CaptureState::PropertiesOpen; }

    bool barsShown() const { return m_barsShown; }
    const Bars& bars() const { return m_bars; }

    // The area of the last successful "Apply the current area".
    const WorldArea& area() const { return m_area; }

private:
    void setPoint(PointId p, Pixel at);

    std::optional<PointId> m_activePoint;
    Pixel m_first = firstPointStart;
    Pixel m_second = secondPointStart;
    bool m_firstShown = true;
    bool m_secondShown = true;
    CaptureState m_state = CaptureState::Idle;
    bool m_barsShown = false;
    Bars m_bars;
    WorldArea m_area;
    // Pen colours for the surface rectangle: a fixed start, so every run draws the
    // same sequence.
    std::uint32_t m_penSeed = 0;
};

}  // namespace tarvelon::areas
