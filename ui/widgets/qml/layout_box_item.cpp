/*
 * Runs the layout from Qt Quick's polish step. A child added or removed, a change of its implicit
 * size or visibility, or a new width of the box schedules a polish, which calls the subclass's
 * relayout. The scale-down box shows the sequence: measure the child, fit it to the constraints,
 * place it, then report an implicit size to the parent.
 */
#include "ui/widgets/qml/layout_box_item.h"

namespace quellory {

BoxChild measureItem(QQuickItem *item)
{
    BoxChild child;
    child.minWidth = item->implicitWidth();
    child.maxWidth = item->implicitWidth();
    // A wrapping text answers its height for the width it is given.
    child.heightAt = [item](double width) {
        // Setting the width makes a text wrap anew, so the implicit height read next belongs to
        // that width. The + 1 is there because qFuzzyCompare does not work against 0.
        if (!qFuzzyCompare(item->width() + 1, width + 1))
            item->setWidth(width);
        return item->implicitHeight();
    };
    child.baselineAt = [item](double) -> std::optional<double> {
        // An offset of 0, the default of QQuickItem, counts as having no baseline.
        if (item->baselineOffset() == 0)
            return std::nullopt;
        return item->baselineOffset();
    };
    return child;
}

LayoutBoxItem::LayoutBoxItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

void LayoutBoxItem::relayoutNow()
{
    // A call that arrives while relayout is running returns at once, so a layout that touches its
    // own children cannot recurse.
    if (m_laying)
        return;
    m_laying = true;
    relayout();
    m_laying = false;
}

void LayoutBoxItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange && value.item) {
        watch(value.item);
        polish();
    } else if (change == ItemChildRemovedChange) {
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void LayoutBoxItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // constraints() reads only the width, so a new height alone needs no layout.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void LayoutBoxItem::updatePolish()
{
    relayoutNow();
}

BoxConstraints LayoutBoxItem::constraints() const
{
    // widthValid is true only for a width set explicitly, so the implicit width one relayout
    // reports does not become the limit of the next.
    if (widthValid())
        return BoxConstraints::tightWidth(width());
    return {};
}

QList<QQuickItem *> LayoutBoxItem::flowChildren() const
{
    QList<QQuickItem *> out;
    for (QQuickItem *item : childItems()) {
        if (item && item->isVisible() && !isSlotItem(item))
            out.append(item);
    }
    return out;
}

bool LayoutBoxItem::isSlotItem(const QQuickItem *) const
{
    return false;
}

void LayoutBoxItem::watch(QQuickItem *item)
{
    if (!item)
        return;
    // A unique connection: an item may be seen both as a slot and as a child.
    connect(item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
    connect(item, &QQuickItem::visibleChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
}

void LayoutBoxItem::apply(QQuickItem *item, const PlacedChild &placed)
{
    if (!item)
        return;
    item->setPosition(placed.offset);
    item->setSize(placed.size);
}

void LayoutBoxItem::setImplicitSizeFrom(QSizeF size)
{
    setImplicitSize(size.width(), size.height());
}

ScaleDownToFitBoxItem::ScaleDownToFitBoxItem(QQuickItem *parent) : LayoutBoxItem(parent) {}

void ScaleDownToFitBoxItem::relayout()
{
    const auto children = flowChildren();
    // Only the first visible child is measured and placed; without one the box reports a width of
    // 0.
    QQuickItem *child = children.isEmpty() ? nullptr : children.first();
    m_fit = layoutScaleDownToFit(child ? std::optional(measureItem(child)) : std::nullopt, constraints());
    if (child) {
        // Scaling from the top left keeps the shrunk child starting at the box's own corner.
        child->setTransformOrigin(QQuickItem::TopLeft);
        child->setPosition({0, 0});
        child->setSize(m_fit.childSize);
        // Exactly 1 at the natural width or more: no scaling transform at all.
        child->setScale(m_fit.factor);
    }
    if (m_fit.baseline)
        setBaselineOffset(*m_fit.baseline);
    // The width reported is the child's own, not the fitted one, so a squeezed box still asks for
    // its full width.
    setImplicitSize(child ? child->implicitWidth() : 0, m_fit.size.height());
    emit laidOut();
}

} // namespace quellory
