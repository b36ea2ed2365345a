#pragma once

// The rules of the segmented control and the view-mode switch: which option shows as chosen, where
// an arrow key moves the choice, where the indicator sits and how large the controls are.

#include <QSizeF>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace quellory {

// The index of the first option whose value equals `value`; 0 when none does.
int segmentSelectedIndex(const QVariantList &optionValues, const QVariant &value);

// The index Left or Right moves the choice to; none for any other key and for a move past either
// end (there is no wrap-around: the key is then left to other handlers).
std::optional<int> segmentKeyTarget(int selectedIndex, int optionCount, int key);

// Whether choosing `chosen` is reported: only a value other than the current one.
bool segmentChoiceReports(const QVariant &current, const QVariant &chosen);

// The indicator's horizontal alignment, -1 (left edge) to 1 (right edge). A single option has
// nowhere to slide: it sits at the left.
double segmentIndicatorAlignment(int index, int optionCount);

// The left edge of an indicator `indicatorWidth` wide on a track `trackWidth` wide.
double segmentIndicatorLeft(double alignment, double trackWidth, double indicatorWidth);

double segmentedControlHeight(bool compactWidth);
double viewModeSegmentWidth(bool compactWidth);
QSizeF viewModeSwitchSize(bool compactWidth);

} // namespace quellory
