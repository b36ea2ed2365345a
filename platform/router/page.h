#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace quellory {

// A screen named as data: the page stack looks the name up and constructs it with the arguments.
// An argument that is absent is left out of the map.
struct ScreenSpec {
    QString name;
    QVariantMap arguments;

    bool operator==(const ScreenSpec &) const = default;
};

// How a page is carried onto its navigator.
enum class PageKind {
    instant,  // no transition either way
    riseIn,   // slides up and fades in; see riseInMotion
    standard, // the toolkit's default transition
};

// The position at time t seconds of a spring (mass, stiffness, damping) that starts at rest at 0
// and settles at 1; used as an easing curve over t in [0, 1].
struct SpringCurve {
    double mass = 1.0;
    double stiffness = 200.0;
    double damping = 20.0;

    double transform(double t) const;
    bool operator==(const SpringCurve &) const = default;
};

struct CubicCurve {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    bool operator==(const CubicCurve &) const = default;
};

// Durations and motion of a page kind. The standard kind leaves its motion to the theme.
struct PageTransition {
    std::chrono::milliseconds duration{0};
    std::chrono::milliseconds reverseDuration{0};
    double slideFromY = 0.0; // start offset as a fraction of the page's own height
    SpringCurve slideCurve;
    double fadeStart = 0.0; // fade interval within the animation, as fractions
    double fadeEnd = 0.0;
    CubicCurve fadeCurve;
    bool themeDefault = false;

    bool operator==(const PageTransition &) const = default;
};

PageTransition transitionFor(PageKind kind);

// One page of a navigator: its kind, its key (unique within the router), the route pattern it is
// named after (none for shell, dialog and error pages), the screen, and the wrappers put around the
// screen, outermost first (for example a scope that tracks covering pages).
struct Page {
    PageKind kind = PageKind::standard;
    QString key;
    std::optional<QString> name;
    ScreenSpec screen;
    QStringList wrappers;

    bool operator==(const Page &) const = default;
};

} // namespace quellory
