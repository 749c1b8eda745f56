#include "app/BatchEndWatch.h"

#ifdef _WIN32
#include <QWinEventNotifier>
#else
#include <QSocketNotifier>
#endif

namespace tarvelon::app {

BatchEndWatch::BatchEndWatch(const platform::BatchProcess& batch, std::function<void()> onEnd, QObject* parent)
    : QObject(parent), m_end(batch.end()), m_onEnd(std::move(onEnd))
{
    if (!m_end.valid())
        return;
#ifdef _WIN32
    auto* notifier = new QWinEventNotifier(m_end.native(), this);
    connect(notifier, &QWinEventNotifier::activated, this, [this, notifier] {
#else
    auto* notifier = new QSocketNotifier(qintptr(m_end.native()), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, notifier] {
#endif
        // The end stays signalled: once is enough.
        notifier->setEnabled(false);
        if (m_onEnd)
            m_onEnd();
    });
}

}  // namespace tarvelon::app
