#include "app/PackingWait.h"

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

    QProgressDialog dialog(label, "Cancel", 0, 0, parent);
    dialog.setObjectName("packingWait");
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setMinimumDuration(0);

    QTimer timer;
    timer.setInterval(int(policy.interval.count()));
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
        status = test();
        if (status.state != State::Waiting) {
            timer.stop();
            dialog.accept();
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

} // namespace tarvelon::app
