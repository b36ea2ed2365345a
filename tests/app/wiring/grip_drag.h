#pragma once

// A row or card dragged by its grip with the mouse, the way a user picks it up.

#include "tests/app/wiring/stand_in_window.h"

#include <QTest>

namespace quellory::testing {

// Hovers `item` until its grip ("dragHandle_" and the id) fades in, presses the grip and moves the
// pointer to `to` in ten steps; the button stays down. False when no grip shows.
inline bool pressGripAndMoveTo(StandInWindow &window, QQuickItem *item, const QString &id, QPoint to)
{
    QQuickWindow *shown = window.context->window();
    window.hover(item);
    QTest::qWait(250); // the grip fades in
    QQuickItem *grip = window.shownItem(QStringLiteral("dragHandle_") + id);
    if (!grip)
        return false;
    const QPoint from = StandInWindow::centreOf(grip);
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 10);
        QTest::qWait(15);
    }
    return true;
}

} // namespace quellory::testing
