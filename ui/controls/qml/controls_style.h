#pragma once

// The rules of the shared controls, callable from QML: each answers from the controls library, so
// the components hold layout and bindings only.

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quellory {

class ControlsStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Segmented control and view-mode switch. A key target of -1 means the key is not handled.
    Q_INVOKABLE int segmentSelectedIndex(const QVariantList &optionValues, const QVariant &value) const;
    Q_INVOKABLE int segmentKeyTarget(int selectedIndex, int optionCount, int key) const;
    Q_INVOKABLE bool segmentChoiceReports(const QVariant &current, const QVariant &chosen) const;
    Q_INVOKABLE double segmentIndicatorLeft(int index, int optionCount, double trackWidth,
                                            double indicatorWidth) const;
    Q_INVOKABLE double segmentedControlHeight(bool compactWidth) const;
    Q_INVOKABLE double viewModeSegmentWidth(bool compactWidth) const;
    // The indicator's slide and the segments' colour change: 160 ms, none under reduced motion.
    Q_INVOKABLE int slideDuration(bool reducedMotion) const;

    Q_INVOKABLE bool inlineAddFoldsOnOutsideClick(const QString &text) const;

    // Assistant action permissions: the levels [{level, label}] in menu order (levels by name:
    // "ask", "alwaysAllow", "alwaysDeny"), a level's look {label, weight, textColor, arrowColor,
    // arrowGlyph} and whether a choice reaches the row's callback.
    Q_INVOKABLE QVariantList permissionLevels() const;
    Q_INVOKABLE QVariantMap permissionLevelLook(const QString &level) const;
    Q_INVOKABLE bool permissionChoiceReports(const QString &current, const QString &chosen) const;

    // Search result list: the body ("searching", "list", "empty") and the offset that keeps the
    // highlighted row in view (-1: do not scroll).
    Q_INVOKABLE QString searchResultBody(bool searching, int resultCount, bool hasTrailingAction) const;
    Q_INVOKABLE double searchHighlightOffset(int highlighted, int itemCount, double viewportHeight,
                                             double maxScrollExtent) const;
    Q_INVOKABLE double searchResultRowHeight() const;
    // One result row's {initial, title, subtitle (empty for none), kindLabel, kindColor} from a result
    // map {name, entityType, subtitle, matchedAlias} of plain texts; an absent or empty alias is none.
    Q_INVOKABLE QVariantMap searchResultLook(const QVariantMap &result) const;

    // Mention chip: the repaired label, its highlighted form as styled text (ranges are [start,
    // end] pairs), and the card's place {x, y, below} in the overlay.
    Q_INVOKABLE QString mentionLabel(const QString &name) const;
    Q_INVOKABLE QString highlightMarkup(const QString &text, const QVariantList &ranges,
                                        const QString &highlightColor) const;
    Q_INVOKABLE QVariantMap mentionCardPlacement(QRectF chip, QSizeF overlay, double cardHeight) const;

    // Hover and display pieces. `hoveredOverride` is a bool or undefined.
    Q_INVOKABLE bool hoverSurfaceShown(bool enabled, bool tracked, const QVariant &hoveredOverride) const;
    Q_INVOKABLE double hoverLiftOffset(bool enabled, bool hovered, bool pressed, bool reducedMotion) const;
    Q_INVOKABLE bool hoverLiftRaised(bool enabled, bool hovered, bool pressed) const;
    Q_INVOKABLE double staggeredRise(int index, double progress) const;
    // [start, end]: which edge fades show.
    Q_INVOKABLE QVariantList scrollEdgeFades(double pixels, double minExtent, double maxExtent) const;
    Q_INVOKABLE double headerProgressFraction(int done, int total) const;
    Q_INVOKABLE QString headerProgressText(int done, int total) const;
    // Whether text is scaled large, from the height 17-point text renders at.
    Q_INVOKABLE bool isLargeText(double probeHeight) const;

    // Markdown box: `markdown` as escaped styled text, strong parts in the theme's ink, and the
    // address a link may open (empty: not followed).
    Q_INVOKABLE QString markdownStyledText(const QString &markdown, const QColor &strongColor) const;
    Q_INVOKABLE QString markdownLinkTarget(const QString &href) const;
};

} // namespace quellory
