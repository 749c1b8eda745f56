#pragma once

#include "app/Widgets.h"
#include "project/MapProject.h"

namespace tarvelon::app {

class Prompts;

// The tab page "(2) Areas", object name t3: the strategic area editor. It is disabled
// until the addon has been generated. Its content comes with the area editor; Form1
// only creates the page and tells it when the window is first shown.
class AreasPage : public TabPage {
    Q_OBJECT
public:
    AreasPage(project::MapProject& project, Prompts& prompts, QWidget* parent = nullptr);

    // Start-up: the move commands act on the second point until a new area is begun.
    void FormShow();

private:
    project::MapProject& m_project;
    Prompts& m_prompts;
};

} // namespace tarvelon::app
