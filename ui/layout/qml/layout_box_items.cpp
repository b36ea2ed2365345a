/*
 * Places the children of each box in one pass: relayout() measures them, hands the measurements
 * and constraints to a layout function, then applies the result and sets the implicit size.
 * Setters return early on an unchanged value; otherwise they store it, request a polish and emit.
 * Hidden items are left out of the measuring, except that a header's title and icons then count as
 * empty boxes.
 */
#include "ui/layout/qml/layout_box_items.h"

#include <cmath>

namespace quellory {

namespace {

QString placementName(std::optional<HeaderActionsPlacement> placement)
{
    if (!placement)
        return {};
    switch (*placement) {
    case HeaderActionsPlacement::iconRow:
        return QStringLiteral("iconRow");
    case HeaderActionsPlacement::underIcons:
        return QStringLiteral("underIcons");
    case HeaderActionsPlacement::ownLine:
        return QStringLiteral("ownLine");
    }
    return {};
}

// isVisible() is the effective visibility, so an item under a hidden ancestor counts as not shown
// too. A null item, such as an unset slot, is not shown either.
bool shown(const QQuickItem *item)
{
    return item && item->isVisible();
}

std::optional<BoxChild> measureIfShown(QQuickItem *item)
{
    if (!shown(item))
        return std::nullopt;
    return measureItem(item);
}

} // namespace

SlottedHeaderLayoutItem::SlottedHeaderLayoutItem(QQuickItem *parent) : LayoutBoxItem(parent) {}

// Takes the member by reference so that the four slot setters share one path. setParentItem()
// changes the visual parent only; the QObject owner of the item stays as it was.
void SlottedHeaderLayoutItem::setSlot(QPointer<QQuickItem> &slot, QQuickItem *item)
{
    if (slot == item)
        return;
    slot = item;
    if (item) {
        item->setParentItem(this);
        watch(item);
    }
    polish();
    emit slotsChanged();
}

void SlottedHeaderLayoutItem::setTitle(QQuickItem *item)
{
    setSlot(m_title, item);
}

void SlottedHeaderLayoutItem::setIcons(QQuickItem *item)
{
    setSlot(m_icons, item);
}

void SlottedHeaderLayoutItem::setActions(QQuickItem *item)
{
    setSlot(m_actions, item);
}

void SlottedHeaderLayoutItem::setProgress(QQuickItem *item)
{
    setSlot(m_progress, item);
}

void SlottedHeaderLayoutItem::setMinTitleWidth(double width)
{
    if (m_minTitleWidth == width)
        return;
    m_minTitleWidth = width;
    polish();
    emit slotsChanged();
}

bool SlottedHeaderLayoutItem::isSlotItem(const QQuickItem *item) const
{
    return item == m_title || item == m_icons || item == m_actions || item == m_progress;
}

void SlottedHeaderLayoutItem::relayout()
{
    SlottedHeaderChildren children;
    // The layout needs a title and icons, so a hidden one goes in as a fixed box of 0 by 0.
    // Actions and progress go in as empty optionals instead, which lets the layout tell a missing
    // one from one without size.
    children.title = shown(m_title) ? measureItem(m_title) : BoxChild::fixed({0, 0});
    children.icons = shown(m_icons) ? measureItem(m_icons) : BoxChild::fixed({0, 0});
    children.actions = measureIfShown(m_actions);
    children.progress = measureIfShown(m_progress);
    children.minTitleWidth = m_minTitleWidth;

    const SlottedHeaderLayout layout = layoutSlottedHeader(children, constraints());
    if (shown(m_title))
        apply(m_title, layout.title);
    if (shown(m_icons))
        apply(m_icons, layout.icons);
    if (children.actions)
        apply(m_actions, layout.actions);
    if (children.progress)
        apply(m_progress, layout.progress);
    // The implicit width comes from the children alone, not from the constraints, so it does not
    // depend on the width the header was given. The height is that of the layout just made.
    setImplicitSize(slottedHeaderMaxIntrinsicWidth(children), layout.size.height());
    // Stored before laidOut goes out, because that signal is the notifier of the placement
    // property and its readers fetch the name at once.
    const QString name = placementName(layout.placement);
    if (name != m_placement)
        m_placement = name;
    emit laidOut();
}

CappedRowItem::CappedRowItem(double reserve, QQuickItem *parent) : LayoutBoxItem(parent), m_reserve(reserve) {}

void CappedRowItem::setReserve(double reserve)
{
    if (m_reserve == reserve)
        return;
    m_reserve = reserve;
    polish();
    emit reserveChanged();
}

void CappedRowItem::place(const CappedRowLayout &layout, QQuickItem *leading, QQuickItem *trailing)
{
    apply(leading, layout.leading);
    apply(trailing, layout.trailing);
    if (layout.baseline)
        setBaselineOffset(*layout.baseline);
}

LeadingCappedRowItem::LeadingCappedRowItem(QQuickItem *parent) : CappedRowItem(0, parent) {}

void LeadingCappedRowItem::relayout()
{
    const auto children = flowChildren();
    // Both children are indexed below, so fewer than two ends the pass with an empty implicit
    // size. Children after the second are neither measured nor placed.
    if (children.size() < 2) {
        setImplicitSize(0, 0);
        return;
    }
    const BoxChild leading = measureItem(children[0]);
    const BoxChild trailing = measureItem(children[1]);
    const CappedRowLayout layout = layoutLeadingCappedRow(leading, trailing, reserve(), constraints());
    place(layout, children[0], children[1]);
    // The width of the trailing child is not part of this sum; the reserve is passed in its place.
    setImplicitSize(leadingCappedRowMaxIntrinsicWidth(leading, reserve()), layout.size.height());
}

TrailingCappedRowItem::TrailingCappedRowItem(QQuickItem *parent)
    : CappedRowItem(kTrailingCappedRowReserve, parent)
{
}

void TrailingCappedRowItem::setCrossAlignment(int alignment)
{
    if (m_cross == alignment)
        return;
    m_cross = alignment;
    polish();
    emit crossAlignmentChanged();
}

void TrailingCappedRowItem::relayout()
{
    const auto children = flowChildren();
    if (children.size() < 2) {
        setImplicitSize(0, 0);
        return;
    }
    // Bits are tested rather than the whole value, so an alignment combined with a horizontal flag
    // still works. Top wins over bottom, and anything with neither is centred.
    const CrossAlignment cross = (m_cross & Qt::AlignTop)      ? CrossAlignment::start
                                 : (m_cross & Qt::AlignBottom) ? CrossAlignment::end
                                                               : CrossAlignment::center;
    const BoxChild leading = measureItem(children[0]);
    const BoxChild trailing = measureItem(children[1]);
    const CappedRowLayout layout = layoutTrailingCappedRow(leading, trailing, reserve(), cross, constraints());
    place(layout, children[0], children[1]);
    // Unlike the leading row, this one asks for the full width of both children and leaves the
    // reserve out.
    setImplicitSize(leading.maxWidth + trailing.maxWidth, layout.size.height());
}

CenteredPairBoxItem::CenteredPairBoxItem(QQuickItem *parent) : LayoutBoxItem(parent) {}

void CenteredPairBoxItem::setCompanion(QQuickItem *item)
{
    if (m_companion == item)
        return;
    m_companion = item;
    if (item) {
        item->setParentItem(this);
        // Measured only: neither drawn nor reachable by the pointer or the keyboard.
        item->setOpacity(0);
        // Opacity 0 leaves isVisible() true, so measureIfShown() still counts the companion.
        // Hiding it with setVisible(false) would take its height out of the layout.
        item->setEnabled(false);
        watch(item);
    }
    polish();
    emit companionChanged();
}

bool CenteredPairBoxItem::isSlotItem(const QQuickItem *item) const
{
    return item == m_companion;
}

void CenteredPairBoxItem::relayout()
{
    const auto children = flowChildren();
    if (children.isEmpty()) {
        // With no child to pair, the box still holds the height of its companion, or 0 without
        // one.
        setImplicitSize(0, m_companion ? m_companion->implicitHeight() : 0);
        return;
    }
    QQuickItem *child = children.first();
    const CenteredPairLayout layout = layoutCenteredPair(measureItem(child), measureIfShown(m_companion), constraints());
    apply(child, layout.child);
    if (m_companion)
        m_companion->setSize(layout.companionSize);
    if (layout.baseline)
        setBaselineOffset(*layout.baseline);
    // The width follows the child alone; the companion affects the height only.
    setImplicitSize(child->implicitWidth(), layout.size.height());
}

ResponsiveCardGridItem::ResponsiveCardGridItem(QQuickItem *parent) : LayoutBoxItem(parent)
{
    // rightToLeft is written straight to its member without a setter, so this connection is what
    // requests a new layout when it changes.
    connect(this, &ResponsiveCardGridItem::aspectRatioChanged, this, &QQuickItem::polish);
}

void ResponsiveCardGridItem::setAspectRatio(double ratio)
{
    if (m_aspectRatio == ratio)
        return;
    m_aspectRatio = ratio;
    polish();
    emit aspectRatioChanged();
}

void ResponsiveCardGridItem::relayout()
{
    // Kept in a member because columns and tileWidth are read from it after laidOut. The column
    // count must be at least 1, as it divides below.
    m_metrics = cardGridMetrics(width(), m_aspectRatio);
    QList<QQuickItem *> tiles = flowChildren();
    // A repeater making the tiles is a child too, without a place of its own.
    tiles.removeIf([](const QQuickItem *item) { return item->inherits("QQuickRepeater"); });
    const bool reversed = m_rightToLeft;
    for (int index = 0; index < tiles.size(); ++index) {
        // Tiles fill row by row: with 3 columns, index 5 lands in column 2 of row 1, both counted
        // from 0.
        const int column = index % m_metrics.columns;
        const int row = index / m_metrics.columns;
        apply(tiles[index], {{cardGridCrossOffset(m_metrics, width(), column, reversed), row * m_metrics.mainStep},
                             {m_metrics.tileWidth, m_metrics.tileHeight}});
    }
    // Rounds up to whole rows: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows. One spacing is then
    // taken off, since no gap follows the last row, and no tiles give height 0.
    const auto rows = (tiles.size() + m_metrics.columns - 1) / m_metrics.columns;
    setImplicitHeight(rows > 0 ? rows * m_metrics.mainStep - kCardGridSpacing : 0);
    emit laidOut();
}

} // namespace quellory
