#pragma once

// The arithmetic of the design system's layout boxes: the slotted page header, the two capped rows,
// the scale-down fit, the centred pair and the responsive card grid. The Qt Quick items in
// ui/layout/qml place their children with these functions, and measure sizes with them too, so a
// box's implicit size always agrees with its real layout. Widths run left to right only.

#include <QPointF>
#include <QSizeF>

#include <functional>
#include <limits>
#include <optional>

namespace quellory {

inline constexpr double kUnboundedExtent = std::numeric_limits<double>::infinity();

// Width and height ranges a box is laid out under; an infinite maximum is unbounded.
struct BoxConstraints {
    double minWidth = 0;
    double maxWidth = kUnboundedExtent;
    double minHeight = 0;
    double maxHeight = kUnboundedExtent;

    static BoxConstraints tightWidth(double width);
    static BoxConstraints looseWidth(double maxWidth);
    bool boundedWidth() const;
    QSizeF constrain(QSizeF size) const;
};

// A child as the boxes measure it. The widths are the child's minimum and maximum (natural, one
// line) intrinsic widths; `heightAt` answers the height it takes when laid out at a width, and
// `baselineAt` its first baseline at that width (none when it has no text).
struct BoxChild {
    double minWidth = 0;
    double maxWidth = 0;
    std::function<double(double width)> heightAt;
    std::function<std::optional<double>(double width)> baselineAt;

    // A child of one fixed size (icon rows, buttons, bars).
    static BoxChild fixed(QSizeF size);
    // Laid out loosely under `constraints`: its natural width, capped by the maximum.
    QSizeF looseSize(const BoxConstraints &constraints) const;
    QSizeF sizeAt(double width, double maxHeight = kUnboundedExtent) const;
    std::optional<double> baseline(double width) const;
};

struct PlacedChild {
    QPointF offset;
    QSizeF size;
};

// Page header: the title block, the icon row, the actions and the progress view.
enum class HeaderActionsPlacement { iconRow, underIcons, ownLine };

inline constexpr double kHeaderTitleGap = 12;

// Where the actions go for a header of width `width`. `titleBlockWidth` is the whole title block's
// natural width (title, subtitle and extras); `minTitleWidth` is the title's one-line width.
HeaderActionsPlacement chooseHeaderActionsPlacement(double width, double minTitleWidth, double titleBlockWidth,
                                                    double iconsWidth, double actionsWidth, double progressWidth);

struct SlottedHeaderChildren {
    BoxChild title;
    BoxChild icons;
    std::optional<BoxChild> actions;
    std::optional<BoxChild> progress;
    double minTitleWidth = 0;
};

struct SlottedHeaderLayout {
    // None without actions.
    std::optional<HeaderActionsPlacement> placement;
    PlacedChild title;
    PlacedChild icons;
    PlacedChild actions;
    PlacedChild progress;
    QSizeF size;
};

SlottedHeaderLayout layoutSlottedHeader(const SlottedHeaderChildren &children, const BoxConstraints &constraints);
double slottedHeaderMinIntrinsicWidth(const SlottedHeaderChildren &children);
double slottedHeaderMaxIntrinsicWidth(const SlottedHeaderChildren &children);
// Both intrinsic heights: the dry layout's height under width 0..width.
double slottedHeaderIntrinsicHeight(const SlottedHeaderChildren &children, double width);

// Two children side by side.
struct CappedRowLayout {
    PlacedChild leading;
    PlacedChild trailing;
    QSizeF size;
    std::optional<double> baseline;
};

enum class CrossAlignment { start, center, end };

// The leading child may use the width minus `reserve`; the trailing one gets exactly what is left.
CappedRowLayout layoutLeadingCappedRow(const BoxChild &leading, const BoxChild &trailing, double reserve,
                                       const BoxConstraints &constraints);
double leadingCappedRowIntrinsicHeight(const BoxChild &leading, const BoxChild &trailing, double reserve,
                                       double width);
double leadingCappedRowMaxIntrinsicWidth(const BoxChild &leading, double reserve);

inline constexpr double kTrailingCappedRowReserve = 72;

// The trailing child takes its natural width up to the width minus `reserve`; the leading one
// gets exactly the rest.
CappedRowLayout layoutTrailingCappedRow(const BoxChild &leading, const BoxChild &trailing, double reserve,
                                        CrossAlignment cross, const BoxConstraints &constraints);
double trailingCappedRowIntrinsicHeight(const BoxChild &leading, const BoxChild &trailing, double reserve,
                                        double width);

// Scale-down fit: the child at its natural width, scaled down uniformly to the available width.
struct ScaleDownFit {
    double naturalWidth = 0;
    double factor = 1;
    // The child's own layout (before scaling) and the box's size.
    QSizeF childSize;
    QSizeF size;
    std::optional<double> baseline;
};

double scaleDownNaturalWidth(const BoxChild &child);
double scaleDownFactor(double naturalWidth, double availableWidth);
ScaleDownFit layoutScaleDownToFit(const std::optional<BoxChild> &child, const BoxConstraints &constraints);
double scaleDownIntrinsicHeight(const std::optional<BoxChild> &child, double width);

// One shown child centred in a box whose height the companion also reserves.
struct CenteredPairLayout {
    PlacedChild child;
    QSizeF companionSize;
    QSizeF size;
    std::optional<double> baseline;
};

CenteredPairLayout layoutCenteredPair(const BoxChild &child, const std::optional<BoxChild> &companion,
                                      const BoxConstraints &constraints);

// Card grids: tiles aim at 340 wide with 12 between them.
struct CardGridMetrics {
    int columns = 1;
    double tileWidth = 0;
    double tileHeight = 0;
    // Distance between the starts of neighbouring tiles along and across the scroll axis.
    double mainStep = 0;
    double crossStep = 0;
};

inline constexpr double kCardGridTargetWidth = 340;
inline constexpr double kCardGridSpacing = 12;

CardGridMetrics cardGridMetrics(double crossExtent, double aspectRatio);
// The tile's cross-axis start for column `column`, placed from the far edge when the axis is reversed.
double cardGridCrossOffset(const CardGridMetrics &metrics, double crossExtent, int column, bool reversed);

} // namespace quellory
