#include "app/PackingWait.h"

#include "app/Widgets.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

namespace tarvelon::app {

packing::WaitStatus waitWithProgressDialog(QWidget* parent, packing::ArchiveWait& wait,
                                           const packing::WaitPolicy& policy, const QString& label,
                                           const std::function<void(int)>& onProgress)
{
    using State = packing::WaitStatus::State;
    packing::TimedWait timed(wait, policy);
    const auto test = [&] {
        packing::WaitStatus status = timed.poll();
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
    const auto describe = [&] { dialog.setLabelText(label + "\n\nWaiting for " + fromPath(wait.awaited()) + "."); };
    describe();
    dialog.setMinimumDuration(0);

    QTimer timer;
    timer.setInterval(int(policy.interval.count()));
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
        status = test();
        if (status.state != State::Waiting) {
            timer.stop();
            dialog.accept();
        } else if (status.progress >= 0) {
            describe();
        }
    });
    timer.start();
    // Cancel (button, Escape or closing the dialog) hides the dialog, which ends exec.
    dialog.exec();
    timer.stop();
    if (status.state == State::Waiting)
        status = timed.cancel();
    return status;
}

}  // namespace tarvelon::app
