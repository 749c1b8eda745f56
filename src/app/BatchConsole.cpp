/*
 * Shows one batch process's captured output in a read-only monospaced text area, with a state
 * label and a Close button above it. Reading is driven by the event loop: the output handle's
 * notifier fires when it is readable, and a BatchEndWatch fires when the process ends. The
 * constructor also reads once right away. readBatch appends each read through append. Only once
 * the process has stopped and its output has ended does readBatch settle success or failure,
 * enable Close and emit batchEnded.
 */
#include "app/BatchConsole.h"

#include "app/BatchEndWatch.h"
#include "app/Widgets.h"
#include "lines/Text.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QVBoxLayout>

namespace tarvelon::app {

BatchConsole::BatchConsole(const std::string& batchFile, platform::BatchProcess batch, QWidget* parent)
    : QWidget(parent), m_batch(std::move(batch)), m_name(fromPath(batchFile))
{
    setObjectName("batchConsole");
    setWindowTitle(fromPath(lines::fileName(batchFile)));

    m_state = makeLabel(this, "batchState", QString(), true);
    m_state->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_output = new QPlainTextEdit(this);
    m_output->setObjectName("batchOutput");
    m_output->setReadOnly(true);
    m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_output->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_output->setAccessibleName("Batch output");
    m_close = makeButton(this, "batchClose", "Close");
    m_close->setEnabled(false);
    m_close->setToolTip("Removes this batch's output once the batch has ended");
    connect(m_close, &QPushButton::clicked, this, &BatchConsole::closeRequested);

    auto* head = new QHBoxLayout;
    head->addWidget(m_state, 1);
    head->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(head);
    layout->addWidget(m_output, 1);

    m_state->setText("\"" + m_name + "\" is running. Its output follows.");
    // A negative handle means there is no pipe to watch, so output is read only by the end
    // callback and the first read.
    if (m_batch.outputHandle() >= 0) {
        m_outputWatch = new QSocketNotifier(qintptr(m_batch.outputHandle()), QSocketNotifier::Read, this);
        connect(m_outputWatch, &QSocketNotifier::activated, this, &BatchConsole::readBatch);
    }
    // The watch is parented to this widget, so it lives as long as the console. Its callback reads
    // the last output and settles the end state.
    new BatchEndWatch(
        m_batch, [this] { readBatch(); }, this);
    // A batch that has already ended gets no end callback, so this first read is the one that can
    // end it.
    readBatch();
}

void BatchConsole::append(const std::string& bytes)
{
    if (bytes.empty())
        return;
    // Line ends of any kind; the batch's text is 8-bit.
    QString text = fromPath(bytes);
    // Only carriage returns are removed: "a\r\nb" becomes "a\nb".
    text.remove(u'\r');
    QScrollBar* bar = m_output->verticalScrollBar();
    // This is sampled before inserting, because the insert raises the maximum. A user who has
    // scrolled up keeps their place.
    const bool atEnd = bar->value() == bar->maximum();
    // The text always goes at the end, wherever the user left the cursor.
    m_output->moveCursor(QTextCursor::End);
    m_output->insertPlainText(text);
    if (atEnd)
        bar->setValue(bar->maximum());
}

void BatchConsole::readBatch()
{
    // Off while reading: the read closes the pipe at its end.
    if (m_outputWatch)
        m_outputWatch->setEnabled(false);
    append(m_batch.readOutput());
    // The notifier is not re-enabled once output has ended, so it stops firing on the closed pipe.
    if (m_outputWatch && !m_batch.outputEnded())
        m_outputWatch->setEnabled(true);
    // Ending needs the process gone and all its output read, and it happens only once.
    if (m_ended || m_batch.running() || !m_batch.outputEnded())
        return;
    m_ended = true;
    const std::optional<int> status = m_batch.exitStatus();
    // An unknown status (an empty optional) is unequal to 0, so it counts as a failure and is
    // shown without the exit-status note.
    m_failed = status != 0;
    if (!m_failed) {
        m_state->setText("\"" + m_name + "\" has ended.");
    } else {
        setTextColor(m_state, Qt::red);
        m_state->setText("\"" + m_name + "\" has ended with errors"
                         + (status ? QString(" (exit status %1)").arg(*status) : QString())
                         + ". The lines below show which command failed.");
    }
    m_close->setEnabled(true);
    emit batchEnded(m_failed);
}

}  // namespace tarvelon::app
