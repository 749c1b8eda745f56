#include "app/Usable.h"

#include <QTabWidget>
#include <QWidget>

namespace tarvelon::app {

namespace {

using session::FirstPackingState;
using S = UsableState;

constexpr Aspect Enabled = Aspect::Enabled;
constexpr Aspect Visible = Aspect::Visible;

bool firstPackingBegun(const S& s)
{
    return s.run.firstPacking == FirstPackingState::Packing || s.run.firstPacking == FirstPackingState::Done;
}

bool pickedArea(const S& s)
{
    return s.selectedArea >= 0 && std::size_t(s.selectedArea) < s.editor.recorded().areas().size();
}

// The workflow gating: the only place that says when a control of the window can be
// used or is shown. Each step leads only forward: no step disables a tab page or makes
// "Deine Map" or "Start" usable again; the packing link comes back only after a first
// packing that failed or was cancelled, so that it can be tried again. Controls that
// are usable throughout are not listed: the tab "(3) Pathmaps-config + Packing", "Part
// 1", "Advice:", "Packing for the first time", "Part 2", "Network ?" and "Support me".
constexpr Usable windowRules[] = {
    // "(1) Map + Confiles"
    {"pack", Enabled, [](const S& s) { return !s.run.mapPicked; }},
    {"unpack", Enabled, [](const S& s) { return !s.run.mapPicked; }},
    // Also after a cancelled dialog: "OK" then says what is missing.
    {"Button1", Enabled, [](const S& s) { return s.run.sourceAsked; }},
    {"GroupBox7", Enabled, [](const S& s) { return !s.run.mapConfirmed; }},
    {"GroupBox8", Enabled, [](const S& s) { return s.run.mapConfirmed; }},
    {"GroupBox9", Enabled, [](const S& s) { return s.run.mapConfirmed; }},
    {"Memo6", Enabled, [](const S& s) { return s.run.mapConfirmed; }},
    {"ListBox1", Enabled, [](const S& s) { return s.run.generated; }},
    {"t3", Enabled, [](const S& s) { return s.run.generated; }},
    {"Button2", Enabled, [](const S& s) { return !s.run.generated; }},

    // "(2) Areas": the moves by links, and the editor's capture cycle and walk as it
    // reports them.
    {"Label6z", Enabled, [](const S& s) { return s.movesByLinks; }},
    {"Label4z", Enabled, [](const S& s) { return s.movesByLinks; }},
    {"Label5z", Enabled, [](const S& s) { return s.movesByLinks; }},
    {"Label7z", Enabled, [](const S& s) { return s.movesByLinks; }},
    {"Edit1z", Enabled, [](const S& s) { return s.movesByLinks; }},
    {"Label1z", Enabled, [](const S& s) { return s.editor.capture().canBeginArea(); }},
    {"Label2z", Enabled, [](const S& s) { return s.editor.capture().canApplyFirstPoint(); }},
    {"Label8z", Enabled, [](const S& s) { return s.editor.capture().canApplyArea(); }},
    {"areafert", Visible, [](const S& s) { return s.editor.capture().propertiesShown(); }},
    {"GroupBox5z", Visible, [](const S& s) { return s.editor.walk().shown(); }},
    // Recorded areas change until the walk begins, while no area is being captured.
    {"ProposeAreas", Enabled, [](const S& s) { return s.editor.canEditAreas(); }},
    {"GroupBoxAreaEdit", Visible, [](const S& s) { return pickedArea(s) && s.editor.canEditAreas(); }},

    // "(3) Pathmaps-config + Packing"
    {"GroupBox14", Enabled, [](const S& s) { return s.run.areasFinished; }},
    {"GroupBox13", Enabled, [](const S& s) { return s.run.gameFolderConfirmed; }},
    {"Button4", Enabled, [](const S&) { return false; }},  // "Apply": without action
    {"Label42", Visible, [](const S& s) { return !firstPackingBegun(s); }},
    {"packbar", Visible, firstPackingBegun},
    {"Button8", Enabled, [](const S& s) { return s.run.mergeUnpacked; }},

    // "Stats": display only.
    {"t6", Enabled, [](const S&) { return false; }},
};

}  // namespace

std::span<const Usable> usableRules()
{
    return windowRules;
}

void applyUsable(std::span<const Usable> rules, const UsableState& state, QWidget* window, QTabWidget* pages)
{
    for (const bool on : {true, false}) {
        for (const Usable& rule : rules) {
            const bool wanted = rule.when(state);
            if (wanted != on)
                continue;
            QWidget* widget = window->findChild<QWidget*>(rule.control);
            if (!widget) {
                qWarning("Gating names a control that the window does not have: %s", rule.control);
                continue;
            }
            const int tab = pages ? pages->indexOf(widget) : -1;
            if (rule.aspect == Aspect::Visible)
                widget->setVisible(wanted);
            else if (tab >= 0)
                pages->setTabEnabled(tab, wanted);
            else
                widget->setEnabled(wanted);
        }
    }
}

}  // namespace tarvelon::app
