/*
 * Carries one area through its capture: beginArea makes the first point active, applyFirstPoint
 * hands the moves to the second, and applyArea frames the two points with four bars, takes their
 * world area and a pen colour, and opens the properties; finishArea puts the bars and points back
 * at rest. move and placePoint change only a point's coordinates, each kept within pointReach by
 * checkedCoordinate. worldAreaOf and pixelsOf convert between picture pixels and world
 * coordinates, flipping y so that a lower pixel row gives a higher world y.
 */
#include "areas/AreaCapture.h"

#include "lines/StepError.h"
#include "lines/Text.h"

#include <algorithm>

namespace tarvelon::areas {

namespace {

// Where the bars wait, hidden, between areas. Their length before the first area is
// our own choice; after that each keeps the length of the last frame.
constexpr Pixel leftRest{656, 240};
constexpr Pixel rightRest{672, 248};
constexpr Pixel topRest{624, 360};
constexpr Pixel bottomRest{632, 376};
constexpr std::int32_t initialBarLength = 40;

// Takes 64 bits so that a move's sum is checked before it could wrap in 32 bits; beyond pointReach
// it throws StepError, otherwise it narrows without loss.
std::int32_t checkedCoordinate(std::int64_t value)
{
    if (value < -std::int64_t(pointReach) || value > pointReach)
        throw StepError("A point's coordinates must stay between -" + lines::formatInt(pointReach) + " and "
                        + lines::formatInt(pointReach) + ".");
    return std::int32_t(value);
}

}  // namespace

// Example with mapScale 4 and worldSize 2048, a (10, 20), b (30, 5): minX 40, maxX 120, minY 2048
// - 80 = 1968, maxY 2048 - 20 = 2028, centre (80, 1998).
WorldArea worldAreaOf(Pixel a, Pixel b, const project::MapProject& project)
{
    WorldArea area;
    area.minX = std::min(a.x, b.x) * project.mapScale;
    area.maxX = std::max(a.x, b.x) * project.mapScale;
    area.minY = project.worldSize - std::max(a.y, b.y) * project.mapScale;
    area.maxY = project.worldSize - std::min(a.y, b.y) * project.mapScale;
    // The centre is taken in double, not in 32-bit ints, so the difference of the bounds is not
    // limited to their range.
    area.centerX = double(area.minX) + (double(area.maxX) - double(area.minX)) / 2;
    area.centerY = double(area.minY) + (double(area.maxY) - double(area.minY)) / 2;
    return area;
}

std::pair<Pixel, Pixel> pixelsOf(const WorldArea& area, const project::MapProject& project)
{
    // A mapScale below 1 counts as 1, so there is no division by zero; the divisions truncate. The
    // example of worldAreaOf gives back (10, 5) and (30, 20): top-left and bottom-right, whatever
    // order the points had.
    const std::int32_t scale = std::max(project.mapScale, 1);
    return {{area.minX / scale, (project.worldSize - area.maxY) / scale},
            {area.maxX / scale, (project.worldSize - area.minY) / scale}};
}

AreaCapture::AreaCapture()
    : m_bars{{topRest, initialBarLength},
             {bottomRest, initialBarLength},
             {leftRest, initialBarLength},
             {rightRest, initialBarLength}}
{}

void AreaCapture::mainWindowShown()
{
    // Until this or beginArea, no point is active and move does nothing.
    m_activePoint = PointId::Second;
}

Pixel AreaCapture::flagFrame(PointId p) const
{
    const Pixel at = point(p);
    return {at.x - flagOffset.x, at.y - flagOffset.y};
}

void AreaCapture::setPoint(PointId p, Pixel at)
{
    (p == PointId::First ? m_first : m_second) = at;
}

void AreaCapture::placePoint(PointId p, Pixel at)
{
    setPoint(p, {checkedCoordinate(at.x), checkedCoordinate(at.y)});
}

void AreaCapture::move(Direction direction, std::string_view stepText)
{
    // The step is converted before the active point is checked, so a step that is not a whole
    // number throws even when no point is active.
    const std::int64_t step = lines::toInt(stepText);
    if (!m_activePoint)
        return;
    const Pixel at = point(*m_activePoint);
    std::int64_t x = at.x;
    std::int64_t y = at.y;
    switch (direction) {
    case Direction::Left: x -= step; break;
    case Direction::Right: x += step; break;
    case Direction::Up: y -= step; break;
    case Direction::Down: y += step; break;
    }
    // Both coordinates are checked before setPoint, so a refused move leaves the point where it
    // was.
    setPoint(*m_activePoint, {checkedCoordinate(x), checkedCoordinate(y)});
}

void AreaCapture::beginArea()
{
    if (m_state != CaptureState::Idle)
        return;
    m_firstShown = true;
    m_state = CaptureState::PlacingFirst;
    m_activePoint = PointId::First;
}

void AreaCapture::applyFirstPoint()
{
    if (m_state != CaptureState::PlacingFirst)
        return;
    m_secondShown = true;
    m_activePoint = PointId::Second;
    m_state = CaptureState::PlacingSecond;
}

std::optional<SurfaceRect> AreaCapture::applyArea(const project::MapProject& project)
{
    if (!canApplyArea())
        return std::nullopt;
    // Set before the row and column check, so a refused area still shows the bars, at their
    // previous place.
    m_barsShown = true;
    const Pixel g = m_first;
    const Pixel r = m_second;
    if (g.x == r.x || g.y == r.y)
        return std::nullopt;

    const std::int32_t left = std::min(g.x, r.x);
    const std::int32_t right = std::max(g.x, r.x);
    const std::int32_t top = std::min(g.y, r.y);
    const std::int32_t bottom = std::max(g.y, r.y);
    const std::int32_t width = right - left;
    const std::int32_t height = bottom - top;
    // With points (10, 20) and (30, 5): left 10, right 30, top 5, bottom 20, so top and bottom are
    // 20 long and left and right 15.
    m_bars.top = {{left, top}, width};
    m_bars.bottom = {{left, bottom}, width};
    m_bars.left = {{left, top}, height};
    m_bars.right = {{right, top}, height};

    m_area = worldAreaOf(g, r, project);

    // 32-bit linear congruential step, scaled to 0 .. 65534.
    m_penSeed = m_penSeed * 0x08088405u + 1u;
    const auto colour = std::uint32_t((std::uint64_t(m_penSeed) * 65535u) >> 32);

    // Calling applyArea again while in this state reframes the area and advances the colour.
    m_state = CaptureState::PropertiesOpen;
    return SurfaceRect{g, r, colour};
}

void AreaCapture::finishArea()
{
    m_state = CaptureState::Idle;
    m_barsShown = false;
    // Only the positions return to rest; the bar lengths stay from the last frame, and the active
    // point and area() are left as they are.
    m_bars.top.pos = topRest;
    m_bars.bottom.pos = bottomRest;
    m_bars.left.pos = leftRest;
    m_bars.right.pos = rightRest;
    m_first = firstPointStart;
    m_second = secondPointStart;
    m_firstShown = false;
    m_secondShown = false;
}

}  // namespace tarvelon::areas
