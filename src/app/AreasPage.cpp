#include "app/AreasPage.h"

namespace tarvelon::app {

AreasPage::AreasPage(project::MapProject& project, Prompts& prompts, QWidget* parent)
    : TabPage("t3"), m_project(project), m_prompts(prompts)
{
    setParent(parent);
}

void AreasPage::FormShow()
{
    // Nothing to select until the area editor's points exist.
}

} // namespace tarvelon::app
