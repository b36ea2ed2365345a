#pragma once

// The router's error page: a location that matches no route shows this, with one way back.

#include <QString>

class QObject;

namespace quellory {

class Clock;

// "Go to Today" replaces the stack with this location (no push).
inline constexpr auto kNotFoundActionLocation = "/tasks/today";
QString notFoundActionLabel();

// The page's empty state (icon 0xF036 at 64, "Page not found" and its explanation), owned by `parent`.
QObject *createNotFoundState(const Clock &clock, bool reducedMotion, QObject *parent);

} // namespace quellory
