#pragma once

// The mouse wheel in window tests, turned as the window system delivers it: over a point of the
// window, to whatever item there takes it.

#include "tests/app/wiring/stand_in_window.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace quellory::testing {

// Turns the wheel by `angleY` eighths of a degree over the window's point `scenePoint`; a negative
// angle scrolls down.
inline void turnWheel(StandInWindow &window, QPointF scenePoint, int angleY)
{
    QWheelEvent wheel(scenePoint, window.context->window()->mapToGlobal(scenePoint), QPoint(0, 0), QPoint(0, angleY),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window.context->window(), &wheel);
}

// Turns the wheel down over the empty margin 40 px left of a page's column `list` (clear of the
// sidebar) and answers whether the list scrolled down.
inline ::testing::AssertionResult wheelBesideScrollsDown(StandInWindow &window, QQuickItem *list)
{
    const qreal before = list->property("contentY").toReal();
    const QPointF margin = list->mapToScene(QPointF(-40, list->height() / 2));
    if (margin.x() <= 270)
        return ::testing::AssertionFailure() << "the margin at x " << margin.x() << " is not beside the column";
    turnWheel(window, margin, -240);
    if (waitUntil([&] { return list->property("contentY").toReal() > before + 50; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "contentY went from " << before << " to "
                                         << list->property("contentY").toReal();
}

} // namespace quellory::testing
