#pragma once

// Sizes of the skeleton shapes screens put inside a SkeletonLoader, and of the small spinner used
// where a skeleton does not fit.

#include "core/types/enums.h"

#include <QString>

#include <vector>

namespace quellory {

// Each line's share of the width (1 for a full line): lines 2, 4 and 5 of every six are shorter.
std::vector<double> skeletonParagraphLineFactors(int lineCount);

// Stat cards alternate 96 and 112 high so the grid does not look like a table.
inline constexpr double kSkeletonStatCardWidth = 168;
double skeletonStatCardHeight(int index);
inline constexpr const char *kSkeletonStatGridLabel = "your statistics";

// The gap after the leading shape (SkeletonLeading, with the enumerations): 14, or nothing without one.
double skeletonRowLeadingGap(SkeletonLeading leading);

// 2.5 above 16 px, else 2.
double appSpinnerStrokeWidth(double size);
// A labelled spinner is a live region with the label; without one it is left out of accessibility.
struct SpinnerAccessibility {
    bool exposed = false;
    QString liveLabel;
};
SpinnerAccessibility appSpinnerAccessibility(const QString &label);

} // namespace quellory
