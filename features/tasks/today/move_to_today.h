#pragma once

// "Move to today" in the header of Today's Overdue group: every overdue task whose deadline has not
// passed moves to today (keeping its time of day), with Undo back to the days they had.

#include "core/items/lists/task_list_providers.h"
#include "platform/providers/providers.h"

#include <QDate>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <vector>

namespace quellory {

// The tasks of the group, in order, that may still move: due before today, and without a deadline or
// with one not before today.
std::vector<TaskRef> movableOverdueTasks(const std::vector<TaskRef> &tasks, QDate today);
// "3 tasks moved to today", "2 of 3 tasks moved to today".
QString movedToTodayText(int moved, int tried);

class MoveToTodayAction : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    MoveToTodayAction(ProviderContainer &container, QObject *parent = nullptr);

    // The Overdue group as listed, and today.
    void setTasks(std::vector<TaskRef> tasks, QDate today);
    bool shown() const { return m_shown; }
    bool busy() const { return m_busy; }

    // Moves every movable task (one run at a time); a toast tells how it went.
    Q_INVOKABLE void run();

signals:
    void changed();

private:
    static QCoro::Task<> moveAll(QPointer<MoveToTodayAction> self, ProviderContainer *container,
                                 std::vector<TaskRef> tasks, QDate today);

    ProviderContainer &m_container;
    // The listed group; which of its tasks move is worked out when they are moved.
    std::vector<TaskRef> m_overdue;
    QDate m_today;
    bool m_shown = false;
    bool m_busy = false;
};

} // namespace quellory
