/*
 * Runs a celebration's timeline, starting after a frame rather than in the constructor. Under
 * reduced motion it jumps to the end state; otherwise it starts the entrance and a repeating
 * decorative animation, and two timers call entranceChanged() at the feedback and details
 * thresholds. One-way flags keep each step from happening twice, and changed() tells listeners
 * when to read the state again.
 */
#include "ui/widgets/goal_celebration_state.h"

#include "platform/async/frame_scheduler.h"

#include <chrono>

namespace quellory {

GoalCelebrationState::GoalCelebrationState(Scheduler &scheduler, FrameScheduler &frames, GoalCelebrationPorts ports,
                                           bool reducedMotion, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_ports(std::move(ports)), m_reducedMotion(reducedMotion)
{
    frames.afterFrame(this, [this] { afterFirstFrame(); });
}

GoalCelebrationState::~GoalCelebrationState() = default;

// Created on first use; until then entrance() reports 0 without creating it.
AnimationController &GoalCelebrationState::entranceController()
{
    if (!m_entrance)
        m_entrance.emplace(m_scheduler.clock(), CelebrationTiming::entrance);
    return *m_entrance;
}

double GoalCelebrationState::entrance() const
{
    return m_entrance ? m_entrance->value() : 0.0;
}

void GoalCelebrationState::afterFirstFrame()
{
    if (m_reducedMotion) {
        m_feedbackPlayed = true;
        if (m_ports.celebrationFeedback)
            m_ports.celebrationFeedback(false);
        entranceController().setValue(1.0);
        m_detailsShown = true;
        emit changed();
        return;
    }
    entranceController().forward();
    m_decorative.emplace(m_scheduler.clock(), CelebrationTiming::decorative);
    m_decorative->repeat();
    // The entrance runs linearly in time: its thresholds fall at fixed points of its 1.5 s.
    const auto at = [](double fraction) {
        // Scaling by a double gives a fractional duration, so it is cast back to Duration: a
        // fraction of 0.5 would mean 750 ms.
        return std::chrono::duration_cast<Duration>(CelebrationTiming::entrance * fraction);
    };
    m_feedbackTimer = m_scheduler.singleShot(at(CelebrationTiming::feedbackAt), [this] { entranceChanged(entrance()); });
    m_detailsTimer = m_scheduler.singleShot(at(CelebrationTiming::detailsAt), [this] { entranceChanged(entrance()); });
    emit changed();
}

// Each call checks both thresholds, so a value past both plays the feedback and then shows the
// details. Only the details step emits changed().
void GoalCelebrationState::entranceChanged(double value)
{
    bool changedNow = false;
    if (!m_feedbackPlayed && value >= CelebrationTiming::feedbackAt) {
        m_feedbackPlayed = true;
        if (m_ports.celebrationFeedback)
            m_ports.celebrationFeedback(true);
    }
    if (!m_detailsShown && value >= CelebrationTiming::detailsAt) {
        m_detailsShown = true;
        changedNow = true;
    }
    if (changedNow)
        emit changed();
}

bool GoalCelebrationState::keyEvent(int key, bool pressed, bool autoRepeat)
{
    // Releases and auto-repeats are refused, so holding Escape down dismisses once.
    if (key != Qt::Key_Escape || !pressed || autoRepeat)
        return false;
    dismiss();
    return true;
}

void GoalCelebrationState::dismiss()
{
    if (m_dismissing)
        return;
    // Set before the signal and the port run, so a dismiss() called from either returns at once
    // and the port is not called twice.
    m_dismissing = true;
    emit changed();
    if (m_ports.dismiss)
        m_ports.dismiss();
}

} // namespace quellory
