#pragma once

// One check of a screen as a keyboard and screen-reader user meets it: Tab and Shift+Tab each go
// round the region's controls and come back to where they started, every control a screen reader
// announces there is reached both ways, every drawn text is in the accessible tree, and no control
// the tree reports as showing is too small to see.

#include "tests/app/wiring/focus_audit.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSet>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <functional>

namespace quellory::testing {

struct ScreenAudit {
    // Controls of the region Tab (then Shift+Tab) never reached.
    QStringList unreachedForward;
    QStringList unreachedBackward;
    // A walk that did not come back to its start (the keys were kept somewhere or lost).
    QStringList traps;
    // Visited controls a screen reader announces without a name.
    QStringList unnamed;
    // Texts drawn in the region that no entry of the accessible tree names.
    QStringList silentTexts;
    // Controls a screen reader would announce that the window's accessible tree leaves out.
    QStringList outsideTree;
    // Controls the tree reports as showing that are drawn too small to see or press.
    QStringList phantoms;

    bool clean() const
    {
        return unreachedForward.isEmpty() && unreachedBackward.isEmpty() && traps.isEmpty() &&
               unnamed.isEmpty() && silentTexts.isEmpty() && outsideTree.isEmpty() && phantoms.isEmpty();
    }
    // The faults, one per line, for a failure message.
    QString report() const
    {
        QStringList lines;
        const auto add = [&](const char *what, const QStringList &items) {
            if (!items.isEmpty())
                lines << QString::fromLatin1(what) + QStringLiteral(": ") + items.join(u", ");
        };
        add("not reached by Tab", unreachedForward);
        add("not reached by Shift+Tab", unreachedBackward);
        add("trapped", traps);
        add("unnamed", unnamed);
        add("drawn text absent from the accessible tree", silentTexts);
        add("controls absent from the accessible tree", outsideTree);
        add("shown to a screen reader but not drawn", phantoms);
        return lines.join(u'\n');
    }
};

inline bool shownInWindow(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem())
        if (!at->isVisible() || at->opacity() == 0.0 || StandInWindow::isLeaving(at))
            return false;
    if (!item->window())
        return false;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return box.intersects(QRectF(0, 0, item->window()->width(), item->window()->height()));
}

// Whether an item of the accessible tree is one a screen reader lands on as a control.
inline bool isAnnouncedItem(QQuickItem *item)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
    return face && isAnnouncedControl(face->role()) && !face->state().invisible &&
           !face->state().disabled;
}

// The controls under `root` a keyboard user must reach: shown, enabled, announced as controls or
// taking Tab; a control inside another such control (a label inside its button) counts as its
// holder.
inline void collectControls(QQuickItem *item, std::vector<QQuickItem *> &out)
{
    if (!item || !item->isVisible() || !item->isEnabled() || item->opacity() == 0.0 ||
        StandInWindow::isLeaving(item))
        return;
    if (item->width() > 0 && item->height() > 0 && (item->activeFocusOnTab() || isAnnouncedItem(item)) &&
        shownInWindow(item)) {
        out.push_back(item);
        return;
    }
    for (QQuickItem *child : item->childItems())
        collectControls(child, out);
}

// What a screen reader finds walking the window's accessible tree from its root: every name,
// description and value, and the items it passes.
struct AccessibleTree {
    QStringList texts;
    QSet<QObject *> objects;
};

inline AccessibleTree accessibleTree(QQuickWindow *window)
{
    AccessibleTree tree;
    std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *face, int depth) {
        if (!face || depth > 200)
            return;
        tree.objects.insert(face->object());
        for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            if (const QString text = face->text(kind).simplified(); !text.isEmpty())
                tree.texts << text;
        if (QAccessibleTextInterface *text = face->textInterface())
            tree.texts << text->text(0, text->characterCount()).simplified();
        for (int at = 0; at < face->childCount(); ++at)
            walk(face->child(at), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(window), 0);
    return tree;
}

// Whether a text only draws icon glyphs (from the private use area of an icon font).
inline bool isIconGlyphs(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isSpace() || (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF) || c.isSurrogate();
    });
}

// The drawn texts under `root` (by their text) that no entry of the accessible tree names. A text
// inside a control is spoken by the control's name, and an icon glyph is no text.
inline QStringList silentTexts(QQuickItem *root, const AccessibleTree &tree)
{
    const QStringList &spoken = tree.texts;
    QStringList silent;
    std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() == 0.0 || StandInWindow::isLeaving(item))
            return;
        if (isAnnouncedItem(item))
            return;
        if (item->inherits("QQuickText") && item->width() > 1 && item->height() > 1 && shownInWindow(item)) {
            QString text = item->property("text").toString();
            if (Qt::mightBeRichText(text))
                text = QTextDocumentFragment::fromHtml(text).toPlainText();
            text = text.simplified();
            // A text in the tree under a name of its own (a line of links read as such) is spoken.
            const bool ownName = tree.objects.contains(item) &&
                                 !QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name).isEmpty();
            const bool named = ownName || std::any_of(spoken.begin(), spoken.end(), [&](const QString &entry) {
                                   return entry.contains(text, Qt::CaseInsensitive);
                               });
            if (!text.isEmpty() && !isIconGlyphs(text) && !named)
                silent << QStringLiteral("\"%1\" (%2)").arg(text.left(40), auditName(item));
        }
        for (QQuickItem *child : item->childItems())
            look(child);
    };
    look(root);
    return silent;
}

// The controls under `root` whose accessible state says they show but which are drawn smaller
// than a mark of 4 by 4.
inline QStringList phantomControls(QQuickItem *root)
{
    QStringList out;
    std::function<void(QQuickItem *)> look = [&](QQuickItem *item) {
        if (!item->isVisible() || item->opacity() == 0.0 || StandInWindow::isLeaving(item))
            return;
        if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
            face && isAnnouncedControl(face->role()) && !face->state().invisible &&
            (item->width() < 4 || item->height() < 4))
            out << auditName(item);
        for (QQuickItem *child : item->childItems())
            look(child);
    };
    look(root);
    return out;
}

// Presses Tab (or Shift+Tab) from the current focus until the focus comes back to a control it
// visited, at most `limit` times.
inline TabWalk walkKeys(StandInWindow &window, QQuickItem *root, bool forward, int limit)
{
    if (forward)
        return walkTabs(window, root, limit);
    TabWalk walk;
    QQuickItem *start = window.context->window()->activeFocusItem();
    if (start)
        walk.visited.push_back(start);
    for (int step = 0; step < limit; ++step) {
        window.press(Qt::Key_Tab, Qt::ShiftModifier);
        QQuickItem *now = window.context->window()->activeFocusItem();
        if (!now)
            break;
        if (std::ranges::any_of(walk.visited, [now](const QPointer<QQuickItem> &seen) { return seen == now; })) {
            walk.wrapped = now == start;
            break;
        }
        walk.visited.push_back(now);
    }
    return walk;
}

inline QStringList unreached(const TabWalk &walk, QQuickItem *root)
{
    std::vector<QQuickItem *> controls;
    collectControls(root, controls);
    QStringList out;
    for (QQuickItem *control : controls)
        if (std::none_of(walk.visited.begin(), walk.visited.end(), [&](QQuickItem *visited) {
                return visited && (isWithin(visited, control) || isWithin(control, visited));
            }))
            out << auditName(control);
    return out;
}

// Audits the region `root` from the control `start` (focused as Tab would reach it); the walks go
// over the whole window, so a region Tab leaves and comes back to is walked as the user would. The
// focus ends on `start`.
inline ScreenAudit auditScreen(StandInWindow &window, QQuickItem *root, QQuickItem *start, int limit = 200)
{
    ScreenAudit audit;
    QQuickItem *everything = window.context->window()->contentItem();
    for (const bool forward : {true, false}) {
        start->forceActiveFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        const TabWalk walk = walkKeys(window, everything, forward, limit);
        if (!walk.wrapped)
            audit.traps << (QString::fromLatin1(forward ? "Tab" : "Shift+Tab") + QStringLiteral(" from ") +
                            auditName(start) + QStringLiteral(" ends on ") +
                            auditName(walk.visited.empty() ? nullptr : walk.visited.back().data()));
        (forward ? audit.unreachedForward : audit.unreachedBackward) = unreached(walk, root);
        for (QQuickItem *item : walk.visited)
            if (item && isWithin(item, root))
                if (QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
                    face && face->text(QAccessible::Name).trimmed().isEmpty() && !audit.unnamed.contains(auditName(item)))
                    audit.unnamed << auditName(item);
    }
    const AccessibleTree tree = accessibleTree(window.context->window());
    audit.silentTexts = silentTexts(root, tree);
    std::vector<QQuickItem *> controls;
    collectControls(root, controls);
    for (QQuickItem *control : controls)
        if (isAnnouncedItem(control) && !tree.objects.contains(control))
            audit.outsideTree << auditName(control);
    audit.phantoms = phantomControls(root);
    start->forceActiveFocus(Qt::TabFocusReason);
    return audit;
}

// Whether the keys are on a control of `region` (not lost to the window or a region elsewhere).
inline bool keysOnAControlIn(StandInWindow &window, QQuickItem *region)
{
    QQuickItem *now = window.context->window()->activeFocusItem();
    return now && isWithin(now, region) && (now->activeFocusOnTab() || isAnnouncedItem(now));
}

} // namespace quellory::testing
