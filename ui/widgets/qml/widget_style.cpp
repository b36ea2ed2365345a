/*
 * Turns the widgets' C++ style rules into values QML can read: string-keyed maps, numbers, strings
 * and colours. A themed call picks a palette from the QObject it is handed, asks a free function
 * or a row model for the look, then packs the answer under key names the QML side depends on.
 * Missing values are translated here in both directions: undefined or null from QML becomes an
 * empty optional, and an absent box colour goes out as transparent. The object stores nothing
 * between calls, so a returned map is a snapshot that does not follow later theme changes.
 */
#include "ui/widgets/qml/widget_style.h"

#include "ui/theme/app_palette.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme.h"
#include "ui/widgets/download_progress.h"
#include "ui/widgets/field_follow.h"
#include "ui/widgets/select_check_button.h"
#include "ui/widgets/skeleton_layouts.h"
#include "ui/widgets/small_widgets.h"

#include <chrono>

namespace quellory {

namespace {

// qobject_cast gives null for a null pointer and for an object of another class alike, so both
// cases end at the fallback palette. The caller gets a reference and must not keep it beyond the
// life of the theme.
const AppPalette &paletteOf(QObject *theme)
{
    if (const auto *windowTheme = qobject_cast<Theme *>(theme))
        return windowTheme->palette();
    // Static because a reference into it is returned; a plain local would be gone before the
    // caller read the palette. It is built once, on the first call without a usable theme.
    static const Theme fallback;
    return fallback.palette();
}

// A fully transparent colour is still valid and comes back as a colour; only undefined, null and
// values that do not convert to a colour count as none.
std::optional<QColor> optionalColour(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // A failed conversion gives an invalid QColor rather than an error, hence the second check.
    const QColor colour = value.value<QColor>();
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

// An invalid QColor carries black components, so it is swapped for transparent before QML can
// paint it. Without a valid border colour the width is forced to 0 as well: a box with width 1 and
// no border colour goes out as width 0, so no empty edge takes up room.
QVariantMap boxMap(const BoxDecoration &box)
{
    return {{QStringLiteral("fill"), box.fill.isValid() ? box.fill : QColor(Qt::transparent)},
            {QStringLiteral("borderColor"), box.borderColor.isValid() ? box.borderColor : QColor(Qt::transparent)},
            {QStringLiteral("borderWidth"), box.borderColor.isValid() ? box.borderWidth : 0.0},
            {QStringLiteral("radius"), box.radius}};
}

QString leadingName(ChipLeadingMark mark)
{
    switch (mark) {
    case ChipLeadingMark::glyph:
        return QStringLiteral("glyph");
    case ChipLeadingMark::dot:
        return QStringLiteral("dot");
    // Breaks to the shared return so that a value outside the enumeration also answers "none",
    // while the switch stays free of a default and the compiler can warn about a new enumerator.
    case ChipLeadingMark::none:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

QVariantMap WidgetStyle::cardDecoration(QObject *theme) const
{
    // The namespace prefix is required: inside the member, the bare name finds the member itself,
    // which takes a QObject and not a palette.
    return boxMap(quellory::cardDecoration(paletteOf(theme)));
}

// The colours, scale and check visibility vary with t; the border width, glyph, check colour and
// duration are the same for every t. The check takes the background colour, so it contrasts with
// the ink that fills the circle.
QVariantMap WidgetStyle::selectCheck(QObject *theme, double t) const
{
    const AppPalette &palette = paletteOf(theme);
    const SelectCheckAppearance look = selectCheckAppearance(t, palette);
    return {{QStringLiteral("fill"), look.fill},
            {QStringLiteral("border"), look.border},
            {QStringLiteral("borderWidth"), kSelectCheckBorderWidth},
            {QStringLiteral("checkVisible"), look.checkVisible},
            {QStringLiteral("scale"), look.scale},
            {QStringLiteral("check"), materialIconText(kSelectCheckGlyph)},
            {QStringLiteral("checkColor"), palette.background.color()},
            {QStringLiteral("durationMs"),
             int(std::chrono::duration_cast<std::chrono::milliseconds>(kSelectCheckDuration).count())}};
}

double WidgetStyle::spinnerStrokeWidth(double size) const
{
    return appSpinnerStrokeWidth(size);
}

// Copies the factors into a list QML can index: 3 lines give [1, 1, 0.72]. A count of zero or less
// gives an empty list.
QVariantList WidgetStyle::skeletonParagraphLines(int lineCount) const
{
    QVariantList factors;
    for (const double factor : skeletonParagraphLineFactors(lineCount))
        factors.append(factor);
    return factors;
}

double WidgetStyle::skeletonStatCardHeight(int index) const
{
    return quellory::skeletonStatCardHeight(index);
}

QString WidgetStyle::compactButtonTooltip(const QString &accessibilityLabel, const QString &tooltip) const
{
    // A QString argument cannot say "not set", so an empty tooltip stands for none and reaches the
    // rule as an empty optional.
    return quellory::compactButtonTooltip(accessibilityLabel,
                                          tooltip.isEmpty() ? std::nullopt : std::optional<QString>(tooltip));
}

QVariantMap WidgetStyle::tintedDotChip(QObject *theme, const QVariant &colour, bool hasGlyph,
                                       const QString &size, bool showDot) const
{
    // The match is exact and case-sensitive; any other text, an empty one included, is laid out as
    // a chip.
    const ChipSize chipSize = size == QLatin1String("badge") ? ChipSize::badge : ChipSize::chip;
    const TintedDotChipStyle style =
        tintedDotChipStyle(optionalColour(colour), hasGlyph, chipSize, showDot, paletteOf(theme));
    // dotColour is the caller's own colour, not one from the style, and is transparent when none
    // was given, so QML has a colour to bind to in both cases.
    return {{QStringLiteral("background"), style.background},
            {QStringLiteral("foreground"), style.foreground},
            {QStringLiteral("leading"), leadingName(style.leading)},
            {QStringLiteral("glyphSize"), style.glyphSize},
            {QStringLiteral("dotSize"), style.dotSize},
            {QStringLiteral("dotColour"), optionalColour(colour).value_or(QColor(Qt::transparent))},
            {QStringLiteral("leadingGap"), style.leadingGap},
            {QStringLiteral("paddingHorizontal"), style.paddingHorizontal},
            {QStringLiteral("paddingVertical"), style.paddingVertical},
            {QStringLiteral("radius"), style.radius}};
}

QVariantMap WidgetStyle::selectableTile(QObject *theme, bool selected, const QVariant &unselectedFill,
                                        const QVariant &unselectedBorder, double radius) const
{
    // A fill or border left undefined arrives as an empty optional, which leaves the choice for
    // that part to the decoration rule.
    return boxMap(selectableTileDecoration(selected, optionalColour(unselectedFill),
                                           optionalColour(unselectedBorder), radius, paletteOf(theme)));
}

int WidgetStyle::selectableTileDuration(bool reducedMotion) const
{
    return selectableTileDurationMs(reducedMotion);
}

QVariantMap WidgetStyle::toggleChip(QObject *theme, bool selected) const
{
    const ToggleChipStyle style = toggleChipStyle(selected, paletteOf(theme));
    // Starts from the four box keys and adds to them. QVariantMap::insert replaces an existing
    // key, so an added name must differ from those of boxMap.
    QVariantMap map = boxMap(style.box);
    map.insert(QStringLiteral("labelWeight"), style.labelWeight);
    return map;
}

QColor WidgetStyle::segmentContentColor(QObject *theme, double selectedness) const
{
    return quellory::segmentContentColor(selectedness, paletteOf(theme));
}

int WidgetStyle::segmentColorDuration() const
{
    // QML animations take whole milliseconds as an int, so the chrono duration is cast down and
    // narrowed.
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(kSegmentColorDuration).count());
}

// Keeps "unknown" apart from "nothing yet": undefined, null or text that is no number becomes an
// empty optional, while 0 stays a known fraction of 0.0. The range is not checked here.
QString WidgetStyle::downloadProgressText(const QString &label, const QVariant &progress) const
{
    bool isNumber = false;
    const double fraction = progress.toDouble(&isNumber);
    return quellory::downloadProgressText(label, progress.isNull() || !isNumber ? std::nullopt
                                                                                : std::optional<double>(fraction));
}

int WidgetStyle::downloadProgressGap(bool labelFirst) const
{
    return quellory::downloadProgressGap(labelFirst);
}

QString WidgetStyle::followedFieldText(const QVariant &previous, const QVariant &next, bool focused,
                                       const QString &shown) const
{
    // Null means the item has no value, which differs from an empty text: "" stays a present,
    // empty string. Other types are compared by their text form.
    const auto text = [](const QVariant &value) {
        return value.isNull() || !value.isValid() ? std::nullopt : std::optional<QString>(value.toString());
    };
    return quellory::followedFieldText(text(previous), text(next), focused, shown);
}

QVariantMap WidgetStyle::dropdownSelect(QObject *theme) const
{
    const DropdownSelectStyle style = dropdownSelectStyle(paletteOf(theme));
    const auto chevron = materialIcon(style.chevronCodePoint);
    QVariantMap map = boxMap(style.box);
    map.insert(QStringLiteral("paddingHorizontal"), style.paddingHorizontal);
    // The icon lookup can come back empty; the chevron is then an empty string, so nothing is
    // drawn in its place.
    map.insert(QStringLiteral("chevron"), chevron ? chevron->text() : QString());
    map.insert(QStringLiteral("chevronSize"), style.chevronSize);
    map.insert(QStringLiteral("chevronColor"), style.chevronColor);
    map.insert(QStringLiteral("menuRadius"), style.menuRadius);
    map.insert(QStringLiteral("menuFill"), style.menuFill);
    map.insert(QStringLiteral("textColor"), style.textColor);
    map.insert(QStringLiteral("fontSize"), style.fontSize);
    map.insert(QStringLiteral("fontWeight"), style.fontWeight);
    map.insert(QStringLiteral("letterSpacing"), style.letterSpacing);
    return map;
}

int WidgetStyle::iconSegmentTooltipDelay() const
{
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(kIconSegmentTooltipDelay).count());
}

double WidgetStyle::iconSegmentGlyphSize() const
{
    return kIconSegmentGlyphSize;
}

QVariantMap WidgetStyle::refreshIndicator(QObject *theme) const
{
    const RefreshIndicatorStyle style = refreshIndicatorStyle(paletteOf(theme));
    return {{QStringLiteral("displacement"), style.displacement},
            {QStringLiteral("edgeOffset"), style.edgeOffset},
            {QStringLiteral("colour"), style.colour},
            {QStringLiteral("strokeWidth"), style.strokeWidth}};
}

double WidgetStyle::bottomPinnedFillHeight(double viewportHeight, double precedingExtent,
                                           double childHeight) const
{
    return quellory::bottomPinnedFillHeight(viewportHeight, precedingExtent, childHeight);
}

QVariantMap WidgetStyle::addItemBadge(QObject *theme, QObject *row) const
{
    const auto *model = qobject_cast<AddItemRowModel *>(row);
    // A null row or an object of another class gives an empty map, so QML reads both keys as
    // undefined.
    if (!model)
        return {};
    const AppPalette &palette = paletteOf(theme);
    const QColor fill = model->badgeFill(palette);
    return {{QStringLiteral("fill"), fill.isValid() ? fill : QColor(Qt::transparent)},
            {QStringLiteral("glyph"), model->glyphColor(palette)}};
}

} // namespace quellory
