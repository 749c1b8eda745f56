#pragma once

#include "platform/BatchFile.h"

#include <QObject>

#include <functional>

namespace tarvelon::app {

// Calls onEnd once, from the event loop, when a batch's process has ended: a notifier
// watches the process's end (a pidfd on Linux, the process handle on Windows), so the
// event loop sleeps until then and no timer polls. A batch that has ended already or
// never started has nothing to watch (watching() is false) and never calls back.
class BatchEndWatch : public QObject {
public:
    BatchEndWatch(const platform::BatchProcess& batch, std::function<void()> onEnd, QObject* parent = nullptr);
    bool watching() const { return m_end.valid(); }

private:
    platform::ProcessEnd m_end;
    std::function<void()> m_onEnd;
};

}  // namespace tarvelon::app
