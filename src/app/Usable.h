#pragma once

#include "areas/AreaEditor.h"
#include "session/Session.h"

#include <span>

class QTabWidget;
class QWidget;

namespace tarvelon::app {

// What the rules read: how far the run has come, the area editor, and the window's own
// choices of how the points move and which recorded area is picked.
struct UsableState {
    const session::RunState& run;
    const areas::AreaEditor& editor;
    bool movesByLinks = false;  // "Interval Settings / Key-Movement" rather than the numpad keys
    int selectedArea = -1;      // index into the recorded areas, -1 for none
};

enum class Aspect { Enabled, Visible };

// One control, by its object name, and when it is usable (a tab page: through its tab)
// or shown.
struct Usable {
    const char* control;
    Aspect aspect;
    bool (*when)(const UsableState&);
};

// The window's rules, one row per control whose state changes in a run (Usable.cpp).
std::span<const Usable> usableRules();

// Sets every control the rules name below window to what its rule says now. Controls
// are enabled and shown before others are disabled and hidden, so that the focus never
// drifts from a control going away into nowhere. A name the window does not have is
// said on the debug output.
void applyUsable(std::span<const Usable> rules, const UsableState& state, QWidget* window, QTabWidget* pages);

}  // namespace tarvelon::app
