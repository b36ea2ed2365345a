#pragma once

// The drag rule of a swipeable row: the raw sideways distance, damped past 120, arms an action at
// 80 and runs it on release. A side without an action cannot be dragged towards.

#include <QObject>

namespace quellory {

class ProviderContainer;

inline constexpr double kSwipeActionDistance = 80;
inline constexpr double kSwipeDampingStart = 120;

// The swipe's feedback through the window's haptics: the confirm tick when a drag arms an action
// (`armed`), the selection tick when a release runs it.
void playSwipeFeedback(ProviderContainer &container, bool armed);

// The shown offset of a raw drag distance: beyond 120 each further pixel moves 0.2.
double dampedSwipeOffset(double raw);

class SwipeTracker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    // The trailing action is revealed by dragging towards the leading edge (a negative offset).
    Q_PROPERTY(bool hasLeading READ hasLeading WRITE setHasLeading NOTIFY changed)
    Q_PROPERTY(bool hasTrailing READ hasTrailing WRITE setHasTrailing NOTIFY changed)
    Q_PROPERTY(double offset READ offset NOTIFY changed)
    Q_PROPERTY(bool armed READ armed NOTIFY changed)
    Q_PROPERTY(bool dragging READ dragging NOTIFY changed)
    // The offset at the last release, from which the snap back starts.
    Q_PROPERTY(double releasedAt READ releasedAt NOTIFY changed)

public:
    using QObject::QObject;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool hasLeading() const { return m_hasLeading; }
    void setHasLeading(bool has);
    bool hasTrailing() const { return m_hasTrailing; }
    void setHasTrailing(bool has);
    double offset() const { return dampedSwipeOffset(m_raw); }
    bool armed() const { return m_armed; }
    bool dragging() const { return m_dragging; }
    double releasedAt() const { return m_releasedAt; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void update(double delta);
    // Runs the armed side's action (signals), then resets the offset and armed at once; the view
    // snaps back from releasedAt and calls snapBackDone.
    Q_INVOKABLE void end();
    Q_INVOKABLE void snapBackDone();

signals:
    void changed();
    void confirmTick();
    void swipeFeedback();
    void leadingTriggered();
    void trailingTriggered();

private:
    bool m_enabled = true;
    bool m_hasLeading = false;
    bool m_hasTrailing = false;
    double m_raw = 0;
    bool m_armed = false;
    bool m_dragging = false;
    double m_releasedAt = 0;
};

} // namespace quellory
