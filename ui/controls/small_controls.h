#pragma once

// The logic of the small shared controls: the count bubble's text, the row entrances and the
// accessible name of a Pressable.

#include <QString>

#include <chrono>
#include <optional>

namespace quellory {

// The bubble's text: empty below 1 (no bubble), the digits below 10, else "9+".
QString countBadgeText(int count);

// Entrances of list rows. The first ten rows of a new list start one after another, 25 ms apart;
// later rows appear at once: the delay of row `index`, or none.
std::optional<std::chrono::milliseconds> staggeredEntranceDelay(int index);
// The staggered entrance at animation value t (0..1 over 250 ms): a spring of mass 1, stiffness 200
// and damping 20 that may overshoot 1. Opacity is the spring clamped to 0..1; the row rises from
// 10 px below.
double staggeredEntranceSpring(double t);
double staggeredEntranceOpacity(double t);
double staggeredEntranceOffset(double t);

// What a Pressable exposes as its tooltip: none when equal to the label.
QString pressableSemanticTooltip(const QString &label, const QString &tooltip);

// NavigationCard's accessible name: title + ". " + subtitle.
QString navigationCardLabel(const QString &title, const QString &subtitle);

} // namespace quellory
