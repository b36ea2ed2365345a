#pragma once

// The logic of the small shared controls: the count bubble's text, the staggered entrance and the
// accessible name of a Pressable.

#include <QString>

namespace quellory {

// The bubble's text: empty below 1 (no bubble), the digits below 10, else "9+".
QString countBadgeText(int count);

// StaggeredRise: the child's opacity at parent progress `parent` for block `index` (offset is
// (1 - value) * 8 pixels).
double staggeredRiseValue(int index, double parent);

// What a Pressable exposes as its tooltip: none when equal to the label.
QString pressableSemanticTooltip(const QString &label, const QString &tooltip);

// NavigationCard's accessible name: title + ". " + subtitle.
QString navigationCardLabel(const QString &title, const QString &subtitle);

} // namespace quellory
