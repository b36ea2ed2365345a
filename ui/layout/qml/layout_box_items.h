/*
 * Lets QML build boxes whose places are computed by plain layout functions instead of anchors.
 * Each concrete class does its work in relayout(), while the setters only store a value and
 * request a polish, so new places are not yet there when a change signal arrives. Children come
 * either in order or through a property; the latter are held weakly and named by isSlotItem().
 */
#pragma once

// The header, capped-row, centred-pair and card-grid boxes as Qt Quick items, on the layout box item
// of ui/widgets/qml/layout_box_item.h.

#include "ui/layout/layout_boxes.h"
#include "ui/widgets/qml/layout_box_item.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

namespace quellory {

// A header whose parts are told apart by slot, not by the order of its children. Title and icons
// have a place in each layout, while actions and progress can be absent from it.
class SlottedHeaderLayoutItem : public quellory::LayoutBoxItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SlottedHeaderLayout)
    Q_PROPERTY(QQuickItem *title READ title WRITE setTitle NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *icons READ icons WRITE setIcons NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *actions READ actions WRITE setActions NOTIFY slotsChanged)
    Q_PROPERTY(QQuickItem *progress READ progress WRITE setProgress NOTIFY slotsChanged)
    Q_PROPERTY(double minTitleWidth READ minTitleWidth WRITE setMinTitleWidth NOTIFY slotsChanged)
    // "iconRow", "underIcons", "ownLine", or "" without actions.
    Q_PROPERTY(QString placement READ placement NOTIFY laidOut)

public:
    explicit SlottedHeaderLayoutItem(QQuickItem *parent = nullptr);

    QQuickItem *title() const { return m_title; }
    void setTitle(QQuickItem *item);
    QQuickItem *icons() const { return m_icons; }
    void setIcons(QQuickItem *item);
    QQuickItem *actions() const { return m_actions; }
    void setActions(QQuickItem *item);
    QQuickItem *progress() const { return m_progress; }
    void setProgress(QQuickItem *item);
    double minTitleWidth() const { return m_minTitleWidth; }
    void setMinTitleWidth(double width);
    QString placement() const { return m_placement; }

signals:
    void slotsChanged();
    // Sent at the end of each layout pass, even when the placement is the same as before.
    void laidOut();

protected:
    void relayout() override;
    bool isSlotItem(const QQuickItem *item) const override;

private:
    void setSlot(QPointer<QQuickItem> &slot, QQuickItem *item);

    // The slots do not own their items. One destroyed elsewhere reads as null here, and the layout
    // then treats it like a hidden one.
    QPointer<QQuickItem> m_title;
    QPointer<QQuickItem> m_icons;
    QPointer<QQuickItem> m_actions;
    QPointer<QQuickItem> m_progress;
    // Passed to the layout unchanged; 0 asks for no minimum.
    double m_minTitleWidth = 0;
    // The result of the last layout pass, so it is still empty before the first one.
    QString m_placement;
};

// Two children in order; the reserve keeps room for one of them.
class CappedRowItem : public quellory::LayoutBoxItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double reserve READ reserve WRITE setReserve NOTIFY reserveChanged)

public:
    // Each subclass passes its own starting reserve: 0 for the leading row,
    // kTrailingCappedRowReserve for the trailing one. QML can replace it through the property.
    explicit CappedRowItem(double reserve, QQuickItem *parent = nullptr);

    double reserve() const { return m_reserve; }
    void setReserve(double reserve);

signals:
    void reserveChanged();

protected:
    // The last step both rows share: it moves the two children to places already computed and
    // passes on the baseline if the layout found one. The implicit size is left to the caller,
    // since the rows derive it differently.
    void place(const CappedRowLayout &layout, QQuickItem *leading, QQuickItem *trailing);

private:
    double m_reserve;
};

// Needs at least two children; with fewer it reports an empty implicit size.
class LeadingCappedRowItem : public quellory::CappedRowItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(LeadingCappedRow)

public:
    explicit LeadingCappedRowItem(QQuickItem *parent = nullptr);

protected:
    void relayout() override;
};

class TrailingCappedRowItem : public quellory::CappedRowItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TrailingCappedRow)
    // Qt.AlignTop, Qt.AlignVCenter (default) or Qt.AlignBottom.
    Q_PROPERTY(int crossAlignment READ crossAlignment WRITE setCrossAlignment NOTIFY crossAlignmentChanged)

public:
    explicit TrailingCappedRowItem(QQuickItem *parent = nullptr);

    int crossAlignment() const { return m_cross; }
    void setCrossAlignment(int alignment);

signals:
    void crossAlignmentChanged();

protected:
    void relayout() override;

private:
    // An int because QML hands over Qt alignment flags as numbers; relayout() turns them into a
    // CrossAlignment.
    int m_cross = Qt::AlignVCenter;
};

// Lays out its first child only, together with the measured height of a second item that stays
// unseen.
class CenteredPairBoxItem : public quellory::LayoutBoxItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CenteredPairBox)
    // Lends its height, never painted nor hit.
    Q_PROPERTY(QQuickItem *companion READ companion WRITE setCompanion NOTIFY companionChanged)

public:
    explicit CenteredPairBoxItem(QQuickItem *parent = nullptr);

    QQuickItem *companion() const { return m_companion; }
    void setCompanion(QQuickItem *item);

signals:
    void companionChanged();

protected:
    void relayout() override;
    bool isSlotItem(const QQuickItem *item) const override;

private:
    // Not owned. Once the companion is destroyed this reads as null and the child is laid out
    // alone.
    QPointer<QQuickItem> m_companion;
};

// Card grids (goals, calendar): its visible children in order as tiles of the grid's columns.
class ResponsiveCardGridItem : public quellory::LayoutBoxItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(ResponsiveCardGrid)
    // Width over height of a tile.
    Q_PROPERTY(double aspectRatio READ aspectRatio WRITE setAspectRatio NOTIFY aspectRatioChanged)
    // Tiles from the right edge.
    Q_PROPERTY(bool rightToLeft MEMBER m_rightToLeft NOTIFY aspectRatioChanged)
    Q_PROPERTY(int columns READ columns NOTIFY laidOut)
    Q_PROPERTY(double tileWidth READ tileWidth NOTIFY laidOut)

public:
    explicit ResponsiveCardGridItem(QQuickItem *parent = nullptr);

    double aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(double ratio);
    int columns() const { return m_metrics.columns; }
    double tileWidth() const { return m_metrics.tileWidth; }

signals:
    void aspectRatioChanged();
    void laidOut();

protected:
    void relayout() override;

private:
    // At 0.85 a tile 170 wide is 200 high.
    double m_aspectRatio = 0.85;
    // Shares aspectRatioChanged as its notifier, which the constructor ties to polish().
    bool m_rightToLeft = false;
    // Describes the last layout pass, so columns() and tileWidth() lag behind a changed width
    // until the next one.
    CardGridMetrics m_metrics;
};

} // namespace quellory
