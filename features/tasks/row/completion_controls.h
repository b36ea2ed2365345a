#pragma once

// The check controls outside the task row: the 44-px MarkCompleteButton of task tiles, the state
// its QML view animates towards, on the injected scheduler. The completion burst any view wraps
// around a check is in ui/controls/completion_burst.h.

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

} // namespace quellory
