#pragma once

// The animated logo of the login page: two eyes that turn towards the pointer, blink from time to
// time and a squash when clicked. The view draws what this computes; the frames and the blink timer
// run on the window's scheduler, and only while something moves.
#include "platform/async/scheduler.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quellory {

// Where a pupil heads for a pointer at `pointer` (same coordinates as `eyeCentre`), for a logo
// `width` wide: towards the pointer, at most 3 % of the width, closer to the rim the farther it is.
QPointF logoEyeTarget(QPointF eyeCentre, QPointF pointer, double width);

class AppLogoModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the window with its scheduler")
    Q_PROPERTY(QPointF leftPupil READ leftPupil NOTIFY frameChanged)
    Q_PROPERTY(QPointF rightPupil READ rightPupil NOTIFY frameChanged)
    Q_PROPERTY(double lid READ lid NOTIFY frameChanged)
    Q_PROPERTY(double scaleX READ scaleX NOTIFY frameChanged)
    Q_PROPERTY(double scaleY READ scaleY NOTIFY frameChanged)
    Q_PROPERTY(double size READ size CONSTANT)

public:
    static constexpr double kSize = 120;
    static constexpr std::chrono::milliseconds kFrameInterval{16};
    static constexpr std::chrono::milliseconds kBlinkPause{3000};
    static constexpr int kBlinkSpreadMs = 3000;

    // `random(n)` answers 0 … n − 1 (default: the system's generator). The first blink is scheduled
    // at once unless motion is reduced.
    AppLogoModel(Scheduler &scheduler, bool reducedMotion, std::function<int(int)> random = {},
                 QObject *parent = nullptr);
    ~AppLogoModel() override;

    QPointF leftPupil() const { return m_left; }
    QPointF rightPupil() const { return m_right; }
    double lid() const { return m_lid; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    double size() const { return kSize; }
    bool isBlinking() const { return m_blinking; }
    bool isSquashing() const { return m_squashing; }
    bool isTicking() const { return m_ticker.isActive(); }

    // With reduced motion the eyes jump to where they look and the logo neither blinks nor squashes.
    void setReducedMotion(bool reduced);

    // The pointer in the logo's own coordinates (its box is size × size).
    Q_INVOKABLE void setPointer(QPointF local);
    // The pointer left the page: the eyes rest.
    Q_INVOKABLE void clearPointer();
    Q_INVOKABLE void tap();

signals:
    void frameChanged();

private:
    void setTargets(QPointF left, QPointF right);
    void startBlink();
    void scheduleBlink();
    void ensureTicking();
    void onFrame();
    // One frame of `dt` seconds; true when something changed.
    bool step(double dt);

    Scheduler &m_scheduler;
    bool m_reducedMotion;
    std::function<int(int)> m_random;
    QPointF m_left, m_right, m_leftTarget, m_rightTarget;
    double m_lid = 0;
    bool m_blinking = false;
    bool m_closing = true;
    double m_hold = 0;
    double m_scaleX = 1, m_scaleY = 1;
    bool m_squashing = false;
    double m_squashTime = 0;
    std::optional<TimePoint> m_previousFrame;
    Timer m_ticker;
    Timer m_blinkTimer;
};

} // namespace quellory
