#include "platform/async/frame_scheduler.h"

#include <QMetaObject>
#include <QQuickWindow>

namespace quellory {

FrameScheduler::FrameScheduler(QQuickWindow *window, QObject *parent) : QObject(parent)
{
    setWindow(window);
}

FrameScheduler::~FrameScheduler() = default;

void FrameScheduler::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (window) {
        // frameSwapped comes from the render thread with the threaded loop; queue it to ours.
        connect(window, &QQuickWindow::frameSwapped, this, &FrameScheduler::onFrameSwapped,
                Qt::QueuedConnection);
        // A frame never comes for a hidden or destroyed window; do not keep callbacks waiting.
        connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (!visible)
                onWindowGone();
        });
        connect(window, &QObject::destroyed, this, &FrameScheduler::onWindowGone);
    }
    if (!m_pending.empty())
        onWindowGone();
}

QQuickWindow *FrameScheduler::window() const
{
    return m_window;
}

void FrameScheduler::afterFrame(std::function<void()> callback)
{
    m_pending.push_back(std::move(callback));
    arm();
}

void FrameScheduler::afterFrame(const QObject *view, std::function<void()> callback)
{
    afterFrame([mounted = QPointer<const QObject>(view), callback = std::move(callback)] {
        if (mounted)
            callback();
    });
}

void FrameScheduler::arm()
{
    if (m_waitingForFrame || m_turnPosted)
        return;
    if (m_window && m_window->isExposed()) {
        m_waitingForFrame = true;
        m_window->update();
    } else {
        armNextTurn();
    }
}

void FrameScheduler::armNextTurn()
{
    if (m_turnPosted)
        return;
    m_turnPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_turnPosted = false;
            runBatch();
        },
        Qt::QueuedConnection);
}

void FrameScheduler::onFrameSwapped()
{
    if (!m_waitingForFrame)
        return;
    m_waitingForFrame = false;
    runBatch();
}

void FrameScheduler::onWindowGone()
{
    m_waitingForFrame = false;
    if (!m_pending.empty())
        armNextTurn();
}

void FrameScheduler::runBatch()
{
    // Callbacks queued from inside the batch belong to the next frame.
    auto batch = std::exchange(m_pending, {});
    QPointer<FrameScheduler> self(this);
    for (auto &callback : batch)
        callback();
    if (self && !m_pending.empty())
        arm();
}

} // namespace quellory
