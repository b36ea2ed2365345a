/*
 * Turns palette tokens and a few flags into plain style values, and keeps the state behind the
 * switch row and the add-item row. The style functions are stateless and read the palette they are
 * handed, so a change of theme means calling them again. The two row models store flags instead: a
 * setter that changes nothing stays silent, and taps leave through callbacks the owner supplies.
 */
#include "ui/widgets/small_widgets.h"

#include "ui/theme/app_palette.h"
#include "ui/widgets/animation_controller.h"

#include <algorithm>

namespace quellory {

BoxDecoration cardDecoration(const AppPalette &palette)
{
    return {palette.surface.color(), palette.divider.color(), 1, 12};
}

QString compactButtonTooltip(const QString &accessibilityLabel, const std::optional<QString> &tooltip)
{
    return tooltip.value_or(accessibilityLabel);
}

TintedDotChipStyle tintedDotChipStyle(const std::optional<QColor> &colour, bool hasGlyph, ChipSize size,
                                      bool showDot, const AppPalette &palette)
{
    TintedDotChipStyle style;
    style.background = colour ? withOpacity(*colour, 0.12) : withOpacity(palette.ink.color(), 0.05);
    // A given colour reaches only the background and decides whether the text is ink or
    // inkSecondary; the text itself never takes the tint.
    style.foreground = colour ? palette.ink.color() : palette.inkSecondary.color();
    // The glyph is tested first, so a chip with a glyph, a colour and showDot gets no dot and its
    // dotSize stays 0.
    if (hasGlyph) {
        style.leading = ChipLeadingMark::glyph;
        style.glyphSize = size == ChipSize::chip ? 12 : 10;
    } else if (colour && showDot) {
        style.leading = ChipLeadingMark::dot;
        style.dotSize = 6;
    }
    // Must follow the choice of leading mark. Asking for a dot without a colour leaves the mark at
    // none, so no gap is reserved.
    style.leadingGap = style.leading == ChipLeadingMark::none ? 0 : 4;
    style.paddingHorizontal = size == ChipSize::chip ? 8 : 6;
    style.paddingVertical = size == ChipSize::chip ? 4 : 2;
    return style;
}

BoxDecoration selectableTileDecoration(bool selected, const std::optional<QColor> &unselectedFill,
                                       const std::optional<QColor> &unselectedBorder, double radius,
                                       const AppPalette &palette)
{
    if (selected)
        return {palette.accentTint.color(), palette.accent.color(), 1, radius};
    // A default QColor is invalid, which stands for no outline. The width is taken from isValid(),
    // so passing an invalid border colour gives width 0 just as passing none does.
    const QColor border = unselectedBorder.value_or(QColor());
    return {unselectedFill.value_or(QColor(Qt::transparent)), border, border.isValid() ? 1.0 : 0.0, radius};
}

int selectableTileDurationMs(bool reducedMotion)
{
    return reducedMotion
               ? 0
               : int(std::chrono::duration_cast<std::chrono::milliseconds>(kSelectableTileDuration).count());
}

ToggleChipStyle toggleChipStyle(bool selected, const AppPalette &palette)
{
    // Both states share the 1 px outline and radius 6, so toggling changes colours and label
    // weight but not the frame's measurements.
    if (selected)
        return {{palette.surfaceSunken.color(), palette.border.color(), 1, 6}, 700};
    return {{QColor(Qt::transparent), palette.divider.color(), 1, 6}, 500};
}

QColor segmentContentColor(double selectedness, const AppPalette &palette)
{
    return lerpColor(palette.inkTertiary.color(), palette.ink.color(), selectedness);
}

DropdownSelectStyle dropdownSelectStyle(const AppPalette &palette)
{
    DropdownSelectStyle style;
    style.box = {palette.surfaceSunken.color(), palette.divider.color(), 1, 8};
    style.chevronColor = palette.inkTertiary.color();
    style.menuFill = palette.surface.color();
    style.textColor = palette.ink.color();
    return style;
}

RefreshIndicatorStyle refreshIndicatorStyle(const AppPalette &palette)
{
    RefreshIndicatorStyle style;
    style.colour = palette.inkTertiary.color();
    return style;
}

double bottomPinnedFillHeight(double viewportHeight, double precedingExtent, double childHeight)
{
    // With a viewport of 600, 450 of preceding content and a child of 200, 150 is left and the
    // result is 200, so the view scrolls. Content taller than the viewport makes the difference
    // negative, and the child's height wins again.
    return std::max(childHeight, viewportHeight - precedingExtent);
}

void SwitchRowModel::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

void SwitchRowModel::setOnChanged(std::function<void(bool)> onChanged)
{
    // Taken before the assignment because interactive() is derived from m_onChanged. Swapping one
    // callback for another emits nothing; going from empty to set, or back, emits once.
    const bool was = interactive();
    m_onChanged = std::move(onChanged);
    if (was != interactive())
        emit interactiveChanged();
}

void SwitchRowModel::tap()
{
    // m_value is left alone here, so until the owner calls setValue a second tap asks for the same
    // value again.
    if (m_onChanged)
        m_onChanged(!m_value);
}

AddItemRowModel::AddItemRowModel(QString accessibilityLabel, std::function<void()> action,
                                 std::function<void()> hapticTick, QObject *parent)
    : QObject(parent), m_label(std::move(accessibilityLabel)), m_action(std::move(action)),
      m_hapticTick(std::move(hapticTick))
{
}

void AddItemRowModel::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    // One signal covers hover, focus, highlight and scale. Hovering a row that already has focus
    // leaves highlighted() as it was but still changes scale().
    emit stateChanged();
}

void AddItemRowModel::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit stateChanged();
}

QColor AddItemRowModel::badgeFill(const AppPalette &palette) const
{
    return highlighted() ? withOpacity(palette.ink.color(), 0.06) : QColor(Qt::transparent);
}

QColor AddItemRowModel::glyphColor(const AppPalette &palette) const
{
    return highlighted() ? palette.ink.color() : palette.inkMuted.color();
}

void AddItemRowModel::tap()
{
    // Each callback is checked on its own, since calling an empty std::function throws.
    if (m_hapticTick)
        m_hapticTick();
    if (m_action)
        m_action();
}

} // namespace quellory
