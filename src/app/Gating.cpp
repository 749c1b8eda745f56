#include "app/Gating.h"

namespace tarvelon::app {

namespace {

constexpr Change Enable = Change::Enable;
constexpr Change Disable = Change::Disable;
constexpr Change Show = Change::Show;
constexpr Change Hide = Change::Hide;
constexpr Change BringToFront = Change::BringToFront;

// The workflow gating: the only place where the window's controls become usable or
// unusable, shown or hidden after start-up. Nothing here leads back: no step disables
// a tab page or re-enables "Deine Map" or "Start"; the packing link comes back only
// after a first packing that failed or was cancelled, so that it can be tried again.
// Rows marked "already enabled" change nothing visible but are kept as the workflow
// states them.
constexpr Effect formShow[] = {{Show, "Form2"}};
constexpr Effect splashClicked[] = {{Hide, "Form2"}};
constexpr Effect mapPicked[] = {{Disable, "unpack"}, {Disable, "pack"}};
constexpr Effect sourceDialogDone[] = {{Enable, "Button1"}};
constexpr Effect mapConfirmed[]
    = {{Disable, "GroupBox7"}, {Enable, "GroupBox8"}, {Enable, "GroupBox9"}, {Enable, "Memo6"}};
constexpr Effect generated[] = {{Enable, "ListBox1"}, {Enable, "t3"}, {Disable, "Button2"}};
constexpr Effect movesByLinks[]
    = {{Enable, "Label6z"}, {Enable, "Label4z"}, {Enable, "Label5z"}, {Enable, "Label7z"}, {Enable, "Edit1z"}};
constexpr Effect movesByKeys[]
    = {{Disable, "Label6z"}, {Disable, "Label4z"}, {Disable, "Label5z"}, {Disable, "Label7z"}, {Disable, "Edit1z"}};
constexpr Effect areasFinished[] = {
    {BringToFront, "t4"},   {Enable, "t4"},          // already enabled
    {Enable, "GroupBox12"},                          // already enabled
    {Enable, "GroupBox14"}, {Enable, "GroupBox15"},  // already enabled
};
constexpr Effect gameFolderPicked[] = {{Enable, "GroupBox12"}};  // already enabled
constexpr Effect gameFolderConfirmed[] = {
    {Enable, "GroupBox13"}, {Enable, "GroupBox16"},  // already enabled
};
constexpr Effect firstPackingTargetChosen[] = {{Show, "packbar"}, {Hide, "Label42"}};
constexpr Effect firstPackingFailed[] = {{Hide, "packbar"}, {Show, "Label42"}};
constexpr Effect firstPackingArchiveAppeared[] = {{Enable, "GroupBox17"}};  // already enabled
constexpr Effect networkUnpacked[] = {{Enable, "Button8"}};

// The area editor's capture cycle (new area, apply point and area, the area panel,
// "Fertig") is not listed here: those states are the editor's own (areas::AreaEditor),
// and the tab page shows them as the editor reports them.

}  // namespace

std::span<const Effect> gateEffects(Gate gate)
{
    switch (gate) {
    case Gate::FormShow: return formShow;
    case Gate::SplashClicked: return splashClicked;
    case Gate::MapPicked: return mapPicked;
    case Gate::SourceDialogDone: return sourceDialogDone;
    case Gate::MapConfirmed: return mapConfirmed;
    case Gate::Generated: return generated;
    case Gate::MovesByLinks: return movesByLinks;
    case Gate::MovesByKeys: return movesByKeys;
    case Gate::AreasFinished: return areasFinished;
    case Gate::GameFolderPicked: return gameFolderPicked;
    case Gate::GameFolderConfirmed: return gameFolderConfirmed;
    case Gate::FirstPackingTargetChosen: return firstPackingTargetChosen;
    case Gate::FirstPackingArchiveAppeared: return firstPackingArchiveAppeared;
    case Gate::FirstPackingFailed: return firstPackingFailed;
    case Gate::NetworkUnpacked: return networkUnpacked;
    }
    return {};
}

}  // namespace tarvelon::app
