#pragma once

// Subtasks to drag: a parent with open subtasks in a stored order, a row dragged straight down
// with the mouse, and the reorders the service received.

#include "tests/app/wiring/stand_in_window.h"

#include <QTest>

#include <initializer_list>
#include <vector>

namespace quellory::testing {

// Open subtasks of `parent`, undated, stored in the order given.
inline void seedOrderedSubtasks(StandInWindow &window, const QString &parent, std::initializer_list<const char *> ids)
{
    int order = 0;
    for (const char *id : ids) {
        window.seedTask(QString::fromLatin1(id), QString::fromLatin1(id), parent, false);
        window.service.entities().update(QStringLiteral("tasks"), window.adaId, QString::fromLatin1(id),
                                         {{"sort_order", ++order}});
    }
}

// Presses 40 right of the row's centre, moves down by `byY` in ten steps and releases there.
inline void dragRowDown(StandInWindow &window, QQuickItem *row, double byY)
{
    QQuickWindow *view = window.context->window();
    const QPoint start = StandInWindow::centreOf(row) + QPoint(40, 0);
    QTest::mousePress(view, Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(view, start + QPoint(0, int(byY * step / 10)));
        QTest::qWait(16);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, start + QPoint(0, int(byY)));
}

// From the top of `first` to the bottom of `last`, in the window.
inline double distanceBelow(QQuickItem *first, QQuickItem *last)
{
    return last->mapToScene(QPointF(0, last->height())).y() - first->mapToScene(QPointF(0, 0)).y();
}

// The bodies of every POST "/tasks/reorder" so far.
inline std::vector<QByteArray> reorderBodies(const StandInWindow &window)
{
    std::vector<QByteArray> bodies;
    for (const LoggedRequest &request : window.service.requestLog())
        if (request.method == u"POST" && request.path == u"/tasks/reorder")
            bodies.push_back(request.body);
    return bodies;
}

} // namespace quellory::testing
