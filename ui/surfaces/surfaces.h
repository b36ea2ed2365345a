#pragma once

#include "platform/ui/overlay_stack.h"
#include "ui/surfaces/surface_metrics.h"
#include "ui/surfaces/surface_presentation.h"

#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <optional>

namespace quellory {

class Theme;

// A surface's content, named as data for the host to build.
struct SurfaceContent {
    QString component;
    QVariantMap properties;
};

using AnchorGetter = std::function<std::optional<AnchorRect>()>;

struct SurfaceOptions {
    PopoverAlignment alignment = PopoverAlignment::start;
    double maxHeight = SurfaceSize::maxHeight;
    double width = SurfaceSize::popoverWidth;
    AnchorGetter anchorGetter;
    std::optional<AnchorRect> anchor;
    std::optional<double> dialogMaxWidth; // 560 when none is given
};

struct AnchoredSurfaceOptions {
    std::optional<QString> title;
    double maxHeight = SurfaceSize::maxHeight;
    double width = SurfaceSize::popoverWidth;
    std::optional<AnchorRect> anchor;
    std::optional<double> dialogMaxWidth;
    QMarginsF contentPadding; // none unless given
};

// A colour square showing a bold "A": its fill and the letter's colour, each "#AARRGGBB" or the name
// of a theme colour ("surface", "ink"), drawn in the theme shown.
struct ChoiceMenuSwatch {
    QString fill;
    QString ink;
};

struct ChoiceMenuItem {
    QString value; // what the menu answers when the item is chosen
    QString label;
    QString icon; // the glyph as text in the theme's icon font; empty: no icon
    bool destructive = false;
    std::optional<QString> iconColor;
    // A 16-px line between entries: never chosen, nothing else of it is shown.
    bool divider = false;
    // A disabled entry is shown dimmed and cannot be chosen.
    bool enabled = true;
    // The label in the muted text colour.
    bool muted = false;
    // Indentation steps of a nested entry.
    int depth = 0;
    // A swatch: drawn with the other swatches in one wrapped grid after the rows, named by `label`.
    std::optional<ChoiceMenuSwatch> swatch;
};

// The line that separates two entries of a menu.
ChoiceMenuItem choiceMenuDivider();
// Icon colours given as names of the theme's colours ("accent") become those colours; "#…" colours
// stay as they are.
void resolveThemeIconColors(QList<ChoiceMenuItem> &items, const Theme *theme);

struct StyledMenuEntry {
    QVariant value;
    QString label;
    bool enabled = true;
};

// The window's surfaces: turns an intent into a popover, dialog or sheet on the overlay stack and
// answers with the value the content closes it with, or none when it is dismissed. Presentation,
// sizes, barrier and motion are decided here; the QML host only draws the stack's rows.
class Surfaces : public QObject {
    Q_OBJECT
public:
    // `theme` gives the window width and reduced motion; without one the window counts as wide.
    Surfaces(OverlayStack *stack, Theme *theme, QObject *parent = nullptr);

    OverlayStack *stack() const { return m_stack; }
    double windowWidth() const;

    SharedFuture<OverlayResult> showSurface(SurfaceContent content, SurfaceIntent intent,
                                            SurfaceOptions options = {});
    // As showSurface, with the frame that the presentation calls for: a title bar over a popover
    // that has a title, the surface frame with title and close button around a dialog or sheet.
    SharedFuture<OverlayResult> showAnchoredSurface(SurfaceContent content, SurfaceIntent intent,
                                                    AnchoredSurfaceOptions options = {});
    SharedFuture<OverlayResult> showPopoverSurface(SurfaceContent content, SurfaceOptions options = {});
    SharedFuture<OverlayResult> showDialogSurface(double maxWidth, SurfaceContent content);
    SharedFuture<OverlayResult> showSheetSurface(SurfaceContent content);
    // The plain modal dialog: centred, no frame of its own, "Dismiss" barrier.
    SharedFuture<OverlayResult> showAppDialog(SurfaceContent content, bool barrierDismissible = true);
    SharedFuture<OverlayResult> showStyledMenu(QList<StyledMenuEntry> entries, MenuPosition position,
                                               bool borderless = false);

    // The chosen item's value, or none when the menu is dismissed.
    QCoro::Task<std::optional<QString>> showChoiceMenu(std::optional<AnchorRect> anchor,
                                                       QList<ChoiceMenuItem> items,
                                                       std::optional<QString> selectedValue = std::nullopt,
                                                       std::optional<QString> title = std::nullopt,
                                                       double textScale = 1.0,
                                                       double width = SurfaceSize::choiceMenuWidth);

    // Re-reads the anchor of popover `id` through its getter and moves it when the anchor moved.
    Q_INVOKABLE void reposition(int id);
    // The top left corner of a popup menu of `size` opened at `position` (its "position" property).
    Q_INVOKABLE QPointF menuFrameOrigin(const QVariantMap &position, QSizeF size, QSizeF overlay) const;
    // Where the host puts popover `id` of `size` in an overlay of `overlay` with `safeArea` padding:
    // a map of x, y and the side ("below", "above", "docked") with the scale origin.
    Q_INVOKABLE QVariantMap popoverFrame(int id, QSizeF overlay, QSizeF size, QMarginsF safeArea = {},
                                         double keyboardInset = 0) const;
    // The close button: asks the overlay to close without a value.
    Q_INVOKABLE bool requestClose(int id) { return m_stack && m_stack->dismiss(id); }

private:
    SharedFuture<OverlayResult> open(const QString &presentation, SurfaceContent content, QVariantMap extra,
                                     bool dismissible);
    QVariantMap motionProperties() const;

    QPointer<OverlayStack> m_stack;
    QPointer<Theme> m_theme;
    std::map<int, AnchorGetter> m_anchorGetters;
};

// Everything the host needs of the choice menu's rows (the items that are no swatch).
QVariantList choiceMenuRows(const QList<ChoiceMenuItem> &items, const std::optional<QString> &selectedValue);
// The swatches' grid, in item order: value, label, fill and ink.
QVariantList choiceMenuSwatches(const QList<ChoiceMenuItem> &items);

// Surfaces::showChoiceMenu on surfaces that may have gone with their window: dismissed (none) then.
QCoro::Task<std::optional<QString>> showChoiceMenuOn(QPointer<Surfaces> surfaces, std::optional<AnchorRect> anchor,
                                                     QList<ChoiceMenuItem> items,
                                                     std::optional<QString> selectedValue = std::nullopt,
                                                     std::optional<QString> title = std::nullopt,
                                                     double width = SurfaceSize::choiceMenuWidth);

} // namespace quellory
