/*
 * Computes sizes and offsets for the header, rows, scale-down box, centred pair and card grid from
 * measured children and constraints alone. The child layouts settle widths first, then ask
 * BoxChild for the heights at those widths, and only then place the children, since a height is
 * known only once its width is. Where one child gets what another leaves, the other must be
 * measured first. The intrinsic-size functions reuse the same helpers or the layout itself, so a
 * change to a width rule has to hold for both. The card grid needs no children: cardGridMetrics
 * feeds cardGridCrossOffset.
 */
#include "ui/layout/layout_boxes.h"

#include <algorithm>
#include <cmath>

namespace quellory {

namespace {

// The icon row and the actions beside it sit this much above the header's top edge.
constexpr double kHeaderIconLift = 6;
constexpr double kOwnLineGap = 4;

double clampTo(double value, double low, double high)
{
    // The low bound wins when the range is inverted: clampTo(5, 10, 3) is 10. std::clamp would be
    // undefined there. A NaN value also ends at the low bound.
    return std::max(low, std::min(value, high));
}

PlacedChild placed(QPointF offset, QSizeF size)
{
    return {offset, size};
}

// The taller of two children side by side, where `capped` takes its natural width up to the width
// minus `reserve` and `rest` gets what is left.
double cappedPairHeight(const BoxChild &capped, const BoxChild &rest, double reserve, double width)
{
    // At width 300 with a reserve of 72, a capped child of natural width 250 gets 228 and the rest
    // gets 72; one of 100 leaves 200.
    const double cappedWidth = std::min(capped.maxWidth, std::max(0.0, width - reserve));
    const double restWidth = std::max(0.0, width - cappedWidth);
    return std::max(capped.sizeAt(cappedWidth).height(), rest.sizeAt(restWidth).height());
}

} // namespace

BoxConstraints BoxConstraints::tightWidth(double width)
{
    return {width, width, 0, kUnboundedExtent};
}

BoxConstraints BoxConstraints::looseWidth(double maxWidth)
{
    return {0, maxWidth, 0, kUnboundedExtent};
}

bool BoxConstraints::boundedWidth() const
{
    // An infinite maximum, as in kUnboundedExtent, is not finite and so counts as unbounded.
    return std::isfinite(maxWidth);
}

QSizeF BoxConstraints::constrain(QSizeF size) const
{
    return {clampTo(size.width(), minWidth, maxWidth), clampTo(size.height(), minHeight, maxHeight)};
}

BoxChild BoxChild::fixed(QSizeF size)
{
    const double height = size.height();
    // The lambda captures the height by value, as it outlives `size`. The empty baselineAt makes
    // baseline() answer none.
    return {size.width(), size.width(), [height](double) { return height; }, {}};
}

QSizeF BoxChild::sizeAt(double width, double maxHeight) const
{
    // A child without heightAt counts as 0 high. Only the height is capped here; the width is
    // returned as given.
    const double height = heightAt ? heightAt(width) : 0;
    return {width, std::min(height, maxHeight)};
}

QSizeF BoxChild::looseSize(const BoxConstraints &constraints) const
{
    // The constraints' minimum can also stretch the child past its natural width. The child's own
    // minWidth plays no part, so it may be laid out narrower than that.
    const double width = clampTo(maxWidth, constraints.minWidth, constraints.maxWidth);
    return sizeAt(width, constraints.maxHeight);
}

std::optional<double> BoxChild::baseline(double width) const
{
    return baselineAt ? baselineAt(width) : std::nullopt;
}

HeaderActionsPlacement chooseHeaderActionsPlacement(double width, double minTitleWidth, double titleBlockWidth,
                                                    double iconsWidth, double actionsWidth, double progressWidth)
{
    // Tried in order: beside the icons, under them, on a line of its own. Take width 400 (388
    // available), title 200, title block 220, icons 100, actions 150, progress 80. The icon row
    // needs 200 + 250 = 450 and fails; under the icons needs 220 + 150 = 370 and fits. A title
    // block of 300 would need 450 and send the actions to their own line.
    const double avail = width - kHeaderTitleGap;
    if (minTitleWidth + std::max(iconsWidth + actionsWidth, progressWidth) <= avail)
        return HeaderActionsPlacement::iconRow;
    // Written as "not fits" so that a NaN operand lands on its own line.
    const double block = titleBlockWidth + std::max({actionsWidth, iconsWidth, progressWidth});
    if (!(block <= avail))
        return HeaderActionsPlacement::ownLine;
    return HeaderActionsPlacement::underIcons;
}

double slottedHeaderMinIntrinsicWidth(const SlottedHeaderChildren &children)
{
    // The icons alone set the minimum, since the layout lets the title shrink to zero width.
    return children.icons.minWidth;
}

double slottedHeaderMaxIntrinsicWidth(const SlottedHeaderChildren &children)
{
    const double actions = children.actions ? children.actions->maxWidth : 0;
    return children.title.maxWidth + kHeaderTitleGap + actions + children.icons.maxWidth;
}

SlottedHeaderLayout layoutSlottedHeader(const SlottedHeaderChildren &children, const BoxConstraints &constraints)
{
    // Right-aligned offsets are taken from this width, so an infinite one is replaced by the
    // children's natural width.
    const double width =
        constraints.boundedWidth() ? constraints.maxWidth : slottedHeaderMaxIntrinsicWidth(children);
    const BoxConstraints loose = BoxConstraints::looseWidth(width);
    const QSizeF icons = children.icons.looseSize(loose);
    // A missing child measures 0 by 0, so the sums below need no separate case for it.
    const QSizeF actions = children.actions ? children.actions->looseSize(loose) : QSizeF(0, 0);
    const QSizeF progress = children.progress ? children.progress->looseSize(loose) : QSizeF(0, 0);

    SlottedHeaderLayout out;
    if (children.actions)
        out.placement = chooseHeaderActionsPlacement(width, children.minTitleWidth, children.title.maxWidth,
                                                     icons.width(), actions.width(), progress.width());
    // Without actions `placement` is empty, and an empty optional equals no value, so both flags
    // are false.
    const bool inIconRow = out.placement == HeaderActionsPlacement::iconRow;
    const bool underIcons = out.placement == HeaderActionsPlacement::underIcons;

    // The right-hand column is as wide as its widest row. Actions on their own line don't count,
    // which leaves the title more room. In the 400 wide example the column is 150 and the title
    // gets 400 - 12 - 150 = 238.
    const double right = std::max({icons.width() + (inIconRow ? actions.width() : 0), progress.width(),
                                   underIcons ? actions.width() : 0.0});
    const double titleWidth = std::max(0.0, width - kHeaderTitleGap - right);
    out.title = placed({0, 0}, children.title.sizeAt(titleWidth));

    const double rowHeight = std::max(icons.height(), inIconRow ? actions.height() : 0.0);
    // The lift shifts the offset only, not the row's height, so y can be negative: icons alone in
    // the row sit at -6.
    out.icons = placed({width - icons.width(), (rowHeight - icons.height()) / 2 - kHeaderIconLift}, icons);

    double bottom = rowHeight;
    if (inIconRow) {
        out.actions = placed(
            {width - icons.width() - actions.width(), (rowHeight - actions.height()) / 2 - kHeaderIconLift},
            actions);
    } else if (underIcons) {
        out.actions = placed({width - actions.width(), icons.height() - kHeaderIconLift}, actions);
        // The full heights are added without the lift, so the progress view starts 6 below the
        // lifted actions.
        bottom = icons.height() + actions.height();
    }
    if (children.progress) {
        out.progress = placed({width - progress.width(), bottom}, progress);
        bottom += progress.height();
    }

    // On its own line, a title 50 high beside a right column of 40 puts the actions at y 54; with
    // 32 high actions the header becomes 86.
    double height = std::max(out.title.size.height(), bottom);
    if (out.placement == HeaderActionsPlacement::ownLine) {
        height += kOwnLineGap;
        out.actions = placed({width - actions.width(), height}, actions);
        height += actions.height();
    }
    out.size = constraints.constrain({width, height});
    return out;
}

double slottedHeaderIntrinsicHeight(const SlottedHeaderChildren &children, double width)
{
    return layoutSlottedHeader(children, BoxConstraints::looseWidth(width)).size.height();
}

CappedRowLayout layoutLeadingCappedRow(const BoxChild &leading, const BoxChild &trailing, double reserve,
                                       const BoxConstraints &constraints)
{
    const double maxHeight = constraints.maxHeight;
    const bool bounded = constraints.boundedWidth();
    // The cap is never negative, so a row narrower than the reserve gives the leading child no
    // width at all.
    const double cap = bounded ? std::max(0.0, constraints.maxWidth - reserve) : kUnboundedExtent;
    const QSizeF lead = leading.sizeAt(clampTo(leading.maxWidth, 0, cap), maxHeight);
    // An unbounded row has no remainder to hand out, so the trailing child takes its natural width
    // up to the reserve instead.
    const QSizeF trail = bounded ? trailing.sizeAt(std::max(0.0, constraints.maxWidth - lead.width()), maxHeight)
                                 : trailing.sizeAt(clampTo(trailing.maxWidth, 0, reserve), maxHeight);

    CappedRowLayout out;
    const double height = std::max(lead.height(), trail.height());
    out.size = constraints.constrain({lead.width() + trail.width(), height});
    out.leading = placed({0, (height - lead.height()) / 2}, lead);
    out.trailing = placed({lead.width(), (height - trail.height()) / 2}, trail);
    // Baselines are measured from a child's own top, so its offset is added. The trailing child is
    // asked only when the leading one has none.
    if (auto base = leading.baseline(lead.width()))
        out.baseline = *base + out.leading.offset.y();
    else if (auto other = trailing.baseline(trail.width()))
        out.baseline = *other + out.trailing.offset.y();
    return out;
}

double leadingCappedRowIntrinsicHeight(const BoxChild &leading, const BoxChild &trailing, double reserve,
                                       double width)
{
    return cappedPairHeight(leading, trailing, reserve, width);
}

double leadingCappedRowMaxIntrinsicWidth(const BoxChild &leading, double reserve)
{
    // The widest the unbounded layout can get, as the trailing child is held to the reserve there.
    return leading.maxWidth + reserve;
}

CappedRowLayout layoutTrailingCappedRow(const BoxChild &leading, const BoxChild &trailing, double reserve,
                                        CrossAlignment cross, const BoxConstraints &constraints)
{
    const double maxHeight = constraints.maxHeight;
    QSizeF lead;
    QSizeF trail;
    double width = 0;
    if (constraints.boundedWidth()) {
        const double cap = std::max(0.0, constraints.maxWidth - reserve);
        // The trailing child is measured first because the leading one gets what it leaves. At 300
        // with a reserve of 72 it can take up to 228.
        trail = trailing.sizeAt(clampTo(trailing.maxWidth, 0, cap), maxHeight);
        lead = leading.sizeAt(std::max(0.0, constraints.maxWidth - trail.width()), maxHeight);
        width = constraints.maxWidth;
    } else {
        // Without a bound both take their natural widths and the reserve has no effect.
        lead = leading.sizeAt(leading.maxWidth, maxHeight);
        trail = trailing.sizeAt(trailing.maxWidth, maxHeight);
        width = lead.width() + trail.width();
    }
    CappedRowLayout out;
    const double height = std::max(lead.height(), trail.height());
    out.size = constraints.constrain({width, height});
    // Works from the constrained height, so a minHeight above both children still aligns them: in
    // a box 60 high, a child of 20 sits at 0, 20 or 40 for start, center and end.
    const auto crossOffset = [&](double childHeight) {
        switch (cross) {
        case CrossAlignment::start:
            return 0.0;
        case CrossAlignment::end:
            return out.size.height() - childHeight;
        case CrossAlignment::center:
            break;
        }
        return (out.size.height() - childHeight) / 2;
    };
    out.leading = placed({0, crossOffset(lead.height())}, lead);
    // Placed from the box's right edge, so a minWidth beyond the pair's sum opens a gap between
    // the two.
    out.trailing = placed({out.size.width() - trail.width(), crossOffset(trail.height())}, trail);
    if (auto base = leading.baseline(lead.width()))
        out.baseline = *base + out.leading.offset.y();
    return out;
}

double trailingCappedRowIntrinsicHeight(const BoxChild &leading, const BoxChild &trailing, double reserve,
                                        double width)
{
    // The arguments are swapped on purpose: in this row the trailing child is the capped one.
    return cappedPairHeight(trailing, leading, reserve, width);
}

double scaleDownNaturalWidth(const BoxChild &child)
{
    // Adds half a pixel and rounds up, so 100 becomes 101. The result is at least 1 for a minWidth
    // of 0 or more, which keeps the division in scaleDownFactor away from zero.
    return std::ceil(child.minWidth + 0.5);
}

double scaleDownFactor(double naturalWidth, double availableWidth)
{
    // The child is never enlarged: a slot that is unbounded or wide enough gives 1. A natural 200
    // in 150 gives 0.75.
    if (!std::isfinite(availableWidth) || availableWidth >= naturalWidth)
        return 1;
    double factor = availableWidth / naturalWidth;
    // Rounding may leave the scaled child a hair wider than the slot.
    if (naturalWidth * factor > availableWidth)
        factor = (availableWidth - 1e-9) / naturalWidth;
    return factor;
}

ScaleDownFit layoutScaleDownToFit(const std::optional<BoxChild> &child, const BoxConstraints &constraints)
{
    ScaleDownFit out;
    if (!child) {
        out.size = constraints.constrain({0, 0});
        return out;
    }
    out.naturalWidth = scaleDownNaturalWidth(*child);
    out.factor = scaleDownFactor(out.naturalWidth, constraints.maxWidth);
    // The exact comparison works because scaleDownFactor returns a literal 1 when nothing shrinks.
    // The child is then laid out at its maxWidth capped by the slot, not at naturalWidth.
    if (out.factor == 1) {
        out.childSize = child->looseSize(constraints);
        out.size = out.childSize;
        out.baseline = child->baseline(out.childSize.width());
        return out;
    }
    // Scaled: the child takes its whole natural width, then the box shrinks it.
    out.childSize = child->sizeAt(out.naturalWidth);
    // At factor 0.75 a child of 200 by 40 makes a box of 150 by 30, and a baseline of 28 moves to
    // 21.
    out.size = constraints.constrain(out.childSize * out.factor);
    if (auto base = child->baseline(out.childSize.width()))
        out.baseline = *base * out.factor;
    return out;
}

double scaleDownIntrinsicHeight(const std::optional<BoxChild> &child, double width)
{
    if (!child)
        return 0;
    const double natural = scaleDownNaturalWidth(*child);
    const double factor = scaleDownFactor(natural, width);
    // Mirrors the two branches of layoutScaleDownToFit, so the height asked for in advance matches
    // the one laid out.
    if (factor == 1)
        return child->sizeAt(std::min(child->maxWidth, width)).height();
    return child->sizeAt(natural).height() * factor;
}

CenteredPairLayout layoutCenteredPair(const BoxChild &child, const std::optional<BoxChild> &companion,
                                      const BoxConstraints &constraints)
{
    // The minimums are dropped so that the child keeps its natural width; the box takes them up
    // later and centres the child in the extra room.
    const BoxConstraints loose{0, constraints.maxWidth, 0, constraints.maxHeight};
    CenteredPairLayout out;
    const QSizeF shown = child.looseSize(loose);
    out.companionSize = companion ? companion->looseSize(loose) : QSizeF(0, 0);
    const double height = std::max(out.companionSize.height(), shown.height());
    // The companion adds height but no width: a child of 80 by 20 with a companion of 120 by 32
    // makes a box of 80 by 32, the child at y 6.
    out.size = constraints.constrain({shown.width(), height});
    out.child = placed({(out.size.width() - shown.width()) / 2, (out.size.height() - shown.height()) / 2}, shown);
    if (auto base = child.baseline(shown.width()))
        out.baseline = *base + out.child.offset.y();
    return out;
}

CardGridMetrics cardGridMetrics(double crossExtent, double aspectRatio)
{
    CardGridMetrics out;
    // Rounding up adds a column as soon as the extent passes a multiple of 352: 352 gives one tile
    // 352 wide, 353 gives two of 170.5. At least one column remains for a zero extent, so the
    // division below is sound.
    out.columns =
        std::max(1, static_cast<int>(std::ceil(crossExtent / (kCardGridTargetWidth + kCardGridSpacing))));
    const double usable = std::max(0.0, crossExtent - kCardGridSpacing * (out.columns - 1));
    out.tileWidth = usable / out.columns;
    // The ratio is width over height. Zero or less gives flat tiles, while mainStep still holds
    // the spacing.
    out.tileHeight = aspectRatio > 0 ? out.tileWidth / aspectRatio : 0;
    out.mainStep = out.tileHeight + kCardGridSpacing;
    out.crossStep = out.tileWidth + kCardGridSpacing;
    return out;
}

double cardGridCrossOffset(const CardGridMetrics &metrics, double crossExtent, int column, bool reversed)
{
    const double start = column * metrics.crossStep;
    // With extent 353 and two columns, the reversed column 0 starts at 182.5 and column 1 at 0.
    return reversed ? crossExtent - start - metrics.tileWidth : start;
}

} // namespace quellory
