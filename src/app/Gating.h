#pragma once

#include <span>

namespace tarvelon::app {

// The steps that change what the user can reach. Each is raised by its handler once
// the step has done what makes it count (see the table in Gating.cpp).
enum class Gate {
    FormShow,                     // start-up restore done
    SplashClicked,                // Image1Click on Form2
    MapPicked,                    // Image12Click, a map was picked
    SourceDialogDone,             // Image12Click, always, also after a cancelled dialog
    MapConfirmed,                 // Button1Click, the terrain script was read
    Generated,                    // Button2Click, the run completed
    MovesByLinks,                 // RadioButton1Click, "Interval Settings / Key-Movement"
    MovesByKeys,                  // RadioButton2Click, "Use Numpad-Keys to move around"
    AreasFinished,                // Label16zClick, after the last area's neighbours
    GameFolderPicked,             // Image9Click, a file was picked
    GameFolderConfirmed,          // Button5Click, "memory.tvl" was written
    FirstPackingFailed,           // Label42Click, failed or cancelled: the link is back for a new try
    FirstPackingTargetChosen,     // Label42Click, a target was chosen
    FirstPackingArchiveAppeared,  // Label42Click, the archive has appeared
    NetworkUnpacked,              // Button10Click
};

enum class Change { Enable, Disable, Show, Hide, BringToFront };

// One change of one control, named by its object name; "Form2" is the splash window,
// tab pages are enabled and brought to the front through their tab.
struct Effect {
    Change change;
    const char* control;
};

// What the step changes, in the order it changes it.
std::span<const Effect> gateEffects(Gate gate);

}  // namespace tarvelon::app
