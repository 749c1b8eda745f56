#include "areas/AreaEditor.h"

#include "lines/StepError.h"
#include "lines/Text.h"
#include "platform/Files.h"
#include "project/Settings.h"

#include <algorithm>

namespace tarvelon::areas {

namespace {

// Where the bars wait, hidden, between areas. Their length before the first area is
// our own choice; after that each keeps the length of the last frame.
constexpr Pixel linksRest{656, 240};
constexpr Pixel rechtsRest{672, 248};
constexpr Pixel obenRest{624, 360};
constexpr Pixel untenRest{632, 376};
constexpr std::int32_t initialBarLength = 40;

constexpr char scriptName[] = "StrategicAreas.con";

std::int32_t checkedCoordinate(std::int64_t value)
{
    if (value < -std::int64_t(pointReach) || value > pointReach)
        throw StepError("A point's coordinates must stay between -" + lines::formatInt(pointReach) + " and "
                        + lines::formatInt(pointReach) + ".");
    return std::int32_t(value);
}

}  // namespace

AreaEditor::AreaEditor()
    : m_oben{obenRest, initialBarLength}, m_unten{untenRest, initialBarLength}, m_links{linksRest, initialBarLength},
      m_rechts{rechtsRest, initialBarLength}
{}

void AreaEditor::mainWindowShown()
{
    m_activePoint = PointId::Second;
}

Pixel AreaEditor::flagFrame(PointId p) const
{
    const Pixel at = point(p);
    return {at.x - flagOffset.x, at.y - flagOffset.y};
}

void AreaEditor::setPoint(PointId p, Pixel at)
{
    (p == PointId::First ? m_first : m_second) = at;
}

void AreaEditor::placePoint(PointId p, Pixel at)
{
    setPoint(p, {checkedCoordinate(at.x), checkedCoordinate(at.y)});
}

void AreaEditor::move(Direction direction, std::string_view stepText)
{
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
    setPoint(*m_activePoint, {checkedCoordinate(x), checkedCoordinate(y)});
}

void AreaEditor::label1z()
{
    if (m_state != CaptureState::Idle)
        return;
    m_firstShown = true;
    m_state = CaptureState::PlacingFirst;
    m_activePoint = PointId::First;
}

void AreaEditor::label2z()
{
    if (m_state != CaptureState::PlacingFirst)
        return;
    m_secondShown = true;
    m_activePoint = PointId::Second;
    m_state = CaptureState::PlacingSecond;
}

std::optional<SurfaceRect> AreaEditor::label8z(const project::MapProject& project)
{
    if (!label8zEnabled())
        return std::nullopt;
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
    m_oben = {{left, top}, width};
    m_unten = {{left, bottom}, width};
    m_links = {{left, top}, height};
    m_rechts = {{right, top}, height};

    m_areaMinX = left * project.mapScale;
    m_areaMaxX = right * project.mapScale;
    m_areaMinY = project.worldSize - bottom * project.mapScale;
    m_areaMaxY = project.worldSize - top * project.mapScale;
    m_areaCenterX = double(m_areaMinX) + (double(m_areaMaxX) - double(m_areaMinX)) / 2;
    m_areaCenterY = double(m_areaMinY) + (double(m_areaMaxY) - double(m_areaMinY)) / 2;

    // 32-bit linear congruential step, scaled to 0 .. 65534.
    m_penSeed = m_penSeed * 0x08088405u + 1u;
    const auto colour = std::uint32_t((std::uint64_t(m_penSeed) * 65535u) >> 32);

    m_state = CaptureState::PropertiesOpen;
    return SurfaceRect{g, r, colour};
}

void AreaEditor::label9z(const AreaProperties& in)
{
    if (m_state != CaptureState::PropertiesOpen)
        return;
    if (in.edit2z.empty())
        throw StepError(enterValidName);
    // Without a side line the walk would hand this area's side to the next one.
    if (in.side == Side::None)
        throw StepError(chooseSide);
    m_areaName = in.edit2z;
    m_areaPriority = lines::toInt(in.edit3z);

    const std::string minText = lines::formatInt(m_areaMinX) + ";" + lines::formatInt(m_areaMinY);
    const std::string centreText = lines::formatFloat(m_areaCenterX) + ";" + lines::formatFloat(m_areaCenterY);
    m_listBox1z.push_back(m_areaName + " [ " + minText + " / " + centreText + " ] ==> Prio. ["
                          + lines::formatInt(m_areaPriority) + "]");

    m_memo1z.append("aiStrategicArea.create " + m_areaName + " " + lines::formatInt(m_areaMinX) + "/"
                    + lines::formatInt(m_areaMinY) + " " + lines::formatFloat(m_areaCenterX) + "/"
                    + lines::formatFloat(m_areaCenterY) + " " + lines::formatInt(m_areaPriority));
    m_memo1z.append(" ");
    m_memo2z.append(m_areaName);

    const struct {
        bool ticked;
        const char* flag;
    } flags[] = {
        {in.basis, "Base"},   {in.cp, "ControlPoint"}, {in.strong, "StrongPoint"},
        {in.air, "airfield"}, {in.flanke, "flank"},    {in.center, "center"},
    };
    m_tempm.clear();
    for (const auto& f : flags)
        if (f.ticked)
            m_tempm.append(std::string("aiStrategicArea.addObjectTypeFlag ") + f.flag);
    m_params.append(lines::formatInt(std::int64_t(m_tempm.count())));
    m_params.append(m_tempm);
    m_tempm.clear();

    const std::string position = lines::formatFloat(m_areaCenterX - 10) + "/" + lines::formatFloat(m_areaCenterY - 10);
    m_tempm.append("AIStrategicArea.setOrderPosition Infantry " + position);
    if (in.leicht)
        m_tempm.append("AIStrategicArea.setOrderPosition Car " + position);
    if (in.schwer)
        m_tempm.append("AIStrategicArea.setOrderPosition Tank " + position);
    m_vparams.append(lines::formatInt(std::int64_t(m_tempm.count())));
    m_vparams.append(m_tempm);
    m_tempm.clear();

    switch (in.side) {
    case Side::Team1: m_sides.append("aiStrategicArea.setSide 1"); break;
    case Side::Team2: m_sides.append("aiStrategicArea.setSide 2"); break;
    case Side::Neutral: m_sides.append("aiStrategicArea.setSide 0"); break;
    case Side::None: break;
    }

    m_state = CaptureState::Idle;
    m_barsShown = false;
    m_oben.pos = obenRest;
    m_unten.pos = untenRest;
    m_links.pos = linksRest;
    m_rechts.pos = rechtsRest;
    m_first = firstPointStart;
    m_second = secondPointStart;
    m_firstShown = false;
    m_secondShown = false;
    m_memo3z.clear();
}

void AreaEditor::image2z()
{
    m_neighboursShown = true;
    m_label13z = m_memo2z.at(0) + " ist Nachbar von: ";
    for (const auto& name : m_memo2z.lines())
        m_checkListBox1.push_back({name, false});
}

WalkStep AreaEditor::label16z(const project::MapProject& project, const std::vector<bool>& ticked)
{
    if (!m_neighboursShown)
        return {};
    for (std::size_t i = 0; i < m_checkListBox1.size(); ++i)
        m_checkListBox1[i].ticked = i < ticked.size() && ticked[i];

    // Visiting a missing area would leave stray lines in every later script.
    if (m_memo2z.empty())
        return m_scriptWriteFailed ? writeScript(project) : WalkStep{};

    m_aread.append("aiStrategicArea.setActive " + m_memo2z.at(0));
    m_memo2z.removeFirst();
    for (const auto& c : m_checkListBox1)
        if (c.ticked)
            m_aread.append("AIStrategicArea.addNeighbour " + c.text);

    const auto takeBlock = [this](lines::LineList& list) {
        const std::int32_t n = lines::toInt(list.at(0));
        for (std::int32_t i = 1; i <= n; ++i)
            m_aread.append(list.at(i));
        for (std::int32_t i = 0; i <= n; ++i)
            list.removeFirst();
    };
    takeBlock(m_params);
    takeBlock(m_vparams);
    m_aread.append(m_sides.at(0));
    m_sides.removeFirst();
    m_aread.append("");

    m_label13z = m_memo2z.at(0) + " ist Nachbar von: ";
    for (auto& c : m_checkListBox1)
        c.ticked = false;

    if (!m_memo2z.empty())
        return {};
    return writeScript(project);
}

WalkStep AreaEditor::writeScript(const project::MapProject& project)
{
    m_memo3z.clear();
    m_memo3z.append(std::string("rem *** WorX done by Kestrano's tArVeLoN ... ")
                    + project::settings::authorWebAddress());
    m_memo3z.append(m_memo1z);
    m_memo3z.append("");
    m_memo3z.append(" ");
    m_memo3z.append(" ");
    m_memo3z.append(m_aread);
    m_memo3z.append("");

    m_scriptWriteFailed = true;
    platform::writeLines(project.mapFolder + "AI\\" + scriptName, m_memo3z);
    m_scriptWriteFailed = false;
    m_memo3z.clear();
    return {WalkNext::ScriptWritten, scriptName, project.mapFolder + "AI/"};
}

}  // namespace tarvelon::areas
