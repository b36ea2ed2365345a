/*
 * Computes the shimmer's colours and gradient and runs the life of the loader that shows it. A
 * loader waits on its timer, reveals itself, and sweeps until reduced motion or retirement stops
 * it; updateShimmer alone starts and stops the sweep, from the three state flags. The two free
 * functions at the end create and drop a loader on behalf of a screen, in an order that lets the
 * view release it before it is destroyed.
 */
#include "ui/widgets/skeleton_loader.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace quellory {

QString skeletonAnnouncement(const QString &label)
{
    return QStringLiteral("Loading ") + label;
}

QColor shimmerHighlightColor(const QColor &hoverOverlay, const QColor &pressedOverlay)
{
    const double base = hoverOverlay.alphaF();
    const double target = pressedOverlay.alphaF();
    // Over a fully opaque base nothing can show through; a weaker target needs no highlight.
    const double opacity = base >= 1.0 ? 0.0 : std::clamp((target - base) / (1.0 - base), 0.0, 1.0);
    return withOpacity(pressedOverlay, opacity);
}

// The centre runs from -1 to 1 and the band reaches 0.7 to either side: an eased value of 0.5 puts
// it at -0.7 to 0.7. The differing y values give the slant.
ShimmerBand shimmerBand(double controllerValue)
{
    const double eased = Curves::easeInOut().valueForProgress(std::clamp(controllerValue, 0.0, 1.0));
    const double centre = 2 * eased - 1;
    return {QPointF(centre - 0.7, -0.35), QPointF(centre + 0.7, 0.35)};
}

QColor shimmerBlend(const QColor &base, const QColor &highlight, double strength)
{
    // Source-over of the highlight layer on the base layer.
    const double top = highlight.alphaF() * std::clamp(strength, 0.0, 1.0);
    const double bottom = base.alphaF();
    const double alpha = top + bottom * (1 - top);
    // Also keeps mix from dividing by zero when both layers are transparent.
    if (alpha <= 0)
        return QColor(0, 0, 0, 0);
    // Weights each channel by its layer's share, then divides by the total alpha because QColor
    // holds channels that are not premultiplied.
    const auto mix = [&](double h, double b) { return (h * top + b * bottom * (1 - top)) / alpha; };
    QColor result;
    result.setRgbF(float(mix(highlight.redF(), base.redF())), float(mix(highlight.greenF(), base.greenF())),
                   float(mix(highlight.blueF(), base.blueF())), float(alpha));
    return result;
}

// Maps the band from loader coordinates into one box, so neighbouring boxes show parts of one
// sweep. For a loader 400 wide, a box at 100 with width 200 and the band at -0.7 to 0.7, the edges
// fall at 60 and 340 and are clamped, giving positions 0, 0, 0.5, 1, 1.
std::array<ShimmerStop, 5> shimmerStops(const QColor &base, const QColor &highlight, double controllerValue,
                                        double boxLeft, double boxWidth, double loaderWidth)
{
    const ShimmerBand band = shimmerBand(controllerValue);
    const double bandStart = band.begin.x();
    const double bandWidth = band.end.x() - band.begin.x();
    const auto toBox = [&](double alignment) {
        // A box or loader without a width yet would divide by zero.
        if (boxWidth <= 0 || loaderWidth <= 0)
            return 0.0;
        const double x = (alignment + 1) / 2 * loaderWidth;
        return std::clamp((x - boxLeft) / boxWidth, 0.0, 1.0);
    };
    // Takes the colour at the clamped position, so a box edge inside the band gets its partial
    // strength: in the example above, position 0 has alignment -0.5, t of about 0.14 and strength
    // of about 0.29. The strength peaks at 1 in the band's middle.
    const auto colorAt = [&](double position) {
        const double alignment = (boxLeft + position * boxWidth) / std::max(loaderWidth, 1.0) * 2 - 1;
        const double t = (alignment - bandStart) / bandWidth;
        const double strength = t <= 0 || t >= 1 ? 0.0 : 1 - std::abs(2 * t - 1);
        return shimmerBlend(base, highlight, strength);
    };
    std::array<double, 5> positions{0.0, toBox(bandStart), toBox(bandStart + bandWidth / 2),
                                    toBox(bandStart + bandWidth), 1.0};
    std::array<ShimmerStop, 5> stops;
    for (std::size_t i = 0; i < stops.size(); ++i)
        stops[i] = {positions[i], colorAt(positions[i])};
    return stops;
}

QVariantList SkeletonLoader::boxGradient(const QColor &base, const QColor &highlight, double controllerValue,
                                         double boxLeft, double boxWidth, double loaderWidth) const
{
    QVariantList list;
    for (const ShimmerStop &stop :
         shimmerStops(base, highlight, controllerValue, boxLeft, boxWidth, loaderWidth))
        list.append(
            QVariantMap{{QStringLiteral("position"), stop.position}, {QStringLiteral("color"), stop.color}});
    return list;
}

SkeletonLoader::SkeletonLoader(Scheduler &scheduler, QString label, bool reducedMotion, QObject *parent)
    : QObject(parent), m_label(std::move(label)), m_reducedMotion(reducedMotion),
      m_shimmer(scheduler.clock(), kSkeletonShimmerPeriod)
{
    // The timer dies with the loader, so a removed loader never reveals.
    m_revealTimer = scheduler.singleShot(kSkeletonRevealDelay, [this] { reveal(); });
}

void SkeletonLoader::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit labelChanged();
    // Before the reveal the announcement is empty whatever the label, so it has not changed.
    if (m_shown)
        emit announcementChanged();
}

QString SkeletonLoader::announcement() const
{
    return m_shown ? skeletonAnnouncement(m_label) : QString();
}

void SkeletonLoader::setReducedMotion(bool reducedMotion)
{
    if (reducedMotion == m_reducedMotion)
        return;
    m_reducedMotion = reducedMotion;
    emit reducedMotionChanged();
    updateShimmer();
}

int SkeletonLoader::shimmerPeriodMs() const
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(kSkeletonShimmerPeriod).count());
}

void SkeletonLoader::reveal()
{
    // Set before the signals, so handlers already read the new opacity and announcement.
    m_shown = true;
    emit shownChanged();
    emit announcementChanged();
    updateShimmer();
}

void SkeletonLoader::retire()
{
    // Nothing clears this flag, so a later reveal or a change of reduced motion cannot restart the
    // sweep.
    m_retired = true;
    updateShimmer();
}

void SkeletonLoader::updateShimmer()
{
    const bool wanted = m_shown && !m_reducedMotion && !m_retired;
    // Compares with the controller's real state, so the signal goes out only when the sweep truly
    // starts or stops.
    if (wanted == m_shimmer.isRepeating())
        return;
    if (wanted)
        m_shimmer.repeat();
    else
        m_shimmer.stop();
    emit shimmerRunningChanged();
}

void showSkeletonLoader(QObject *owner, std::unique_ptr<SkeletonLoader> &loader, bool shown,
                        Scheduler &scheduler, const QString &label, const std::function<void()> &announce)
{
    if (shown == bool(loader))
        return;
    if (shown) {
        // The loader has two holders, the unique_ptr and its QObject parent. The pointer must be
        // reset or destroyed before the owner deletes its children, as happens when it is a member
        // of the owner; a deleted child leaves its parent's list. Reduced motion starts off here.
        loader = std::make_unique<SkeletonLoader>(scheduler, label, false, owner);
        announce();
        return;
    }
    letGoOfSkeletonLoader(loader, announce);
}

void letGoOfSkeletonLoader(std::unique_ptr<SkeletonLoader> &loader, const std::function<void()> &announce)
{
    // Emptying the caller's pointer first means that handlers run by retire or announce already
    // find no loader, while the object itself lives until this function returns. With no loader to
    // drop, announce still runs.
    const std::unique_ptr<SkeletonLoader> gone = std::move(loader);
    if (gone)
        gone->retire();
    announce();
}

} // namespace quellory
