#pragma once

// A container holding a cached task list (by value, no service) at a fixed clock, Wednesday
// 2024-03-06 10:00, for the Today screen's view tests and benchmark. Later overrides of the same
// provider win, so a test's own come last.

#include "core/store/collections/collection_providers.h"
#include "core/time/app_clock.h"
#include "features/tasks/public/completed_views.h"
#include "features/tasks/public/task_count_providers.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/today_screen_model.h"
#include "platform/async/scheduler.h"

#include <QCoro/QCoroTask>

namespace quellory::testing {

inline QDate fixtureToday()
{
    return QDate(2024, 3, 6);
}

inline Task fixtureTask(const QString &id, const QString &title, std::optional<QDate> due,
                        TaskPriority priority = TaskPriority::none)
{
    Task task;
    task.id = id;
    task.title = title;
    task.priority = priority;
    task.createdAt = DateTime::utc(2024, 3, 1);
    task.updatedAt = task.createdAt;
    if (due)
        task.dueDate = DateTime::utc(due->year(), due->month(), due->day());
    return task;
}

inline QCoro::Task<> noRefresh()
{
    co_return;
}

class TodayFixture {
public:
    // `extra` adds overrides (the completion operations, the subtasks question) to the cached lists.
    TodayFixture(DecodedList<Task> open, std::vector<TaskRef> completedToday, bool showCompleted = true,
                 std::vector<Override> extra = {})
        : scheduler(DateTime::local(2024, 3, 6, 10).toTimePoint()), m_clock(scheduler.clock()),
          container(scheduler,
                    overrides(std::move(open), std::move(completedToday), showCompleted, std::move(extra)))
    {
    }

    VirtualScheduler scheduler;

private:
    static std::vector<Override> overrides(DecodedList<Task> open, std::vector<TaskRef> completedToday,
                                           bool showCompleted, std::vector<Override> extra)
    {
        std::vector<Override> all{
            tasksProvider.overrideWithValue(AsyncValue<DecodedList<Task>>::data(std::move(open))),
            projectsProvider.overrideWithValue(AsyncValue<DecodedList<Project>>::data({})),
            completedTodayTasksProvider.overrideWithValue(
                AsyncValue<TaskListSelection>::data(TaskListSelection{std::move(completedToday)})),
            showCompletedByViewProvider.overrideWithValue(
                std::map<QString, bool>{{QStringLiteral("today"), showCompleted}}),
            listPreferencesProvider.overrideWithValue(
                ListPreferenceMap{{QStringLiteral("show_completed_today"), showCompleted}}),
            todayOpenRefreshProvider.overrideWithValue(ScreenOpenRefresh([] { return noRefresh(); })),
            // The day sections: no habits, notes or streak unless a test gives them.
            habitsProvider.overrideWithValue(AsyncValue<DecodedList<Habit>>::data({})),
            notesProvider.overrideWithValue(AsyncValue<DecodedList<Note>>::data({})),
            journalStreakProvider.overrideWithValue(0)};
        for (auto &override : extra)
            all.push_back(std::move(override));
        return all;
    }

    AppClock::Override m_clock;

public:
    ProviderContainer container;
};

// Overdue, today (two priorities) and completed tasks, with one task elsewhere in the week.
inline DecodedList<Task> fixtureOpenTasks()
{
    const QDate today = fixtureToday();
    DecodedList<Task> tasks;
    const auto add = [&](Task task) { tasks.push_back(std::make_shared<const Task>(std::move(task))); };
    add(fixtureTask("o1", "Renew passport", today.addDays(-2), TaskPriority::high));
    add(fixtureTask("o2", "Reply to the landlord", today.addDays(-1)));
    add(fixtureTask("t1", "Buy bread and coffee", today));
    add(fixtureTask("t2", "Call Ana about the venue", today, TaskPriority::medium));
    add(fixtureTask("t3", "Review the quarterly report", today, TaskPriority::low));
    add(fixtureTask("w1", "Plan the weekend", today.addDays(3)));
    return tasks;
}

inline std::vector<TaskRef> fixtureCompletedToday()
{
    Task done = fixtureTask("c1", "Water the plants", fixtureToday());
    done.completedAt = DateTime::local(2024, 3, 6, 8, 45);
    return {std::make_shared<const Task>(std::move(done))};
}

} // namespace quellory::testing
