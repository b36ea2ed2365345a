#pragma once

// The life of a goal's celebration card: after its first frame the card comes in over 1.5 s while
// a decorative loop runs every 6 s; the feedback plays once as the entrance passes 40 % (with the
// stronger haptic) and the details show once it passes 60 %. Under reduced motion the card stands at
// its end at once, the feedback plays without the stronger haptic and nothing loops. A key-down of
// Escape dismisses it once.

#include "platform/async/scheduler.h"
#include "ui/widgets/animation_controller.h"

#include <QObject>

#include <functional>
#include <optional>

namespace quellory {

class FrameScheduler;

namespace CelebrationTiming {
inline constexpr auto entrance = std::chrono::milliseconds(1500);
inline constexpr auto decorative = std::chrono::milliseconds(6000);
inline constexpr double feedbackAt = 0.4;
inline constexpr double detailsAt = 0.6;
} // namespace CelebrationTiming

struct GoalCelebrationPorts {
    // The celebration's sound and haptics; `strongHaptic` off under reduced motion.
    std::function<void(bool strongHaptic)> celebrationFeedback;
    // The card's own dismissal (its exit and what follows it).
    std::function<void()> dismiss;
};

class GoalCelebrationState : public QObject {
    Q_OBJECT
    Q_PROPERTY(double entrance READ entrance NOTIFY changed)
    Q_PROPERTY(bool detailsShown READ detailsShown NOTIFY changed)
    Q_PROPERTY(bool dismissing READ dismissing NOTIFY changed)
    Q_PROPERTY(bool decorativeRunning READ decorativeRunning NOTIFY changed)
    Q_PROPERTY(int entranceMs READ entranceMs CONSTANT)
    Q_PROPERTY(int decorativeMs READ decorativeMs CONSTANT)

public:
    GoalCelebrationState(Scheduler &scheduler, FrameScheduler &frames, GoalCelebrationPorts ports,
                         bool reducedMotion, QObject *parent = nullptr);
    ~GoalCelebrationState() override;

    double entrance() const;
    bool feedbackPlayed() const { return m_feedbackPlayed; }
    bool detailsShown() const { return m_detailsShown; }
    bool dismissing() const { return m_dismissing; }
    bool decorativeRunning() const { return m_decorative && m_decorative->isRepeating(); }
    // The decorative loop's place, 0..1 (0 while it does not run).
    double decorative() const { return m_decorative ? m_decorative->value() : 0.0; }
    static int entranceMs() { return int(CelebrationTiming::entrance.count()); }
    static int decorativeMs() { return int(CelebrationTiming::decorative.count()); }

    // A key event the window passed on while the card exists; true when it was handled (a key-down of
    // Escape, also while already dismissing).
    Q_INVOKABLE bool keyEvent(int key, bool pressed, bool autoRepeat);
    // The button's, the backdrop's and a back request's dismissal; once.
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    void afterFirstFrame();
    void entranceChanged(double value);
    AnimationController &entranceController();

    Scheduler &m_scheduler;
    GoalCelebrationPorts m_ports;
    bool m_reducedMotion;
    std::optional<AnimationController> m_entrance;
    std::optional<AnimationController> m_decorative;
    Timer m_feedbackTimer;
    Timer m_detailsTimer;
    bool m_feedbackPlayed = false;
    bool m_detailsShown = false;
    bool m_dismissing = false;
};

} // namespace quellory
