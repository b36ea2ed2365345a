#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QQuickWindow;

namespace quellory {

// "After the frame": runs callbacks once the window has presented its next frame, or on the next
// event-loop turn when there is no window or it is not exposed (headless, hidden). Callbacks
// queued before a frame run once, in order, on the GUI thread; those queued while they run wait
// for the following frame.
class FrameScheduler : public QObject {
    Q_OBJECT
public:
    explicit FrameScheduler(QQuickWindow *window = nullptr, QObject *parent = nullptr);
    ~FrameScheduler() override;

    void setWindow(QQuickWindow *window);
    QQuickWindow *window() const;

    void afterFrame(std::function<void()> callback);
    // A view's post-frame step: it runs only while `view` is still mounted (not destroyed), so a view
    // taken down before its first frame leaves a step that does nothing.
    void afterFrame(const QObject *view, std::function<void()> callback);
    std::size_t pendingCallbacks() const { return m_pending.size(); }

private:
    void arm();
    void armNextTurn();
    void runBatch();
    void onFrameSwapped();
    void onWindowGone();

    QPointer<QQuickWindow> m_window;
    std::vector<std::function<void()>> m_pending;
    bool m_waitingForFrame = false;
    bool m_turnPosted = false;
};

} // namespace quellory
