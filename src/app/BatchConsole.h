#pragma once

#include "platform/BatchFile.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;

namespace tarvelon::app {

// One batch's output in the output panel's page "Batch output", when the batch has no
// window of its own (no terminal program): what it prints while it runs, then whether
// it has ended well or which line failed. It reads when the pipe has something and
// when the batch's process ends, both told by the event loop, whether it is shown or
// not, so the batch never blocks on a full pipe; no timer polls. Its window title names
// the batch file, for the panel's list of batches.
class BatchConsole : public QWidget {
    Q_OBJECT
public:
    BatchConsole(const std::string& batchFile, platform::BatchProcess batch, QWidget* parent);

    bool ended() const { return m_ended; }
    bool failed() const { return m_failed; }

signals:
    // Once, when the batch has ended and all its output is read.
    void batchEnded(bool failed);
    // "Close", usable once the batch has ended: its output may go.
    void closeRequested();

private:
    void readBatch();
    void append(const std::string& bytes);

    platform::BatchProcess m_batch;
    QString m_name;
    QSocketNotifier* m_outputWatch = nullptr;
    bool m_ended = false;
    bool m_failed = false;
    QLabel* m_state = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace tarvelon::app
