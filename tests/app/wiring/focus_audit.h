#pragma once

// Keyboard and screen-reader checks over what a window shows: the controls a screen reader would
// announce without a name, and the order Tab walks the controls of one region (a page, a panel, a
// dialog) in.

#include "tests/app/wiring/stand_in_window.h"

#include <QAccessible>
#include <QImage>
#include <QQuickItem>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace quellory::testing {

// A readable name of an item for failure messages: its object name, else its class.
inline QString auditName(QQuickItem *item)
{
    if (!item)
        return QStringLiteral("(none)");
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
    // The items the focus visited, in order, from the start.
    std::vector<QQuickItem *> visited;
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
        if (std::find(walk.visited.begin(), walk.visited.end(), now) != walk.visited.end()) {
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

inline QStringList visitedNames(const TabWalk &walk)
{
    QStringList names;
    for (QQuickItem *item : walk.visited)
        names.push_back(auditName(item));
    return names;
}

} // namespace quellory::testing
