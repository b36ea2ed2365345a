// The Today list's task rows: a row's controller is made when a view first asks for it, not for
// every listed task on each rebuild, and is kept while its task stays listed.
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/task_row_extras.h"
#include "features/tasks/public/today_screen_model.h"

#include "tests/features/tasks/today/today_fixtures.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

constexpr int kListed = 200;

DecodedList<Task> dueToday(int count)
{
    DecodedList<Task> tasks;
    for (int i = 0; i < count; ++i) {
        Task task =
            fixtureTask(QStringLiteral("t%1").arg(i), QStringLiteral("Task %1").arg(i), fixtureToday());
        task.sortOrder = i;
        tasks.push_back(std::make_shared<const Task>(std::move(task)));
    }
    return tasks;
}

// The Today screen over many tasks due today and one completed today; every row made reads its
// extras once, and the reads are recorded by task.
class TodayRows : public ::testing::Test {
protected:
    TodayRows()
        : fixture(dueToday(kListed), fixtureCompletedToday(), true, {recordedExtras()}),
          model(fixture.container)
    {
        fixture.scheduler.runMicrotasks();
    }

    Override recordedExtras()
    {
        return taskRowExtrasSourceProvider.overrideWithValue(
            TaskRowExtrasSource{[this](const Task &task) {
                                    reads << task.id;
                                    return TaskRowExtras();
                                },
                                [](std::function<void()>) { return std::vector<std::shared_ptr<void>>(); }});
    }

    // The controller the list model hands a view for the item with the key.
    QObject *rowOf(const QString &key)
    {
        KeyedListModel &items = *model.items();
        return items.data(items.index(items.rowOf(key)), TodayScreenModel::RowRole).value<QObject *>();
    }

    QStringList reads;
    TodayFixture fixture;
    TodayScreenModel model;
};

TEST_F(TodayRows, ARowIsMadeOnlyWhenTheViewAsksForIt)
{
    ASSERT_GT(model.items()->rowCount(), kListed);
    EXPECT_EQ(reads, QStringList()) << "listing the tasks makes no row";

    auto *row = qobject_cast<TaskRowController *>(rowOf(QStringLiteral("t7")));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->taskId(), QStringLiteral("t7"));
    EXPECT_FALSE(row->completedView());
    EXPECT_EQ(reads, QStringList{"t7"});
    EXPECT_EQ(rowOf(QStringLiteral("t7")), row) << "asked again: the same row";
    EXPECT_EQ(model.rowFor(QStringLiteral("t7")), row);

    auto *done = qobject_cast<TaskRowController *>(rowOf(QStringLiteral("c1")));
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->completedView()) << "a row made later still shows its list's context";
    EXPECT_EQ(reads, (QStringList{"t7", "c1"}));

    for (const KeyedItem &item : model.items()->items()) {
        if (item.values.value(TodayScreenModel::KindRole).toString() != u"row")
            EXPECT_EQ(rowOf(item.key), nullptr) << item.key.toStdString();
    }
}

TEST_F(TodayRows, ARebuildKeepsTheMadeRowsAndMakesNoOther)
{
    QPointer<QObject> row = rowOf(QStringLiteral("t3"));
    ASSERT_TRUE(row);
    // A rebuild over what Today shows unchanged (another screen's preference) lists the kept tasks
    // again: the made row stays and shows its task as before.
    reads.clear();
    runToEnd(fixture.container.notifier(listPreferencesProvider).set(QStringLiteral("task_sort_inbox"),
                                                                     QStringLiteral("title")));
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(reads, QStringList{"t3"});
    EXPECT_EQ(rowOf(QStringLiteral("t3")), row.data());
    EXPECT_EQ(model.rowFor(QStringLiteral("t3")), row.data());
    EXPECT_EQ(qobject_cast<TaskRowController *>(rowOf(QStringLiteral("t4")))->taskId(), QStringLiteral("t4"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(row) << "the pass's end keeps it";

    reads.clear();
    model.chooseSort(QStringLiteral("dueDateDesc"));
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(reads, (QStringList{"t3", "t4"})) << "only the made rows are refreshed";
    EXPECT_EQ(rowOf(QStringLiteral("t3")), row.data());
    EXPECT_EQ(model.rowFor(QStringLiteral("missing")), nullptr) << "a task not listed has no row";

    // The priority filter leaves no open task listed: their rows go once the pass ends.
    model.choosePriorityFilter(QStringLiteral("high"));
    fixture.scheduler.runMicrotasks();
    EXPECT_EQ(model.rowFor(QStringLiteral("t3")), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(row) << "a task that left the list takes its row with it";
}

// Today opened again while another visit's view is kept: over the same tasks it lists what it listed
// and makes its rows; over changed tasks it lists what a first opening over them lists.
TEST_F(TodayRows, TodayOpenedAgainListsWhatAFirstOpeningWould)
{
    const auto rowIn = [](TodayScreenModel &screen, const QString &key) {
        KeyedListModel &items = *screen.items();
        return items.data(items.index(items.rowOf(key)), TodayScreenModel::RowRole).value<QObject *>();
    };
    {
        TodayScreenModel again(fixture.container);
        fixture.scheduler.runMicrotasks();
        EXPECT_EQ(again.items()->items(), model.items()->items());
        auto *row = qobject_cast<TaskRowController *>(rowIn(again, QStringLiteral("t7")));
        ASSERT_TRUE(row) << "the rows of the kept view are listed for the new screen";
        EXPECT_EQ(row->taskId(), QStringLiteral("t7"));
    }

    DecodedList<Task> tasks = dueToday(kListed);
    Task renamed = *tasks[5];
    renamed.title = QStringLiteral("Renamed");
    renamed.sortOrder = -1;
    tasks[5] = std::make_shared<const Task>(std::move(renamed));
    tasks.push_back(std::make_shared<const Task>(
        fixtureTask(QStringLiteral("added"), QStringLiteral("Added"), fixtureToday().addDays(-2))));
    fixture.container.notifier(tasksProvider).setTasks(tasks);
    TodayScreenModel changed(fixture.container);
    fixture.scheduler.runMicrotasks();

    TodayFixture fresh(tasks, fixtureCompletedToday(), true, {recordedExtras()});
    TodayScreenModel first(fresh.container);
    fresh.scheduler.runMicrotasks();
    EXPECT_EQ(changed.items()->items(), first.items()->items());
    EXPECT_EQ(qobject_cast<TaskRowController *>(rowIn(changed, QStringLiteral("t5")))->task().title,
              QStringLiteral("Renamed"));
}

} // namespace
} // namespace quellory::testing
