/*
 * Animates two pupils, an eyelid and a squash as plain numbers that a periodic ticker advances.
 * Pointer changes set pupil targets, while a tap or the blink timer starts a blink; each makes
 * sure the ticker runs, and onFrame() passes the elapsed time to step(). The ticker stops once
 * nothing moves, so new motion has to call ensureTicking(). With reduced motion no timer runs and
 * the pupils jump to their targets.
 */
#include "features/account/login/app_logo_model.h"

#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace quellory {

namespace {

constexpr double kEyeY = 0.518;
constexpr double kLeftEyeX = 0.375;
constexpr double kRightEyeX = 0.625;
constexpr double kCloseSeconds = 0.08;
constexpr double kHoldSeconds = 0.04;
constexpr double kOpenSeconds = 0.12;
constexpr double kSquashSeconds = 0.5;
// Below this a pupil counts as arrived (a hundredth of a pixel).
constexpr double kSettled = 0.01;

bool settled(QPointF current, QPointF target)
{
    return std::abs(current.x() - target.x()) < kSettled && std::abs(current.y() - target.y()) < kSettled;
}

} // namespace

QPointF logoEyeTarget(QPointF eyeCentre, QPointF pointer, double width)
{
    const QPointF d = pointer - eyeCentre;
    const double r = std::hypot(d.x(), d.y());
    if (r == 0)
        return {};
    const double a = std::atan2(d.y(), d.x());
    // The offset grows with distance but stays below 3% of the width. At width 100 and distance
    // 200 it is 3 * (1 - e^-1), about 1.9.
    const double reach = 0.03 * width * (1 - std::exp(-r / 200));
    return {std::cos(a) * reach, std::sin(a) * reach};
}

AppLogoModel::AppLogoModel(Scheduler &scheduler, bool reducedMotion, std::function<int(int)> random, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_reducedMotion(reducedMotion), m_random(std::move(random))
{
    if (!m_random)
        m_random = [](int bound) { return int(QRandomGenerator::global()->bounded(bound)); };
    scheduleBlink();
}

AppLogoModel::~AppLogoModel() = default;

void AppLogoModel::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    if (reduced) {
        m_ticker.cancel();
        m_blinkTimer.cancel();
        m_previousFrame.reset();
        // With the ticker cancelled, step() no longer carries the pupils, so they are put at their
        // targets at once.
        m_left = m_leftTarget;
        m_right = m_rightTarget;
        m_lid = 0;
        m_blinking = false;
        m_squashing = false;
        m_scaleX = m_scaleY = 1;
        Q_EMIT frameChanged();
    } else {
        scheduleBlink();
    }
}

void AppLogoModel::setPointer(QPointF local)
{
    setTargets(logoEyeTarget({kLeftEyeX * kSize, kEyeY * kSize}, local, kSize),
               logoEyeTarget({kRightEyeX * kSize, kEyeY * kSize}, local, kSize));
}

void AppLogoModel::clearPointer()
{
    setTargets({}, {});
}

void AppLogoModel::setTargets(QPointF left, QPointF right)
{
    m_leftTarget = left;
    m_rightTarget = right;
    if (m_reducedMotion) {
        if (m_left != left || m_right != right) {
            m_left = left;
            m_right = right;
            Q_EMIT frameChanged();
        }
        return;
    }
    ensureTicking();
}

void AppLogoModel::tap()
{
    if (m_reducedMotion || m_squashing)
        return;
    m_squashing = true;
    m_squashTime = 0;
    // A blink already under way runs on beside the squash and is not restarted.
    if (!m_blinking)
        startBlink();
    ensureTicking();
}

void AppLogoModel::startBlink()
{
    // A tap can come before the scheduled blink, whose timer would otherwise fire as well. The
    // next one is scheduled when the lid has reopened.
    m_blinkTimer.cancel();
    m_blinking = true;
    m_closing = true;
    m_hold = 0;
    ensureTicking();
}

void AppLogoModel::scheduleBlink()
{
    if (m_reducedMotion)
        return;
    const auto delay = kBlinkPause + std::chrono::milliseconds(m_random(kBlinkSpreadMs));
    m_blinkTimer = m_scheduler.singleShot(delay, [this] { startBlink(); });
}

void AppLogoModel::ensureTicking()
{
    if (m_ticker.isActive())
        return;
    // The first frame then only records the time. Without this, the idle period would count as one
    // huge step.
    m_previousFrame.reset();
    m_ticker = m_scheduler.periodic(kFrameInterval, [this] { onFrame(); });
}

void AppLogoModel::onFrame()
{
    const TimePoint now = m_scheduler.now();
    if (!m_previousFrame) {
        m_previousFrame = now;
        return;
    }
    const double dt = std::chrono::duration<double>(now - *m_previousFrame).count();
    m_previousFrame = now;
    if (step(dt))
        Q_EMIT frameChanged();
    // Exact comparison works because step() assigns the target itself once a pupil is close
    // enough.
    const bool idle = !m_blinking && !m_squashing && m_left == m_leftTarget && m_right == m_rightTarget;
    if (idle)
        m_ticker.cancel();
}

bool AppLogoModel::step(double dt)
{
    bool changed = false;
    // k is the share of the distance left after dt, so the speed does not depend on the frame
    // rate: at 1/60 s it is 0.001^0.2, about 0.25, and two half-length frames multiply to the same
    // value.
    const double k = std::pow(0.001, 12 * dt);
    for (auto [current, target] : {std::pair{&m_left, m_leftTarget}, std::pair{&m_right, m_rightTarget}}) {
        if (*current == target)
            continue;
        *current += (target - *current) * (1 - k);
        if (settled(*current, target))
            *current = target;
        changed = true;
    }
    if (m_blinking) {
        changed = true;
        // The lid closes, holds, then opens, with at most one phase advanced per frame.
        if (m_closing) {
            m_lid += dt / kCloseSeconds;
            if (m_lid >= 1) {
                m_lid = 1;
                m_closing = false;
                m_hold = kHoldSeconds;
            }
        } else if (m_hold > 0) {
            m_hold -= dt;
        } else {
            m_lid -= dt / kOpenSeconds;
            if (m_lid <= 0) {
                m_lid = 0;
                m_blinking = false;
                scheduleBlink();
            }
        }
    }
    if (m_squashing) {
        changed = true;
        m_squashTime += dt;
        if (m_squashTime >= kSquashSeconds) {
            m_scaleX = m_scaleY = 1;
            m_squashing = false;
        } else {
            const double t = m_squashTime / kSquashSeconds;
            // A damped half sine that is zero at both ends. At t = 0.25, s is about 0.039, giving
            // scales of 1.039 and 0.961.
            const double s = std::sin(std::numbers::pi * t) * std::exp(-4 * t) * 0.15;
            m_scaleX = 1 + s;
            m_scaleY = 1 - s;
        }
    }
    return changed;
}

} // namespace quellory
