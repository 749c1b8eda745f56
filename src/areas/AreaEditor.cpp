#include "areas/AreaEditor.h"

namespace tarvelon::areas {

void AreaEditor::recordArea(const AreaProperties& properties)
{
    if (m_capture.state() != CaptureState::PropertiesOpen)
        return;
    m_recorded.record(m_capture.area(), properties);
    m_capture.finishArea();
    m_walk.dropScript();
}

}  // namespace tarvelon::areas
