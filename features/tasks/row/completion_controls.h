#pragma once

// The check controls outside the task row: the 44-px MarkCompleteButton of task tiles, a standalone
// completion burst any view can wrap around a check, and the burst of a header progress indicator.
// Each is the state its QML view animates towards, on the injected scheduler.

#include "features/tasks/row/check_animation.h"

#include <QColor>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>

namespace quellory {

class AudioService;
struct Haptics;

// The rows' feedback over the sound effects: a completion (the confirm tick with its sound) is
// completionFeedback, a confirm without sound only the pulse, taking a mark back only the selection
// tick, never a sound.
std::function<void(HapticKind, bool withSound)> rowFeedback(std::shared_ptr<AudioService> audio, Haptics haptics);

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
    static int durationMs() { return CheckTiming::burstMs; }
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

// MarkCompleteButton: a tap asks for the negated value (the owner sets it); feedback as the row's check.
class MarkCompleteController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool plain READ plain WRITE setPlain NOTIFY changed)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)
    Q_PROPERTY(double fill READ fill NOTIFY changed)
    Q_PROPERTY(double mark READ mark NOTIFY changed)
    Q_PROPERTY(double pop READ pop NOTIFY changed)
    Q_PROPERTY(bool animating READ animating NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)

public:
    MarkCompleteController(Scheduler &scheduler, bool value, QObject *parent = nullptr);
    // QML-made buttons animate on the system scheduler.
    explicit MarkCompleteController(QObject *parent = nullptr);

    bool value() const { return m_animation.value(); }
    // The owner's new value; animates unless reduced motion.
    void setValue(bool value);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool plain() const { return m_plain; }
    void setPlain(bool plain);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    double fill() const { return m_animation.fill(); }
    double mark() const { return m_animation.check(); }
    double pop() const { return m_animation.pop(); }
    bool animating() const { return m_animation.animating(); }
    double opacity() const { return m_enabled ? 1.0 : 0.5; }
    // "Done" when plain (a checkable element), else "Mark complete" (a button).
    QString accessibleName() const;

    // Shows `value` at rest, without motion (a control made checked).
    Q_INVOKABLE void resetValue(bool value);
    // A tap: ignored when disabled; else the feedback and onChange(!value).
    Q_INVOKABLE bool tap();
    Q_INVOKABLE QVariantList checkMarkPoints(double size, double progress) const;

    std::function<void(bool newValue)> onChange;
    std::function<void(HapticKind, bool withSound)> feedback;

signals:
    void changed();
    // A tap asks for this value (QML owners answer by setting `value`).
    void changeRequested(bool newValue);

private:
    CheckAnimation m_animation;
    bool m_enabled = true;
    bool m_plain = false;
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
