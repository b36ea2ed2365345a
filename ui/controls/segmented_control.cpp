/*
 * Stateless rules for choosing a segment and placing its indicator, which takes two steps: the
 * index becomes an alignment, and the alignment becomes a left edge.
 */
#include "ui/controls/segmented_control.h"

#include <Qt>

namespace quellory {

int segmentSelectedIndex(const QVariantList &optionValues, const QVariant &value)
{
    // The fallback to 0 also applies to an empty list, so the result does not prove that such an
    // option exists.
    const auto found = optionValues.indexOf(value);
    return found < 0 ? 0 : int(found);
}

std::optional<int> segmentKeyTarget(int selectedIndex, int optionCount, int key)
{
    int target;
    if (key == Qt::Key_Left)
        target = selectedIndex - 1;
    else if (key == Qt::Key_Right)
        target = selectedIndex + 1;
    else
        return std::nullopt;
    if (target < 0 || target >= optionCount)
        return std::nullopt;
    return target;
}

bool segmentChoiceReports(const QVariant &current, const QVariant &chosen)
{
    return current != chosen;
}

double segmentIndicatorAlignment(int index, int optionCount)
{
    // A single option would divide by zero below.
    if (optionCount < 2)
        return -1;
    // Three options give -1, 0 and 1.
    return 2.0 * index / (optionCount - 1) - 1;
}

double segmentIndicatorLeft(double alignment, double trackWidth, double indicatorWidth)
{
    // A track of 104 and an indicator of 34 leave 70 to slide in, so alignment 0 gives 35.
    return (trackWidth - indicatorWidth) * (alignment + 1) / 2;
}

double segmentedControlHeight(bool compactWidth)
{
    return compactWidth ? 44 : 32;
}

double viewModeSegmentWidth(bool compactWidth)
{
    return compactWidth ? 44 : 34;
}

QSizeF viewModeSwitchSize(bool compactWidth)
{
    // Gives 92 by 44 when compact, else 72 by 32.
    return {2 * viewModeSegmentWidth(compactWidth) + 4, segmentedControlHeight(compactWidth)};
}

} // namespace quellory
