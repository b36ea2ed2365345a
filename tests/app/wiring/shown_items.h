#pragma once

// Every shown item of one name in a window test's window, top to bottom (the rows of a list, the
// blocks of an editor), a click on a chip among a block's text, and what a shown item reads.

#include "tests/app/wiring/stand_in_window.h"

#include <QTest>

#include <algorithm>
#include <vector>

namespace quellory::testing {

inline void collectShownItems(QQuickItem *item, const QString &name, std::vector<QQuickItem *> &found)
{
    if (!item->isVisible() || ServiceWindow::isLeaving(item))
        return;
    if (item->objectName() == name)
        found.push_back(item);
    for (QQuickItem *child : item->childItems())
        collectShownItems(child, name, found);
}

inline std::vector<QQuickItem *> shownItemsTopDown(ServiceWindow &window, const QString &name)
{
    std::vector<QQuickItem *> found;
    collectShownItems(window.context->window()->contentItem(), name, found);
    std::stable_sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    return found;
}

// Clicks the middle of the character (a chip) at `position` of a block's text; how wide it is drawn.
inline qreal clickChip(ServiceWindow &window, QQuickItem *edit, int position)
{
    QRectF start;
    QRectF end;
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, start), Q_ARG(int, position));
    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, end),
                              Q_ARG(int, position + 1));
    const QPointF chip((start.x() + end.x()) / 2, start.center().y());
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, edit->mapToScene(chip).toPoint());
    return end.x() - start.x();
}

// The "text" of the shown item of that name; empty when none is shown.
inline QString shownText(ServiceWindow &window, const QString &name)
{
    QQuickItem *item = window.shownItem(name);
    return item ? item->property("text").toString() : QString();
}

// What a save-status line reads (its failure message, "Saving…" or "Saved · …"), empty when none
// is shown.
inline QString saveStatusText(ServiceWindow &window, const QString &name)
{
    QQuickItem *line = window.shownItem(name);
    const QObject *status = line ? line->property("status").value<QObject *>() : nullptr;
    return status && line->width() > 0 ? status->property("text").toString() : QString();
}

} // namespace quellory::testing
