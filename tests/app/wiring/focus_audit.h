#pragma once

// Keyboard and screen-reader checks over what a window shows: the controls a screen reader would
// announce without a name, and the order Tab walks the controls of one region (a page, a panel, a
// dialog) in.

#include "tests/app/wiring/stand_in_window.h"

#include <QAccessible>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace quellory::testing {

// A readable name of an item for failure messages: its object name, else its class.
inline QString auditName(QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(none or deleted)");
    return item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                        : item->objectName();
}

inline bool isAnnouncedControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

inline void collectUnnamedControls(QQuickItem *item, QStringList &out)
{
    if (!item || !item->isVisible() || item->opacity() == 0.0 || StandInWindow::isLeaving(item))
        return;
    if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item)) {
        if (isAnnouncedControl(face->role()) && !face->state().invisible &&
            face->text(QAccessible::Name).trimmed().isEmpty())
            out.push_back(auditName(item));
    }
    for (QQuickItem *child : item->childItems())
        collectUnnamedControls(child, out);
}

// The shown controls under `root` that a screen reader sees without a name (by object name).
inline QStringList unnamedControls(QQuickItem *root)
{
    QStringList out;
    collectUnnamedControls(root, out);
    return out;
}

inline bool isWithin(QQuickItem *item, QQuickItem *ancestor)
{
    for (QQuickItem *at = item; at; at = at->parentItem())
        if (at == ancestor)
            return true;
    return false;
}

struct TabWalk {
    // The items the focus visited, in order, from the start; an item deleted since reads as null.
    std::vector<QPointer<QQuickItem>> visited;
    // The focus came back to where it started.
    bool wrapped = false;
    // The focus left `root` on the way (an overlay must keep it).
    bool leftRoot = false;
    // Visited items a screen reader would announce without a name.
    QStringList unnamed;
};

// Presses Tab up to `limit` times from the current focus, which must be inside `root`, recording
// each focused item until the focus comes to one it has visited.
inline TabWalk walkTabs(StandInWindow &window, QQuickItem *root, int limit = 40)
{
    TabWalk walk;
    QQuickItem *start = window.context->window()->activeFocusItem();
    if (!start || !isWithin(start, root))
        walk.leftRoot = true; // the region does not even have the keys
    else
        walk.visited.push_back(start);
    for (int step = 0; step < limit; ++step) {
        window.press(Qt::Key_Tab);
        QQuickItem *now = window.context->window()->activeFocusItem();
        if (!now)
            break;
        if (!isWithin(now, root))
            walk.leftRoot = true;
        if (std::ranges::any_of(walk.visited,
                                [now](const QPointer<QQuickItem> &seen) { return seen == now; })) {
            walk.wrapped = true;
            break;
        }
        walk.visited.push_back(now);
        if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(now)) {
            if (face->text(QAccessible::Name).trimmed().isEmpty())
                walk.unnamed.push_back(auditName(now));
        }
    }
    return walk;
}

// Whether the item shows that it has the keys: the window drawn with the focus on it differs, in
// and just around its box, from the window drawn with the focus elsewhere (a ring in the colour of
// the control's own fill does not count). The focus is left on the item.
inline bool focusMarkShows(StandInWindow &window, QQuickItem *item)
{
    QQuickWindow *shown = window.context->window();
    QQuickItem elsewhere(shown->contentItem()); // holds the keys while the window is drawn without them
    elsewhere.forceActiveFocus();
    QTest::qWait(20);
    const QImage before = shown->grabWindow();
    item->forceActiveFocus(Qt::TabFocusReason);
    QTest::qWait(20);
    const QImage after = shown->grabWindow();
    const qreal scale = before.width() / qreal(std::max(1, shown->width()));
    const QRectF box =
        item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-6, -6, 6, 6);
    const QRect pixels = QRect(int(box.x() * scale), int(box.y() * scale), int(box.width() * scale),
                               int(box.height() * scale)) &
                         before.rect();
    int changed = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++changed;
    return changed >= 8;
}

// The controls under `root` that Tab stops at: shown, enabled, with `activeFocusOnTab`.
inline void collectTabStops(QQuickItem *item, std::vector<QQuickItem *> &out)
{
    if (!item || !item->isVisible() || !item->isEnabled() || item->opacity() == 0.0 ||
        StandInWindow::isLeaving(item))
        return;
    if (item->activeFocusOnTab() && item->width() > 0 && item->height() > 0)
        out.push_back(item);
    for (QQuickItem *child : item->childItems())
        collectTabStops(child, out);
}

inline std::vector<QQuickItem *> tabStops(QQuickItem *root)
{
    std::vector<QQuickItem *> out;
    collectTabStops(root, out);
    return out;
}

// The tab stops under `root` that the walk never reached (by name). A stop that hands its focus to
// a control inside it (a search field's scope) is reached when that control is.
inline QStringList missedStops(const TabWalk &walk, QQuickItem *root)
{
    QStringList missed;
    for (QQuickItem *stop : tabStops(root))
        if (std::none_of(walk.visited.begin(), walk.visited.end(),
                         [&](QQuickItem *visited) { return isWithin(visited, stop); }))
            missed.push_back(auditName(stop));
    return missed;
}

// The Flickables around an item, nearest first.
inline std::vector<QQuickItem *> flickablesAround(QQuickItem *item)
{
    std::vector<QQuickItem *> out;
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem())
        if (at->inherits("QQuickFlickable"))
            out.push_back(at);
    return out;
}

// The boxes of two controls as laid out, to tell which reads first, whatever the scrolling: in
// the content of the nearest Flickable around both, where a control inside a further Flickable of
// its own stands for that Flickable's box (a scrolling list beside a pinned footer).
inline std::pair<QRectF, QRectF> laidOutBoxes(QQuickItem *a, QQuickItem *b)
{
    const std::vector<QQuickItem *> aroundA = flickablesAround(a);
    const std::vector<QQuickItem *> aroundB = flickablesAround(b);
    QQuickItem *common = nullptr;
    for (QQuickItem *flick : aroundA)
        if (std::find(aroundB.begin(), aroundB.end(), flick) != aroundB.end()) {
            common = flick;
            break;
        }
    const auto standIn = [&](QQuickItem *item, const std::vector<QQuickItem *> &around) {
        QQuickItem *outer = item;
        for (QQuickItem *flick : around) {
            if (flick == common)
                break;
            outer = flick;
        }
        return outer;
    };
    QQuickItem *space = common ? common->property("contentItem").value<QQuickItem *>() : nullptr;
    const auto box = [&](QQuickItem *item) {
        const QRectF own(0, 0, item->width(), item->height());
        return space ? item->mapRectToItem(space, own) : item->mapRectToScene(own);
    };
    return {box(standIn(a, aroundA)), box(standIn(b, aroundB))};
}

// Whether `next` comes after `before` in reading order: below it, to its right (on its line or in
// the next column), or starting inside it (a row's own check or button).
inline bool readsAfter(const QRectF &before, const QRectF &next)
{
    constexpr qreal slack = 4;
    return next.left() >= before.right() - slack || next.top() >= before.bottom() - slack ||
           (next.top() >= before.top() - slack && next.left() >= before.left() - slack);
}

// Steps of the walk inside `root` that go back against the reading order ("a -> b"): up and to the
// left of where the focus was, as rows tabbed in the order they were made would, read from the
// region's first control in its item tree. The region's controls must be one run of the Tab order
// (the walk may start inside it and come round to its start); a region Tab leaves and comes back
// to is a break too.
inline QStringList readingOrderBreaks(const TabWalk &walk, QQuickItem *root)
{
    std::vector<std::vector<QQuickItem *>> runs;
    bool inside = false;
    for (QQuickItem *item : walk.visited) {
        const bool within = isWithin(item, root);
        if (within && !inside)
            runs.emplace_back();
        if (within)
            runs.back().push_back(item);
        inside = within;
    }
    QStringList breaks;
    if (runs.size() > 2) {
        breaks.push_back(
            QStringLiteral("Tab leaves the region and comes back %1 times").arg(runs.size() - 1));
        return breaks;
    }
    // The region's Tab order as a circle, read from the control first in its item tree; an item that
    // only held the keys when the walk began (an overlay's loader) is no control and is left out.
    std::vector<QQuickItem *> order;
    for (const auto &run : runs)
        for (QQuickItem *item : run) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
            if (item->activeFocusOnTab() || (face && isAnnouncedControl(face->role())))
                order.push_back(item);
        }
    QHash<QQuickItem *, int> treeOrder;
    std::function<void(QQuickItem *)> number = [&](QQuickItem *item) {
        treeOrder.insert(item, int(treeOrder.size()));
        for (QQuickItem *child : item->childItems())
            number(child);
    };
    number(root);
    const auto treeIndex = [&](QQuickItem *item) { return treeOrder.value(item, int(treeOrder.size())); };
    std::rotate(order.begin(),
                std::min_element(order.begin(), order.end(),
                                 [&](QQuickItem *a, QQuickItem *b) { return treeIndex(a) < treeIndex(b); }),
                order.end());
    for (size_t at = 1; at < order.size(); ++at)
        if (const auto [before, next] = laidOutBoxes(order[at - 1], order[at]); !readsAfter(before, next))
            breaks.push_back(auditName(order[at - 1]) + QStringLiteral(" -> ") + auditName(order[at]));
    return breaks;
}

inline QStringList visitedNames(const TabWalk &walk)
{
    QStringList names;
    for (QQuickItem *item : walk.visited)
        names.push_back(auditName(item));
    return names;
}

// ---- Driving a window by keyboard --------------------------------------------------------------

// A screen reader is listening: Qt Quick Controls give their roles and names only then.
struct ScreenReaderOn {
    ScreenReaderOn() { QAccessible::setActive(true); }
    ~ScreenReaderOn() { QAccessible::setActive(false); }
};

inline QQuickItem *focused(StandInWindow &window)
{
    return window.context->window()->activeFocusItem();
}

// The router's current page (the row that shows and is not leaving).
inline QQuickItem *currentPage(StandInWindow &window)
{
    std::function<QQuickItem *(QQuickItem *)> look = [&](QQuickItem *item) -> QQuickItem * {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == QLatin1String("routedPage") && !item->property("leaving").toBool())
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = look(child))
                return found;
        return nullptr;
    };
    return look(window.context->window()->contentItem());
}

// The newest overlay that is still open.
inline QQuickItem *topOverlay(StandInWindow &window)
{
    QQuickItem *host = window.shownItem(QStringLiteral("overlayHost"));
    QQuickItem *top = nullptr;
    std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("overlay") && !item->property("closing").toBool())
            top = item;
        for (QQuickItem *child : item->childItems())
            look(child);
    };
    if (host)
        look(host);
    return top;
}

inline bool shownAndSettled(StandInWindow &window, const QString &name)
{
    if (!waitUntil([&] { return window.shownItem(name) != nullptr; }))
        return false;
    QTest::qWait(400); // entrances and late rows settle
    return true;
}

// Focuses the named control as Tab would reach it; false when it is not shown.
inline bool focusOn(StandInWindow &window, const QString &name)
{
    QQuickItem *item = window.shownItem(name);
    if (!item)
        return false;
    item->forceActiveFocus(Qt::TabFocusReason);
    return waitUntil([&] { return focused(window) == item; });
}

// Presses Tab (Shift+Tab backwards) until the named control has the keys; false after `limit`.
inline bool tabTo(StandInWindow &window, const QString &name, bool forward = true, int limit = 80)
{
    for (int step = 0; step < limit; ++step) {
        if (auditName(focused(window)) == name)
            return true;
        window.press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }
    return auditName(focused(window)) == name;
}

} // namespace quellory::testing
