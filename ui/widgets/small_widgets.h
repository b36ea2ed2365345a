#pragma once

// The rules of the small building blocks feature screens reuse: chips, tiles, toggle chips, segment
// items, the settings switch row, the add-item row and the card decoration. QML draws them from
// these values; every colour is a palette token.

#include "platform/async/clock.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quellory {

struct AppPalette;

struct BoxDecoration {
    QColor fill;
    QColor borderColor; // invalid: no outline
    double borderWidth = 0;
    double radius = 0;
    bool operator==(const BoxDecoration &) const = default;
};

// Statistics, settings and editor cards: surface, 1 px divider, radius 12.
BoxDecoration cardDecoration(const AppPalette &palette);

// Buttons show their own tooltip, else their accessibility label.
QString compactButtonTooltip(const QString &accessibilityLabel, const std::optional<QString> &tooltip);

enum class ChipSize { badge, chip };
enum class ChipLeadingMark { none, glyph, dot };

struct TintedDotChipStyle {
    QColor background;
    QColor foreground;
    ChipLeadingMark leading = ChipLeadingMark::none;
    double glyphSize = 0;
    double dotSize = 0;
    double leadingGap = 0; // after a leading mark
    double paddingHorizontal = 0;
    double paddingVertical = 0;
    double radius = 4;
};
// A colour tints the chip at 12 %; without one it is ink at 5 %. A glyph leads; without one a dot
// leads only when a colour is given and the dot is asked for.
TintedDotChipStyle tintedDotChipStyle(const std::optional<QColor> &colour, bool hasGlyph, ChipSize size,
                                      bool showDot, const AppPalette &palette);

inline constexpr Duration kSelectableTileDuration = std::chrono::milliseconds(150);
// Selected: accentTint with an accent outline; otherwise the given fill (else transparent) and the
// given border (else none).
BoxDecoration selectableTileDecoration(bool selected, const std::optional<QColor> &unselectedFill,
                                       const std::optional<QColor> &unselectedBorder, double radius,
                                       const AppPalette &palette);
// 150 ms, 0 under reduced motion.
int selectableTileDurationMs(bool reducedMotion);

struct ToggleChipStyle {
    BoxDecoration box;
    int labelWeight = 500;
};
ToggleChipStyle toggleChipStyle(bool selected, const AppPalette &palette);

// A segment's content colour runs from inkTertiary (0) to ink (1) over 160 ms.
inline constexpr Duration kSegmentColorDuration = std::chrono::milliseconds(160);
QColor segmentContentColor(double selectedness, const AppPalette &palette);

// The boxed drop-down: a surfaceSunken box with a divider border, its chevron and menu.
struct DropdownSelectStyle {
    BoxDecoration box;
    double paddingHorizontal = 10;
    int chevronCodePoint = 0xE353;
    double chevronSize = 16;
    QColor chevronColor;
    double menuRadius = 8;
    QColor menuFill;
    // The text style when the caller gives none: 14/500, letter spacing -0.07, ink.
    QColor textColor;
    double fontSize = 14;
    int fontWeight = 500;
    double letterSpacing = -0.07;
};
DropdownSelectStyle dropdownSelectStyle(const AppPalette &palette);

// An icon segment shows its label as a tooltip after this long a hover.
inline constexpr Duration kIconSegmentTooltipDelay = std::chrono::milliseconds(300);
inline constexpr double kIconSegmentGlyphSize = 18;

// Pull-to-refresh around a scrollable view.
struct RefreshIndicatorStyle {
    double displacement = 40;
    double edgeOffset = 0;
    QColor colour; // inkTertiary
    double strokeWidth = 2.5;
};
RefreshIndicatorStyle refreshIndicatorStyle(const AppPalette &palette);

// The part of a viewport a bottom-pinned fill takes: what the preceding content leaves, but never
// less than its child needs.
double bottomPinnedFillHeight(double viewportHeight, double precedingExtent, double childHeight);

// The settings row with a switch. Without a change callback it has no hover highlight and taps do
// nothing.
class SwitchRowModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(bool interactive READ interactive NOTIFY interactiveChanged)

public:
    explicit SwitchRowModel(QObject *parent = nullptr) : QObject(parent) {}

    bool value() const { return m_value; }
    void setValue(bool value);
    bool interactive() const { return bool(m_onChanged); }
    // Shows the highlight only while interactive.
    bool hoverHighlight(bool hovered) const { return hovered && interactive(); }
    void setOnChanged(std::function<void(bool)> onChanged);
    // A tap anywhere on the row asks for the opposite of the value; the owner sets the new value.
    Q_INVOKABLE void tap();

signals:
    void valueChanged();
    void interactiveChanged();

private:
    bool m_value = false;
    std::function<void(bool)> m_onChanged;
};

// The add row at the end of lists ("Add task", "Add note"): a badge with "+" that lights up while
// hovered or focused, and a slight grow on hover only.
class AddItemRowModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString accessibilityLabel READ accessibilityLabel CONSTANT)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY stateChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY stateChanged)
    Q_PROPERTY(bool highlighted READ highlighted NOTIFY stateChanged)
    Q_PROPERTY(double scale READ scale NOTIFY stateChanged)

public:
    AddItemRowModel(QString accessibilityLabel, std::function<void()> action,
                    std::function<void()> hapticTick = {}, QObject *parent = nullptr);

    QString accessibilityLabel() const { return m_label; }
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool focused() const { return m_focused; }
    void setFocused(bool focused);
    bool highlighted() const { return m_hovered || m_focused; }
    // The scale the content animates to (100 ms, ease-out).
    double scale() const { return m_hovered ? 1.02 : 1.0; }
    QColor badgeFill(const AppPalette &palette) const;
    QColor glyphColor(const AppPalette &palette) const;
    // Ticks, then runs the action.
    Q_INVOKABLE void tap();

signals:
    void stateChanged();

private:
    QString m_label;
    std::function<void()> m_action;
    std::function<void()> m_hapticTick;
    bool m_hovered = false;
    bool m_focused = false;
};

// Choosing an entry of a drop-down: a tick, then the change callback; choosing nothing does nothing.
template <typename T>
void chooseDropdownValue(const std::optional<T> &chosen, const std::function<void()> &hapticTick,
                         const std::function<void(const T &)> &onChanged)
{
    if (!chosen)
        return;
    if (hapticTick)
        hapticTick();
    if (onChanged)
        onChanged(*chosen);
}

} // namespace quellory
