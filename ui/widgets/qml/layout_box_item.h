#pragma once

// The layout boxes as Qt Quick items: each measures its children (implicit sizes; a wrapping text
// answers its height for a width), places them with the arithmetic of ui/layout/layout_boxes.h in
// its polish step and takes the resulting size as its implicit size. A box with an explicit width
// lays out at exactly that width; without one it takes its natural width. The base and the
// scale-down box live with the small widgets, which scale their labels with it; the other boxes are
// in ui/layout/qml.

#include "ui/layout/layout_boxes.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace quellory {

class LayoutBoxItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit LayoutBoxItem(QQuickItem *parent = nullptr);

    // Lays out now rather than at the next polish (tests and callers that read positions at once).
    Q_INVOKABLE void relayoutNow();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    virtual void relayout() = 0;

    BoxConstraints constraints() const;
    // Visible children in order, the ones held in slots left out.
    QList<QQuickItem *> flowChildren() const;
    virtual bool isSlotItem(const QQuickItem *item) const;
    void watch(QQuickItem *item);
    void apply(QQuickItem *item, const PlacedChild &placed);
    void setImplicitSizeFrom(QSizeF size);

private:
    bool m_laying = false;
};

BoxChild measureItem(QQuickItem *item);

class ScaleDownToFitBoxItem : public quellory::LayoutBoxItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ScaleDownToFitBox)
    Q_PROPERTY(double scaleFactor READ scaleFactor NOTIFY laidOut)
    Q_PROPERTY(double naturalWidth READ naturalWidth NOTIFY laidOut)

public:
    explicit ScaleDownToFitBoxItem(QQuickItem *parent = nullptr);

    double scaleFactor() const { return m_fit.factor; }
    double naturalWidth() const { return m_fit.naturalWidth; }

signals:
    void laidOut();

protected:
    void relayout() override;

private:
    ScaleDownFit m_fit;
};

} // namespace quellory
