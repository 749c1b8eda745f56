#pragma once

#include "packing/Wait.h"

#include <QString>

#include <functional>

class QWidget;

namespace tarvelon::app {

// Waits for a batch's archive behind a modal progress dialog with Cancel. The event
// loop sleeps until the batch's process ends (or the time limit passes), so the window
// stays painted, no other step can start, and the program uses no processor time
// meanwhile; then the wait's result is tested once. A wait whose batch has ended already
// ends before the dialog shows. onProgress receives each new progress value. Returns
// Done or Failed with the message to show (the batch ended without the archive, the
// time limit passed, or Cancel).
packing::WaitStatus waitWithProgressDialog(QWidget* parent, packing::ArchiveWait& wait,
                                           const packing::WaitPolicy& policy, const QString& label,
                                           const std::function<void(int)>& onProgress = {});

}  // namespace tarvelon::app
