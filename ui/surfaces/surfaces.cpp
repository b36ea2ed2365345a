/*
 * Builds the requests that put popovers, dialogs, sheets and menus on the overlay stack, and hands
 * back the future of each result. The show methods gather properties for their kind and meet in
 * open(), which adds motion, barrier and closing rules. Values cross to the host as named entries
 * in variant maps, and popoverFrame and menuFrameOrigin later read such entries back to compute
 * positions. Anchor getters are kept by overlay id from the moment a popover opens until the stack
 * reports it closed, so that reposition can ask them again.
 */
#include "ui/surfaces/surfaces.h"

#include "ui/surfaces/popover_layout.h"
#include "ui/theme/theme.h"
#include "ui/theme/theme_data.h"

#include <algorithm>
#include <limits>

namespace quellory {

namespace {

// popoverFrame reads this text back and takes anything but "end" as start, so the spelling must
// match there.
QString alignmentName(PopoverAlignment alignment)
{
    return alignment == PopoverAlignment::end ? QStringLiteral("end") : QStringLiteral("start");
}

// No anchor becomes an invalid variant, which popoverFrame tells apart with isValid(). An empty
// rectangle would count as an anchor at (0, 0).
QVariant anchorValue(const std::optional<AnchorRect> &anchor)
{
    return anchor ? QVariant(*anchor) : QVariant();
}

QVariantMap paddingValue(const QMarginsF &padding)
{
    return {{QStringLiteral("left"), padding.left()},
            {QStringLiteral("top"), padding.top()},
            {QStringLiteral("right"), padding.right()},
            {QStringLiteral("bottom"), padding.bottom()}};
}

// Takes the future by value so that the coroutine owns its copy while it waits. A dismissal and a
// value that has no text form both give none; a number would come back as its text.
QCoro::Task<std::optional<QString>> chosenValue(SharedFuture<OverlayResult> result)
{
    const OverlayResult value = co_await result;
    if (!value || !value->canConvert<QString>())
        co_return std::nullopt;
    co_return value->toString();
}

} // namespace

QVariantList choiceMenuRows(const QList<ChoiceMenuItem> &items, const std::optional<QString> &selectedValue)
{
    QVariantList rows;
    for (const auto &item : items) {
        if (item.swatch)
            continue;
        // A divider is forced to be neither selected nor enabled. Without the first check, a
        // divider with its empty value would show as selected whenever the selected value is an
        // empty string.
        rows.append(QVariantMap{{QStringLiteral("value"), item.value},
                                {QStringLiteral("label"), item.label},
                                {QStringLiteral("icon"), item.icon},
                                {QStringLiteral("destructive"), item.destructive},
                                {QStringLiteral("iconColor"), item.iconColor.value_or(QString())},
                                {QStringLiteral("selected"),
                                 !item.divider && selectedValue && *selectedValue == item.value},
                                {QStringLiteral("divider"), item.divider},
                                {QStringLiteral("enabled"), item.enabled && !item.divider},
                                {QStringLiteral("muted"), item.muted},
                                {QStringLiteral("depth"), item.depth}});
    }
    return rows;
}

// The counterpart of choiceMenuRows: each item lands in exactly one of the two lists, depending on
// whether it has a swatch, and keeps its order there.
QVariantList choiceMenuSwatches(const QList<ChoiceMenuItem> &items)
{
    QVariantList swatches;
    for (const auto &item : items) {
        if (item.swatch)
            swatches.append(QVariantMap{{QStringLiteral("value"), item.value},
                                        {QStringLiteral("label"), item.label},
                                        {QStringLiteral("fill"), item.swatch->fill},
                                        {QStringLiteral("ink"), item.swatch->ink}});
    }
    return swatches;
}

ChoiceMenuItem choiceMenuDivider()
{
    ChoiceMenuItem divider;
    divider.divider = true;
    return divider;
}

// Looks each name up as a property of the theme and replaces it in place. QColor::name() writes
// "#RRGGBB", so a second pass leaves the result alone, even after the theme has changed; alpha is
// not kept. Without a theme the names stay as they are.
void resolveThemeIconColors(QList<ChoiceMenuItem> &items, const Theme *theme)
{
    if (!theme)
        return;
    for (ChoiceMenuItem &item : items)
        // A colour given as "#…" is one already.
        if (item.iconColor && !item.iconColor->startsWith(QLatin1Char('#')))
            item.iconColor = theme->property(item.iconColor->toUtf8().constData()).value<QColor>().name();
}

Surfaces::Surfaces(OverlayStack *stack, Theme *theme, QObject *parent)
    : QObject(parent), m_stack(stack), m_theme(theme)
{
    // Drops the getter along with its popover; otherwise the map would grow and hold whatever the
    // getters captured. With `this` as context the connection ends when this object is destroyed.
    if (stack)
        connect(stack, &OverlayStack::closed, this, [this](int id) { m_anchorGetters.erase(id); });
}

// NaN stands for an unknown width: comparisons with it are false, so it does not pass as a narrow
// window.
double Surfaces::windowWidth() const
{
    return m_theme ? m_theme->windowWidth() : std::numeric_limits<double>::quiet_NaN();
}

QVariantMap Surfaces::motionProperties() const
{
    const auto motion = sheetMotion(m_theme && m_theme->reducedMotion());
    return {{QStringLiteral("enterDuration"), motion.durationMs},
            {QStringLiteral("exitDuration"), motion.reverseDurationMs}};
}

// The single way onto the stack for every show method. `extra` holds the entries for the host's
// frame, while the content's own properties stay nested under "contentProperties", so that equal
// names, such as a "width" in both, do not collide.
SharedFuture<OverlayResult> Surfaces::open(const QString &presentation, SurfaceContent content,
                                           QVariantMap extra, bool dismissible)
{
    // The stack is held weakly and may be gone. An already finished future lets callers await as
    // usual and see a dismissal.
    if (!m_stack)
        return SharedFuture<OverlayResult>::ready(std::nullopt);
    OverlayRequest request;
    request.kind = presentation;
    request.component = std::move(content.component);
    request.properties = motionProperties();
    request.properties.insert(QStringLiteral("contentProperties"), std::move(content.properties));
    // Inserted after the motion entries, so an equal key in `extra` replaces the earlier value.
    request.properties.insert(extra);
    request.barrier = true;
    // Dialogs and popovers announce their barrier; the sheet and the menu keep the platform's.
    if (presentation == QLatin1String("dialog") || presentation == QLatin1String("popover"))
        request.barrierLabel = dismissBarrierLabel();
    request.dismissible = dismissible;
    request.closesOnEscape = true;
    // Read back from the merged map, so the request's exit time is the same number the host
    // receives, including 0 under reduced motion.
    request.exitDurationMs = request.properties.value(QStringLiteral("exitDuration")).toInt();
    return m_stack->push(std::move(request)).result;
}

// Of the options, a dialog uses only dialogMaxWidth and a sheet uses none; anchor, alignment,
// width and maxHeight reach popovers alone.
SharedFuture<OverlayResult> Surfaces::showSurface(SurfaceContent content, SurfaceIntent intent,
                                                  SurfaceOptions options)
{
    switch (presentationFor(intent, windowWidth())) {
    case SurfacePresentation::sheet:
        return showSheetSurface(std::move(content));
    case SurfacePresentation::dialog:
        return showDialogSurface(options.dialogMaxWidth.value_or(SurfaceSize::dialogMaxWidth),
                                 std::move(content));
    case SurfacePresentation::popover:
        break;
    }
    return showPopoverSurface(std::move(content), std::move(options));
}

SharedFuture<OverlayResult> Surfaces::showAnchoredSurface(SurfaceContent content, SurfaceIntent intent,
                                                          AnchoredSurfaceOptions options)
{
    // showSurface works the presentation out again from the same intent and width. The frame
    // chosen here fits only while both come to the same answer, so nothing that could change the
    // width may come between them.
    const auto presentation = presentationFor(intent, windowWidth());
    QVariantMap frame{{QStringLiteral("title"), options.title.value_or(QString())}};
    if (presentation == SurfacePresentation::popover) {
        frame.insert(QStringLiteral("frame"),
                     options.title ? QStringLiteral("titleBar") : QStringLiteral("none"));
    } else {
        frame.insert(QStringLiteral("frame"), QStringLiteral("surfaceFrame"));
        frame.insert(QStringLiteral("contentPadding"), paddingValue(options.contentPadding));
    }
    // Travels inside the content's properties and replaces any "surfaceFrame" the caller had put
    // there.
    content.properties.insert(QStringLiteral("surfaceFrame"), frame);
    SurfaceOptions surface;
    surface.maxHeight = options.maxHeight;
    surface.width = options.width;
    surface.anchor = options.anchor;
    surface.dialogMaxWidth = options.dialogMaxWidth;
    return showSurface(std::move(content), intent, std::move(surface));
}

SharedFuture<OverlayResult> Surfaces::showPopoverSurface(SurfaceContent content, SurfaceOptions options)
{
    // The given rectangle wins over the getter; with neither the popover is centred.
    auto anchor = options.anchor;
    if (!anchor && options.anchorGetter)
        anchor = options.anchorGetter();
    QVariantMap extra{{QStringLiteral("width"), options.width},
                      {QStringLiteral("maxHeight"), options.maxHeight},
                      {QStringLiteral("alignment"), alignmentName(options.alignment)},
                      {QStringLiteral("anchor"), anchorValue(anchor)}};
    auto result = open(QStringLiteral("popover"), std::move(content), std::move(extra), true);
    // open() returns only the future, so the id is taken from the top of the stack right after the
    // push; another push in between would file the getter under the wrong popover. The getter is
    // kept even when a fixed rectangle was given or it found no anchor yet, so a later reposition
    // can still move the popover.
    if (options.anchorGetter && m_stack && !m_stack->isEmpty())
        m_anchorGetters[m_stack->topId()] = std::move(options.anchorGetter);
    return result;
}

SharedFuture<OverlayResult> Surfaces::showDialogSurface(double maxWidth, SurfaceContent content)
{
    // The width goes out twice: to the content as "dialogMaxWidth" and to the host's frame as
    // "maxWidth".
    content.properties.insert(QStringLiteral("dialogMaxWidth"), maxWidth);
    QVariantMap extra{{QStringLiteral("maxWidth"), maxWidth}, {QStringLiteral("framed"), true}};
    return open(QStringLiteral("dialog"), std::move(content), std::move(extra), true);
}

SharedFuture<OverlayResult> Surfaces::showSheetSurface(SurfaceContent content)
{
    return open(QStringLiteral("sheet"), std::move(content), {}, true);
}

// Skips presentationFor, so it is a dialog at any window width. With barrierDismissible false the
// request still closes on Escape, since open() sets that separately.
SharedFuture<OverlayResult> Surfaces::showAppDialog(SurfaceContent content, bool barrierDismissible)
{
    return open(QStringLiteral("dialog"), std::move(content), {{QStringLiteral("framed"), false}},
                barrierDismissible);
}

SharedFuture<OverlayResult> Surfaces::showStyledMenu(QList<StyledMenuEntry> entries, MenuPosition position,
                                                     bool borderless)
{
    QVariantList rows;
    for (const auto &entry : entries) {
        rows.append(QVariantMap{{QStringLiteral("value"), entry.value},
                                {QStringLiteral("label"), entry.label},
                                {QStringLiteral("enabled"), entry.enabled}});
    }
    QVariantMap extra{{QStringLiteral("borderless"), borderless},
                      {QStringLiteral("position"), QVariantMap{{QStringLiteral("left"), position.left},
                                                               {QStringLiteral("top"), position.top},
                                                               {QStringLiteral("right"), position.right},
                                                               {QStringLiteral("bottom"), position.bottom}}}};
    return open(QStringLiteral("menu"), SurfaceContent{QStringLiteral("StyledMenu"), {{QStringLiteral("entries"), rows}}},
                std::move(extra), true);
}

// Not a coroutine itself: the menu is already pushed when this returns, and the task only waits
// for the answer.
QCoro::Task<std::optional<QString>> Surfaces::showChoiceMenu(std::optional<AnchorRect> anchor,
                                                             QList<ChoiceMenuItem> items,
                                                             std::optional<QString> selectedValue,
                                                             std::optional<QString> title, double textScale,
                                                             double width)
{
    const double rowHeight = choiceMenuRowHeight(measureTextLineHeight(AppTextStyles::rowTitle(), textScale));
    SurfaceContent content{QStringLiteral("ChoiceMenu"),
                           {{QStringLiteral("rows"), choiceMenuRows(items, selectedValue)},
                            {QStringLiteral("swatches"), choiceMenuSwatches(items)},
                            {QStringLiteral("rowHeight"), rowHeight}}};
    AnchoredSurfaceOptions options;
    options.title = std::move(title);
    options.width = width;
    // Read from options.title because `title` was moved from above. The count includes dividers
    // and swatches. With rows of 44, nine items need 412 and get the floor of 420; ten get 456, or
    // 500 with a title.
    options.maxHeight = choiceMenuMaxHeight(int(items.size()), rowHeight, options.title.has_value());
    options.anchor = anchor;
    return chosenValue(showAnchoredSurface(std::move(content), SurfaceIntent::pick, std::move(options)));
}

void Surfaces::reposition(int id)
{
    // Finds nothing for a popover opened without a getter or already closed, so calling this with
    // such an id is harmless.
    const auto found = m_anchorGetters.find(id);
    if (found == m_anchorGetters.end() || !m_stack)
        return;
    const auto request = m_stack->request(id);
    if (!request)
        return;
    // A getter that finds no anchor (its control gone for a moment) keeps the popover where it is
    // rather than docking it; the same rectangle changes nothing either.
    const auto anchor = found->second();
    // A popover that opened without an anchor stores an invalid variant, which differs from any
    // rectangle, so it becomes anchored as soon as its getter finds one.
    if (!anchor || request->properties.value(QStringLiteral("anchor")) == QVariant(*anchor))
        return;
    // Works on a copy of the whole map so that width, alignment and the content's properties go
    // back unchanged beside the new anchor.
    auto properties = request->properties;
    properties.insert(QStringLiteral("anchor"), anchorValue(anchor));
    m_stack->setProperties(id, std::move(properties));
}

// A key absent from the map reads as 0. Only left and top affect the result.
QPointF Surfaces::menuFrameOrigin(const QVariantMap &position, QSizeF size, QSizeF overlay) const
{
    const MenuPosition inset{position.value(QStringLiteral("left")).toDouble(),
                             position.value(QStringLiteral("top")).toDouble(),
                             position.value(QStringLiteral("right")).toDouble(),
                             position.value(QStringLiteral("bottom")).toDouble()};
    return menuOrigin(inset, size, overlay);
}

// Recomputes the frame from the stored request on each call, so it follows a new anchor, overlay
// size or keyboard inset. An id the stack does not know, or no stack, gives an empty map.
QVariantMap Surfaces::popoverFrame(int id, QSizeF overlay, QSizeF size, QMarginsF safeArea,
                                   double keyboardInset) const
{
    const auto request = m_stack ? m_stack->request(id) : std::nullopt;
    if (!request)
        return {};
    const auto &properties = request->properties;
    PopoverGeometry geometry;
    const auto anchor = properties.value(QStringLiteral("anchor"));
    if (anchor.isValid())
        geometry.anchor = anchor.toRectF();
    geometry.alignment = properties.value(QStringLiteral("alignment")).toString() == QLatin1String("end")
                             ? PopoverAlignment::end
                             : PopoverAlignment::start;
    geometry.width = properties.value(QStringLiteral("width")).toDouble();
    geometry.maxHeight = properties.value(QStringLiteral("maxHeight")).toDouble();
    geometry.overlay = overlay;
    geometry.margins = popoverMargins(safeArea, keyboardInset);
    const auto placement = popoverPlacement(geometry);
    const auto maximum = popoverMaximumSize(geometry);
    // The size is capped before the position is computed, because the position depends on it: a
    // 296 by 600 popover with a maximum of 296 by 420 is placed as 296 by 420.
    const QSizeF bounded(std::min(size.width(), maximum.width()), std::min(size.height(), maximum.height()));
    const auto position = popoverPosition(geometry, placement, bounded);
    return {{QStringLiteral("x"), position.x()},
            {QStringLiteral("y"), position.y()},
            {QStringLiteral("width"), bounded.width()},
            {QStringLiteral("height"), bounded.height()},
            {QStringLiteral("side"), enumName(placement.side)},
            {QStringLiteral("originX"), placement.originX},
            {QStringLiteral("originY"), placement.originY}};
}

QCoro::Task<std::optional<QString>> showChoiceMenuOn(QPointer<Surfaces> surfaces, std::optional<AnchorRect> anchor,
                                                     QList<ChoiceMenuItem> items, std::optional<QString> selectedValue,
                                                     std::optional<QString> title, double width)
{
    if (!surfaces)
        co_return std::nullopt;
    // The pointer is checked once, just before the call; the task returned by showChoiceMenu holds
    // the future rather than the surfaces. Text scale is fixed at 1.0 here, so rows do not grow
    // with a larger one.
    co_return co_await surfaces->showChoiceMenu(anchor, std::move(items), std::move(selectedValue), std::move(title),
                                                1.0, width);
}

} // namespace quellory
