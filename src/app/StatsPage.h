#pragma once

#include "app/Widgets.h"
#include "intake/InspectMap.h"

#include <span>

class QLabel;

namespace tarvelon::app {

// The tab page "Stats", object name t6: what the map inspection found, for display only.
class StatsPage : public TabPage {
    Q_OBJECT
public:
    StatsPage();

    // The page's fixed texts (Widgets.h), as it is built from them.
    static std::span<const Caption> captions();

    void showMap(const intake::MapStats& stats);

private:
    struct StatsTab {
        QLabel* Label30;
        QLabel* Label31;
        QLabel* Label32;
        QLabel* Label33;
    } m_stats{};
};

}  // namespace tarvelon::app
