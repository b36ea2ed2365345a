#pragma once

// The ring of dots that flies out around a check when something is completed, as arithmetic and as
// the QML-facing object its view animates, and the rule of a header progress indicator that fires
// it once when the done count first reaches the total.

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QVariantList>

#include <functional>
#include <vector>

namespace quellory {

inline constexpr int kCompletionBurstMs = 450;

// One dot of a burst at a moment.
struct BurstDot {
    QPointF centre; // relative to the child's centre
    double radius = 0;
    QColor color;
};

// The ring of eight dots that flies out around a check. Angles change with every fire.
class CompletionBurst {
public:
    using Random = std::function<double()>; // uniform in [0, 1)

    explicit CompletionBurst(Random random = {});

    // A new burst from 0; nothing under reduced motion.
    bool fire(bool reducedMotion);
    int serial() const { return m_serial; }
    const std::vector<double> &angles() const { return m_angles; }

    // The dots at progress t; none outside (0, 1).
    std::vector<BurstDot> dotsAt(double t, double size, const QColor &color) const;

private:
    Random m_random;
    std::vector<double> m_angles;
    int m_serial = 0;
};

// A burst of dots as a QML-facing object: `fire` starts a new burst (serial changes, fresh angles),
// nothing under reduced motion.
class CompletionBurstController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int serial READ serial NOTIFY fired)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(int durationMs READ durationMs CONSTANT)

public:
    explicit CompletionBurstController(CompletionBurst::Random random = {}, QObject *parent = nullptr);

    int serial() const { return m_burst.serial(); }
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    static int durationMs() { return kCompletionBurstMs; }
    const CompletionBurst &burst() const { return m_burst; }

    Q_INVOKABLE bool fire();
    // [{x, y, radius, color}] around the child's centre at progress t.
    Q_INVOKABLE QVariantList dots(double t, double size, const QColor &color) const;

signals:
    void fired();
    void reducedMotionChanged();

private:
    CompletionBurst m_burst;
    bool m_reducedMotion = false;
};

// One state of a header progress indicator.
struct HeaderProgress {
    bool hidden = false;
    int done = 0;
    int total = 0;
};

// Whether moving from `before` to `after` fires the indicator's burst: the new total is positive and
// reached, the old count was lower, the old state was shown and had not already reached its own total.
bool headerProgressBursts(const HeaderProgress &before, const HeaderProgress &after);

// The indicator's progress as the view sets it; asks its burst to fire after the next frame.
class HeaderProgressBurst : public QObject {
    Q_OBJECT
    Q_PROPERTY(int done READ done NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(bool hidden READ hidden NOTIFY changed)

public:
    explicit HeaderProgressBurst(QObject *parent = nullptr) : QObject(parent) {}

    int done() const { return m_state.done; }
    int total() const { return m_state.total; }
    bool hidden() const { return m_state.hidden; }

    // True when this change asks for a burst (burstRequested is emitted too).
    Q_INVOKABLE bool update(bool hidden, int done, int total);

signals:
    void changed();
    void burstRequested();

private:
    HeaderProgress m_state;
};

} // namespace quellory
