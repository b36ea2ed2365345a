/*
 * Holds the fixed size rules for skeleton shapes and the spinner, as pure functions.
 */
#include "ui/widgets/skeleton_layouts.h"

#include <array>
#include <optional>

namespace quellory {

// The six-line pattern repeats, an empty entry meaning full width: 8 lines give 1, 1, 0.72, 1,
// 0.88, 0.45, 1, 1.
std::vector<double> skeletonParagraphLineFactors(int lineCount)
{
    static constexpr std::array<std::optional<double>, 6> pattern{std::nullopt, std::nullopt, 0.72,
                                                                  std::nullopt, 0.88,         0.45};
    std::vector<double> factors;
    for (int i = 0; i < lineCount; ++i)
        factors.push_back(pattern[std::size_t(i) % pattern.size()].value_or(1.0));
    return factors;
}

double skeletonStatCardHeight(int index)
{
    return index % 2 == 0 ? 96 : 112;
}

double skeletonRowLeadingGap(SkeletonLeading leading)
{
    return leading == SkeletonLeading::none ? 0 : 14;
}

double appSpinnerStrokeWidth(double size)
{
    // A size of exactly 16 still gets the thinner stroke.
    return size > 16 ? 2.5 : 2.0;
}

SpinnerAccessibility appSpinnerAccessibility(const QString &label)
{
    if (label.isEmpty())
        return {};
    return {true, label};
}

} // namespace quellory
