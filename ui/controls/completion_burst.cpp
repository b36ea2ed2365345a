/*
 * Computes a ring of dots as a function of progress and decides when a header's progress earns
 * one. Firing draws a random rotation and stores eight angles; dotsAt then derives positions,
 * radii and colour from them without changing state, so a view may ask for any moment in any
 * order. The controller passes this to QML as maps, with its serial marking each new burst. The
 * header rule is separate: it compares the previous and new progress and only signals a request.
 */
#include "ui/controls/completion_burst.h"

#include "ui/controls/cubic_ease.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace quellory {

namespace {

// One engine for every burst: seeding from the system's random source costs a system call, once
// per row otherwise.
double unitRandom()
{
    // Each thread seeds its own engine on first use, so no locking is needed.
    thread_local std::minstd_rand engine(std::random_device{}());
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

} // namespace

// An empty function falls back to the shared generator, so m_random can be called without a check;
// passing one in makes the angles repeatable.
CompletionBurst::CompletionBurst(Random random) : m_random(random ? std::move(random) : Random(unitRandom)) {}

bool CompletionBurst::fire(bool reducedMotion)
{
    if (reducedMotion)
        return false;
    // One draw rotates the whole ring and the dots stay 45 degrees apart: 0.25 puts the first at
    // 90 degrees and the second at 135.
    const double offset = m_random();
    m_angles.clear();
    for (int j = 0; j < 8; ++j)
        m_angles.push_back(j * 2 * std::numbers::pi / 8 + 2 * std::numbers::pi * offset);
    ++m_serial;
    return true;
}

std::vector<BurstDot> CompletionBurst::dotsAt(double t, double size, const QColor &color) const
{
    if (t <= 0 || t >= 1)
        return {};
    const double d = cubicEase(0, 0, 0.58, 1, t);
    // The ring opens at 0.35 of the size and ends near 1.1 times it: for size 20, from 7 out to
    // 22.
    const double distance = size * (0.75 * d + 0.35);
    // Sizes of 20 and below start at radius 2.5, 40 and above at 5; size 30 gives 3.75.
    const double r0 = std::clamp(size / 20 * 2.5, 2.5, 5.0);
    const QColor towards(0xEF, 0x9A, 0x8A);
    QColor blended = QColor::fromRgbF(color.redF() + (towards.redF() - color.redF()) * d,
                                      color.greenF() + (towards.greenF() - color.greenF()) * d,
                                      color.blueF() + (towards.blueF() - color.blueF()) * d);
    // Opaque until t = 0.3, then a linear fade: t = 0.65 gives 0.5. This replaces the alpha of the
    // colour passed in.
    blended.setAlphaF(std::clamp(1 - (t - 0.3) / 0.7, 0.0, 1.0));
    std::vector<BurstDot> dots;
    for (double angle : m_angles)
        dots.push_back(
            {QPointF(std::cos(angle) * distance, std::sin(angle) * distance), r0 * (1 - 0.3 * t), blended});
    return dots;
}

CompletionBurstController::CompletionBurstController(CompletionBurst::Random random, QObject *parent)
    : QObject(parent), m_burst(std::move(random))
{
}

void CompletionBurstController::setReducedMotion(bool reduced)
{
    if (reduced == m_reducedMotion)
        return;
    m_reducedMotion = reduced;
    emit reducedMotionChanged();
}

bool CompletionBurstController::fire()
{
    if (!m_burst.fire(m_reducedMotion))
        return false;
    emit fired();
    return true;
}

QVariantList CompletionBurstController::dots(double t, double size, const QColor &color) const
{
    QVariantList result;
    for (const BurstDot &dot : m_burst.dotsAt(t, size, color)) {
        result.append(QVariantMap{{QStringLiteral("x"), dot.centre.x()},
                                  {QStringLiteral("y"), dot.centre.y()},
                                  {QStringLiteral("radius"), dot.radius},
                                  {QStringLiteral("color"), dot.color}});
    }
    return result;
}

bool headerProgressBursts(const HeaderProgress &before, const HeaderProgress &after)
{
    if (after.total <= 0 || after.done < after.total)
        return false;
    // A lowered total alone does not count: going from 3 of 5 to 3 of 3 leaves the count
    // unchanged.
    if (before.done >= after.done || before.hidden)
        return false;
    // Going from 3 of 3 to 4 of 4 stays quiet, while 0 of 0 to 1 of 1 bursts, because a total of 0
    // is never reached.
    const bool alreadyReached = before.total > 0 && before.done >= before.total;
    return !alreadyReached;
}

bool HeaderProgressBurst::update(bool hidden, int done, int total)
{
    const HeaderProgress before = m_state;
    // Stored before any signal, so handlers read the new values; the decision is also made before
    // them, so a nested update cannot alter it.
    m_state = {hidden, done, total};
    const bool bursts = headerProgressBursts(before, m_state);
    emit changed();
    if (bursts)
        emit burstRequested();
    return bursts;
}

} // namespace quellory
