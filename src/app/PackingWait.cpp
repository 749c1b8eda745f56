#include "app/PackingWait.h"

#include "app/BatchEndWatch.h"
#include "app/Widgets.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>

namespace tarvelon::app {

packing::WaitStatus waitWithProgressDialog(QWidget* parent, packing::ArchiveWait& wait,
                                           const packing::WaitPolicy& policy, const QString& label,
                                           const std::function<void(int)>& onProgress)
{
    using State = packing::WaitStatus::State;
    packing::TimedWait timed(wait, policy);
    const auto test = [&] {
        packing::WaitStatus status = timed.check();
        if (status.progress >= 0 && onProgress)
            onProgress(status.progress);
        return status;
    };
    packing::WaitStatus status = test();
    if (status.state != State::Waiting)
        return status;

    // No bar of its own: a busy indicator would repaint all the time, and the window's
    // own progress bar shows how far the first packing has come.
    QProgressDialog dialog(parent);
    dialog.setObjectName("packingWait");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setCancelButtonText("Cancel");
    if (auto* bar = dialog.findChild<QProgressBar*>())
        bar->hide();
    dialog.setLabelText(label + "\n\nWaiting for " + fromPath(wait.awaited()) + ".");
    dialog.setMinimumDuration(0);

    // Two things end the wait: the batch's process ending, which wakes the event loop
    // through its notifier, and the time limit, one timer set once.
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    const auto settle = [&] {
        status = test();
        if (status.state != State::Waiting)
            dialog.accept();
        else if (!limit.isActive())
            limit.start(std::max(timed.remaining(), std::chrono::milliseconds(1)));  // woken a hair early
    };
    const BatchEndWatch end(timed.batch(), settle);
    QObject::connect(&limit, &QTimer::timeout, &dialog, settle);
    limit.start(timed.remaining());
    // Cancel (button, Escape or closing the dialog) hides the dialog, which ends exec.
    dialog.exec();
    limit.stop();
    if (status.state == State::Waiting)
        status = timed.cancel();
    return status;
}

}  // namespace tarvelon::app
