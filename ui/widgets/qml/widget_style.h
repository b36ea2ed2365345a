#pragma once

// The rules of the small shared widgets, callable from QML: each answers the colours, sizes and
// durations of ui/widgets/small_widgets.h for the window's Theme, so the components hold no
// numbers or tints of their own.

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quellory {

class WidgetStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {fill, borderColor, borderWidth, radius}; borderColor is transparent without an outline.
    Q_INVOKABLE QVariantMap cardDecoration(QObject *theme) const;
    // AppSpinner's stroke for its size.
    Q_INVOKABLE double spinnerStrokeWidth(double size) const;
    // Skeleton layouts: each paragraph line's share of the width, and a stat card's height.
    Q_INVOKABLE QVariantList skeletonParagraphLines(int lineCount) const;
    Q_INVOKABLE double skeletonStatCardHeight(int index) const;
    // The round select check at its animation value t (0..1): {fill, border, borderWidth,
    // checkVisible, scale, check (glyph text), checkColor, durationMs}.
    Q_INVOKABLE QVariantMap selectCheck(QObject *theme, double t) const;
    Q_INVOKABLE QString compactButtonTooltip(const QString &accessibilityLabel, const QString &tooltip) const;
    // `colour`: a color, or undefined/null for none. `size`: "badge" or "chip". Answers {background,
    // foreground, leading ("none", "glyph", "dot"), glyphSize, dotSize, leadingGap, paddingHorizontal,
    // paddingVertical, radius}.
    Q_INVOKABLE QVariantMap tintedDotChip(QObject *theme, const QVariant &colour, bool hasGlyph,
                                          const QString &size, bool showDot) const;
    Q_INVOKABLE QVariantMap selectableTile(QObject *theme, bool selected, const QVariant &unselectedFill,
                                           const QVariant &unselectedBorder, double radius) const;
    Q_INVOKABLE int selectableTileDuration(bool reducedMotion) const;
    // The box of selectableTile plus labelWeight.
    Q_INVOKABLE QVariantMap toggleChip(QObject *theme, bool selected) const;
    Q_INVOKABLE QColor segmentContentColor(QObject *theme, double selectedness) const;
    Q_INVOKABLE int segmentColorDuration() const;
    // The download label's text; `progress` a number 0..1, or undefined/null while unknown.
    Q_INVOKABLE QString downloadProgressText(const QString &label, const QVariant &progress) const;
    Q_INVOKABLE int downloadProgressGap(bool labelFirst) const;
    // A field that edits an item's value in place, after the item changed (values: text, or null).
    Q_INVOKABLE QString followedFieldText(const QVariant &previous, const QVariant &next, bool focused,
                                          const QString &shown) const;
    // The box of cardDecoration plus paddingHorizontal, chevron (glyph text), chevronSize,
    // chevronColor, menuRadius, menuFill, textColor, fontSize, fontWeight, letterSpacing.
    Q_INVOKABLE QVariantMap dropdownSelect(QObject *theme) const;
    Q_INVOKABLE int iconSegmentTooltipDelay() const;
    Q_INVOKABLE double iconSegmentGlyphSize() const;
    // {displacement, edgeOffset, colour, strokeWidth}.
    Q_INVOKABLE QVariantMap refreshIndicator(QObject *theme) const;
    Q_INVOKABLE double bottomPinnedFillHeight(double viewportHeight, double precedingExtent,
                                              double childHeight) const;
    // An AddItemRowModel's badge: {fill, glyph}.
    Q_INVOKABLE QVariantMap addItemBadge(QObject *theme, QObject *row) const;
};

} // namespace quellory
