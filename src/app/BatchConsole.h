#pragma once

#include "platform/BatchFile.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSocketNotifier;

namespace tarvelon::app {

// The window "Batch output": shows what a batch prints while it runs, when it has no
// window of its own (no terminal program), and says when it has ended and whether a line
// failed. Closing it while the batch runs only hides it: the output is still read, so
// the batch never blocks on a full pipe. It reads when the pipe has something and when
// the batch's process ends, both told by the event loop; no timer polls. One per batch;
// it goes once the batch has ended and the window is closed.
class BatchConsole : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* title = "Batch output";

    BatchConsole(const std::string& batchFile, platform::BatchProcess batch, QWidget* parent);

    bool ended() const { return m_ended; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void readBatch();
    void append(const std::string& bytes);

    platform::BatchProcess m_batch;
    QString m_name;
    QSocketNotifier* m_outputWatch = nullptr;
    bool m_ended = false;
    QLabel* m_state = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QPushButton* m_close = nullptr;
};

}  // namespace tarvelon::app
