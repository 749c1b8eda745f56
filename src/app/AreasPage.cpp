#include "app/AreasPage.h"

namespace tarvelon::app {

AreasPage::AreasPage(project::MapProject& project, Prompts& prompts, QWidget* parent)
    : QWidget(parent), m_project(project), m_prompts(prompts)
{
    setObjectName("t3");
}

void AreasPage::FormShow()
{
    // Nothing to select until the area editor's points exist.
}

} // namespace tarvelon::app
