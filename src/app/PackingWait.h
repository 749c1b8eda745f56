#pragma once

#include "packing/Wait.h"

#include <QString>

#include <functional>

class QWidget;

namespace tarvelon::app {

// Waits for a batch's archive behind a modal progress dialog with Cancel. A timer tests
// every policy.interval and the event loop sleeps in between, so the window stays
// painted, no other step can start, and the program uses next to no processor time.
// A wait whose result is already there ends before the dialog shows. onProgress
// receives each new progress value. Returns Done or Failed with the message to show
// (the batch ended without the archive, the time limit passed, or Cancel).
packing::WaitStatus waitWithProgressDialog(QWidget* parent, packing::ArchiveWait& wait,
                                           const packing::WaitPolicy& policy, const QString& label,
                                           const std::function<void(int)>& onProgress = {});

}  // namespace tarvelon::app
