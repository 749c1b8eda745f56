#include "areas/RecordedAreas.h"

#include "lines/StepError.h"
#include "lines/Text.h"

namespace tarvelon::areas {

namespace {

// A count, then that many lines.
void appendBlock(lines::LineList& list, const lines::LineList& block)
{
    list.append(lines::formatInt(std::int64_t(block.count())));
    list.append(block);
}

lines::LineList takeBlock(lines::LineList& list)
{
    lines::LineList block;
    const std::int32_t n = lines::toInt(list.at(0));
    for (std::int32_t i = 1; i <= n; ++i)
        block.append(list.at(i));
    for (std::int32_t i = 0; i <= n; ++i)
        list.removeFirst();
    return block;
}

}  // namespace

void RecordedAreas::record(const WorldArea& area, const AreaProperties& in)
{
    if (in.name.empty())
        throw StepError(enterValidName);
    // Without a side line the walk would hand this area's side to the next one.
    if (in.side == Side::None)
        throw StepError(chooseSide);
    m_lastName = in.name;
    m_lastPriority = lines::toInt(in.priorityText);

    const std::string minText = lines::formatInt(area.minX) + ";" + lines::formatInt(area.minY);
    const std::string centreText = lines::formatFloat(area.centerX) + ";" + lines::formatFloat(area.centerY);
    m_entries.push_back(m_lastName + " [ " + minText + " / " + centreText + " ] ==> Prio. ["
                        + lines::formatInt(m_lastPriority) + "]");

    m_createLines.append("aiStrategicArea.create " + m_lastName + " " + lines::formatInt(area.minX) + "/"
                         + lines::formatInt(area.minY) + " " + lines::formatFloat(area.centerX) + "/"
                         + lines::formatFloat(area.centerY) + " " + lines::formatInt(m_lastPriority));
    m_createLines.append(" ");
    m_pendingNames.append(m_lastName);

    // The game compares flag words exactly; these are the spellings real levels use.
    const struct {
        bool ticked;
        const char* flag;
    } flags[] = {
        {in.base, "Base"},
        {in.controlPoint, "ControlPoint"},
        {in.strugglingPoint, "StrongPoint"},
        {in.airfield, "AirField"},
        {in.flank, "Flank"},
        {in.center, "Centre"},
    };
    lines::LineList flagLines;
    for (const auto& f : flags)
        if (f.ticked)
            flagLines.append(std::string("aiStrategicArea.addObjectTypeFlag ") + f.flag);
    appendBlock(m_flagBlocks, flagLines);

    const std::string position = lines::formatFloat(area.centerX - 10) + "/" + lines::formatFloat(area.centerY - 10);
    lines::LineList orderLines;
    orderLines.append("AIStrategicArea.setOrderPosition Infantry " + position);
    if (in.lightVehicles)
        orderLines.append("AIStrategicArea.setOrderPosition Car " + position);
    if (in.heavyVehicles)
        orderLines.append("AIStrategicArea.setOrderPosition Tank " + position);
    appendBlock(m_orderBlocks, orderLines);

    switch (in.side) {
    case Side::Team1: m_sideLines.append("aiStrategicArea.setSide 1"); break;
    case Side::Team2: m_sideLines.append("aiStrategicArea.setSide 2"); break;
    case Side::Neutral: m_sideLines.append("aiStrategicArea.setSide 0"); break;
    case Side::None: break;
    }
}

std::optional<PendingArea> RecordedAreas::takeFirst()
{
    // Visiting a missing area would leave stray lines in every later script.
    if (m_pendingNames.empty())
        return std::nullopt;
    PendingArea area;
    area.name = m_pendingNames.at(0);
    m_pendingNames.removeFirst();
    area.flagLines = takeBlock(m_flagBlocks);
    area.orderLines = takeBlock(m_orderBlocks);
    area.sideLine = m_sideLines.at(0);
    m_sideLines.removeFirst();
    return area;
}

}  // namespace tarvelon::areas
