#pragma once

// The placeholder a screen shows while it waits for data: invisible for its first 150 ms (so a fast
// load never flashes grey), then shown with a shimmer sweeping every 1200 ms (none under reduced
// motion) and announced as "Loading " + a noun phrase. It never hides by itself: the screen
// replaces it with the content.

#include "ui/widgets/animation_controller.h"

#include "platform/async/scheduler.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>

#include <QVariantList>

#include <array>
#include <chrono>
#include <functional>
#include <memory>

namespace quellory {

inline constexpr Duration kSkeletonRevealDelay = std::chrono::milliseconds(150);
inline constexpr Duration kSkeletonShimmerPeriod = std::chrono::milliseconds(1200);

// "Loading your statistics" for "your statistics".
QString skeletonAnnouncement(const QString &label);

// The highlight drawn over the base (`hoverOverlay`) so that together they give the pressed
// overlay's opacity. Transparent when the base is already at least as strong.
QColor shimmerHighlightColor(const QColor &hoverOverlay, const QColor &pressedOverlay);

// The diagonal band of the shimmer mask in alignment coordinates (-1 left/top, +1 right/bottom)
// for a controller value 0..1: it sweeps from left to right on an ease-in-out curve.
struct ShimmerBand {
    QPointF begin;
    QPointF end;
};
ShimmerBand shimmerBand(double controllerValue);

// The highlight drawn over the base at `strength` (0..1 of the highlight's own opacity).
QColor shimmerBlend(const QColor &base, const QColor &highlight, double strength);

// A horizontal gradient across one skeleton box: five stops (position 0..1 in the box, colour),
// the band taken at the box's vertical centre. `boxLeft` and the widths are in the loader's pixels.
struct ShimmerStop {
    double position = 0;
    QColor color;
};
std::array<ShimmerStop, 5> shimmerStops(const QColor &base, const QColor &highlight, double controllerValue,
                                        double boxLeft, double boxWidth, double loaderWidth);

class SkeletonLoader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // 0 until shown: the child is laid out but transparent.
    Q_PROPERTY(double opacity READ opacity NOTIFY shownChanged)
    // The live-region text once shown, empty before (nothing is announced).
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcementChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(bool shimmerRunning READ shimmerRunning NOTIFY shimmerRunningChanged)
    Q_PROPERTY(int shimmerPeriodMs READ shimmerPeriodMs CONSTANT)

public:
    // The reveal timer starts at once. The loader must not outlive the scheduler.
    explicit SkeletonLoader(Scheduler &scheduler, QString label = {}, bool reducedMotion = false,
                            QObject *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    bool shown() const { return m_shown; }
    double opacity() const { return m_shown ? 1.0 : 0.0; }
    QString announcement() const;
    bool reducedMotion() const { return m_reducedMotion; }
    // Turning it on stops the sweep at once; turning it off restarts it.
    void setReducedMotion(bool reducedMotion);
    bool shimmerRunning() const { return m_shimmer.isRepeating(); }
    // Stops the sweep for good, as the loader is about to go: a view's sweep follows it only while
    // the view still stands, and a list takes the view of a dropped loader out as it is dropped.
    void retire();
    int shimmerPeriodMs() const;
    // Where the sweep is now (0..1); frozen while stopped.
    double shimmerValue() const { return m_shimmer.value(); }

    // For QML: the highlight colour and a box's gradient stops as [{position, color}, ...].
    Q_INVOKABLE QColor highlightColor(const QColor &hoverOverlay, const QColor &pressedOverlay) const
    {
        return shimmerHighlightColor(hoverOverlay, pressedOverlay);
    }
    Q_INVOKABLE QVariantList boxGradient(const QColor &base, const QColor &highlight, double controllerValue,
                                         double boxLeft, double boxWidth, double loaderWidth) const;

signals:
    void labelChanged();
    void shownChanged();
    void announcementChanged();
    void reducedMotionChanged();
    void shimmerRunningChanged();

private:
    void reveal();
    void updateShimmer();

    QString m_label;
    bool m_shown = false;
    bool m_reducedMotion = false;
    bool m_retired = false;
    AnimationController m_shimmer;
    Timer m_revealTimer;
};

// Drops `loader`: its sweep stops, then `announce` runs before it goes, so the view lets go of it
// first. A view's sweep left running when a list took the view out ticked on into bindings the
// list had let go of, a crash inside the engine.
void letGoOfSkeletonLoader(std::unique_ptr<SkeletonLoader> &loader, const std::function<void()> &announce);

// Makes `loader` while `shown` and drops it otherwise; `announce` runs after a new one is made and
// before an old one goes, so the view lets go of it first. Nothing happens when it already is so.
// The loader is made as `owner`'s child (the screen model that holds it): a page taken down
// silences its models and their children, and a loader outside them went on signalling into the
// page's bindings (its reveal, its drop) until the page was deleted.
void showSkeletonLoader(QObject *owner, std::unique_ptr<SkeletonLoader> &loader, bool shown,
                        Scheduler &scheduler, const QString &label, const std::function<void()> &announce);

} // namespace quellory
