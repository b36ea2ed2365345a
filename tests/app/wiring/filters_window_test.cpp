// A saved filter's page in the main window over the stand-in service: opened by its route, it shows
// what the filter matches on this device, follows its view options, selects and reorders its tasks,
// and says so when the filter is gone or none is applied.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "features/filters/screen/saved_filter_screen_model.h"
#include "features/tasks/public/list_preferences.h"
#include "platform/router/router.h"
#include "platform/ui/overlay_stack.h"
#include "tools/stand-in-service/fault_injection.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using Json = nlohmann::ordered_json;

void seedPrioritised(StandInWindow &window, const char *id, const char *title, const char *priority,
                     bool completed = false)
{
    // A default-built Json is null, which marks the task as open. Json::array() says outright that
    // the reminders are an empty list, which bare braces would not.
    window.service.entities().create(QStringLiteral("tasks"), window.adaId,
                                     {{"id", id},
                                      {"title", title},
                                      {"priority", priority},
                                      {"sort_order", 0},
                                      {"completed_at", completed ? Json("2026-12-01T10:00:00.000Z") : Json()},
                                      {"reminder_offsets", Json::array()},
                                      {"is_recurring", false}});
}

// Passes no id of its own and returns the one in the created row, since the page's route is built
// from it. `criteria` is nested as the service stores it: the priorities and entity types are
// lists even when they hold one value.
QString seedFilter(StandInWindow &window, const char *name, Json criteria)
{
    const Json row = window.service.entities().create(
        QStringLiteral("filters"), window.adaId,
        {{"name", name}, {"color", "#E5484D"}, {"is_default", false}, {"criteria", criteria}, {"sort_order", 1}});
    // at() throws when the row has no id, so a failed seeding ends the test here instead of
    // opening a route with an empty id.
    return QString::fromStdString(row.at("id").get<std::string>());
}

// Looks the page up anew on each call, so it can be polled while the router is still changing
// pages. Null means that no such page is shown or that its screen model is of another type.
SavedFilterScreenModel *shownFilterPage(StandInWindow &window)
{
    QQuickItem *page = window.shownItem(QStringLiteral("savedFilterPage"));
    return page ? qobject_cast<SavedFilterScreenModel *>(page->property("screenModel").value<QObject *>()) : nullptr;
}

// Boots, signs in and opens the filter's page; the page once it shows `rows` open results, or null.
SavedFilterScreenModel *openFilterPage(StandInWindow &window, const QString &id, qsizetype rows)
{
    // The ASSERT macros need a function returning void, so a failure here goes back as null and
    // the caller's ASSERT_TRUE(page) stops the test.
    if (!window.boot() || !window.signIn())
        return nullptr;
    window.context->router()->push(QStringLiteral("/filters/") + id);
    // Waits for the state and the exact count together. With `rows` at 2, a page that settles on 1
    // or 3 matches runs out the wait and gives null, so the callers' check of the pointer also
    // checks the number of matches.
    const bool shown = waitUntil([&] {
        SavedFilterScreenModel *page = shownFilterPage(window);
        return page && page->state() == u"results" && page->openCount() == rows;
    });
    return shown ? shownFilterPage(window) : nullptr;
}

// The first open row's controller, made if no view has asked for it yet.
TaskRowController *firstOpenRow(SavedFilterScreenModel *page)
{
    KeyedListModel *rows = page->openRows();
    // Asks the model for the role directly, as a view's delegate would. Call it only once the page
    // is known to have an open row; openFilterPage has made sure of that in the tests here.
    return qobject_cast<TaskRowController *>(
        rows->data(rows->index(0), SavedFilterScreenModel::RowRole).value<QObject *>());
}

// An item that is not shown reads as empty text, so a comparison fails with a readable mismatch,
// and a polling caller simply tries again.
QString textOf(StandInWindow &window, const char *name)
{
    QQuickItem *item = window.shownItem(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
}

void saveScreenshot(StandInWindow &window, const QString &name)
{
    QTest::qWait(300); // the rows' checks are painted on a later frame
    const QString folder = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    // Saving an image does not create folders, so the path is made first; mkpath also succeeds
    // when it already exists.
    QDir().mkpath(folder);
    window.context->window()->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

TEST(FiltersWindowTest, AFilterPageShowsItsMatchesAndFollowsItsViewOptions)
{
    StandInWindow window;
    seedPrioritised(window, "t-alpha", "Alpha report", "high");
    seedPrioritised(window, "t-beta", "Beta report", "high");
    seedPrioritised(window, "t-low", "Low report", "low");
    const QString id = seedFilter(window, "Urgent", {{"priorities", {"high"}}, {"entity_types", {"task"}}});
    // Three tasks are seeded but two are expected: the low one must be left out.
    SavedFilterScreenModel *page = openFilterPage(window, id, 2);
    ASSERT_TRUE(page);
    EXPECT_EQ(textOf(window, "filterTitle"), QStringLiteral("Urgent"));
    EXPECT_EQ(textOf(window, "filterSubtitle"), QStringLiteral("Tasks, High priority"));
    // The criteria name tasks as the only entity type, so the page has no tabs. A filter without
    // entity types gets the "tabs" layout, as the priority filter further down shows.
    EXPECT_EQ(page->layout(), QStringLiteral("tasks"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("filterActions")));
    saveScreenshot(window, QStringLiteral("filter-page"));

    // The sort is the view's own and is kept for it.
    window.click(window.shownItem(QStringLiteral("filterViewOptions")));
    // The options open after the click has been handled, so the choice must be waited for before
    // it can be clicked.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("sortChoice_alphabeticalDesc")); }));
    window.click(window.shownItem(QStringLiteral("sortChoice_alphabeticalDesc")));
    ASSERT_TRUE(waitUntil([&] { return page->sortName() == u"alphabeticalDesc"; }));
    // Fetches the first row again at every poll, because sorting can put another controller there.
    // Descending order puts Beta before Alpha, which ascending order would not.
    const auto firstTitle = [&] { return firstOpenRow(page)->task().title; };
    EXPECT_TRUE(waitUntil([&] { return firstTitle() == u"Beta report"; }));

    // Completed matches show only once the view asks for them.
    EXPECT_TRUE(page->completedCount() == 0);
    EXPECT_TRUE(page->offersShowCompleted());
}

// While the task list is still on its way the page shows it is loading, never that nothing matches.
TEST(FiltersWindowTest, AFilterPageShowsItIsLoadingUntilTheTaskListComes)
{
    StandInWindow window;
    seedPrioritised(window, "t-alpha", "Alpha report", "high");
    const QString id = seedFilter(window, "Urgent", {{"priorities", {"high"}}, {"entity_types", {"task"}}});
    // Armed before boot so that the first request for the tasks is already held back. The 1.5
    // seconds leave time to observe the loading state and stay well within the 10 second wait
    // below.
    window.service.faults().arm({.kind = FaultKind::Delay,
                                 .count = 0,
                                 .method = QStringLiteral("GET"),
                                 .path = QStringLiteral("/tasks"),
                                 .delay = std::chrono::milliseconds(1500)});
    // openFilterPage is not used here: it returns only once the results show, and the states
    // before that are what this test is about.
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/filters/") + id);
    // Every turn until the match shows: the page says it is loading, or shows the match.
    QStringList seen;
    // The condition doubles as a recorder: each poll notes what the page shows before it decides
    // whether to stop.
    EXPECT_TRUE(waitUntil(
        [&] {
            SavedFilterScreenModel *page = shownFilterPage(window);
            if (!page)
                return false;
            // One string holds state, count and empty message: "loading 0" while waiting, or
            // "results 0 none" if the page claimed that nothing matches.
            const QString shown =
                page->state() + u' ' + QString::number(page->openCount()) +
                (window.shownItem(QStringLiteral("noMatchingTasks")) ? QStringLiteral(" none") : QString());
            // Only changes are kept, so many polls that read "loading 0" leave a single entry,
            // however long the wait takes.
            if (seen.isEmpty() || seen.last() != shown)
                seen << shown;
            return page->state() == u"results" && page->openCount() == 1;
        },
        std::chrono::seconds(10)));
    // Comparing the whole history makes any recorded state in between, such as "results 0", fail
    // the test even though the page ends up right.
    EXPECT_EQ(seen.join(u", "), QStringLiteral("loading 0, results 1"));
}

TEST(FiltersWindowTest, AFilterPageSelectsARangeOfTasksAndReordersThemByTheirGrip)
{
    StandInWindow window;
    qint64 order = 0;
    for (const char *id : {"a", "b", "c"}) {
        seedPrioritised(window, id, id, "high");
        // Spaces the tasks out at 0, 1000 and 2000, replacing the equal orders they were created
        // with, so a, b, c is a definite starting order.
        window.service.entities().update(QStringLiteral("tasks"), window.adaId, QString::fromLatin1(id),
                                         {{"sort_order", order}});
        order += 1000;
    }
    const QString id = seedFilter(window, "Urgent", {{"priorities", {"high"}}, {"entity_types", {"task"}}});
    SavedFilterScreenModel *page = openFilterPage(window, id, 3);
    ASSERT_TRUE(page);
    window.context->window()->resize(1280, 800);
    QQuickWindow *shown = window.context->window();
    // Finds the row again at each use instead of keeping a pointer to an item the list may
    // replace. The wait below makes sure all three exist before their positions are read.
    const auto row = [&](const char *task) {
        return window.shownItem(QStringLiteral("taskRow_") + QLatin1String(task));
    };
    ASSERT_TRUE(waitUntil([&] { return row("a") && row("b") && row("c"); }));

    // A Ctrl click starts selection; Shift takes the range up to the clicked row.
    QTest::mouseClick(shown, Qt::LeftButton, Qt::ControlModifier, StandInWindow::centreOf(row("a")));
    QQuickItem *bar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (bar = window.shownItem(QStringLiteral("multiSelectBar"))) && bar->isVisible(); }));
    QTest::mouseClick(shown, Qt::LeftButton, Qt::ShiftModifier, StandInWindow::centreOf(row("c")));
    // b is never clicked, so a count of 3 proves that the range from a to c was taken.
    EXPECT_TRUE(waitUntil([&] { return textOf(window, "selectionCount") == QStringLiteral("3 selected"); }))
        << textOf(window, "selectionCount").toStdString();
    EXPECT_FALSE(window.shownItem(QStringLiteral("dragHandle_a"))) << "no grips while selecting";
    QTest::mouseMove(shown, QPoint(900, 500));
    saveThemeShots(window, QStringLiteral("filter_selection_bar"), 1280);
    window.context->window()->resize(1280, 800);
    // Selection has to end before the drag, since the grips are hidden while it lasts.
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("multiSelectBar")); }));

    // c dragged by its grip above a: the list keeps that order and the view becomes manual.
    window.hover(row("c"));
    QTest::qWait(250); // the grip fades in
    QQuickItem *grip = window.shownItem(QStringLiteral("dragHandle_c"));
    ASSERT_TRUE(grip);
    const QPoint from = StandInWindow::centreOf(grip);
    // Aims a quarter of the way down row a, in its upper half, so that the drop falls before a.
    // For a row 40 high starting at y 100 that is y 110, where the centre would be 120.
    const QPoint to = row("a")->mapToScene(QPointF(row("a")->width() / 2, row("a")->height() / 4)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, from);
    // Moves in ten small steps, letting events run between them, so the list sees a drag and not a
    // jump. Each point is worked out from the start, so rounding does not add up and step 10 lands
    // exactly on `to`.
    for (int step = 1; step <= 10; ++step) {
        QTest::mouseMove(shown, from + (to - from) * step / 10);
        QTest::qWait(15);
    }
    QTest::mouseRelease(shown, Qt::LeftButton, {}, to);
    const auto storedOrder = [&] { return window.storedTaskOrder({"a", "b", "c"}); };
    EXPECT_TRUE(waitUntil([&] { return storedOrder() == QStringList{"c", "a", "b"}; }))
        << storedOrder().join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] {
        // The sort option is kept per filter, under "filter_" and the filter's id.
        return window.context->providers().read(taskSortOptionProvider(QStringLiteral("filter_") + id)) ==
               TaskSortOption::manual;
    }));
    EXPECT_TRUE(waitUntil([&] { return firstOpenRow(page)->task().id == u"c"; }));
}

TEST(FiltersWindowTest, AGoneFilterAndAMissingUnsavedFilterSaySoAndOfferAWayOn)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/filters/no-such-filter"));
    ASSERT_TRUE(waitUntil([&] {
        SavedFilterScreenModel *page = shownFilterPage(window);
        return page && page->state() == u"notFound";
    }));
    EXPECT_EQ(shownFilterPage(window)->pageEmptyState()->title(), QStringLiteral("Filter not found"));
    QQuickItem *goToday = nullptr;
    // Both empty states use this object name for their button, so the label is what tells them
    // apart.
    ASSERT_TRUE(waitUntil([&] { return (goToday = window.shownItem(QStringLiteral("filterEmptyAction"))) != nullptr; }));
    EXPECT_EQ(goToday->property("text").toString(), QStringLiteral("Go to Today"));
    window.click(goToday);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));

    // "unsaved" stands where a filter's id would, yet leads to a state of its own instead of
    // "notFound".
    window.context->router()->push(QStringLiteral("/filters/unsaved"));
    ASSERT_TRUE(waitUntil([&] {
        SavedFilterScreenModel *page = shownFilterPage(window);
        return page && page->state() == u"noUnsaved";
    }));
    EXPECT_EQ(shownFilterPage(window)->pageEmptyState()->title(), QStringLiteral("No filter applied"));
    saveScreenshot(window, QStringLiteral("filter-unsaved-empty"));
    OverlayStack &overlays = *window.context->overlays();
    // Taken before the click, so that any change of the top overlay shows that one has opened.
    const int before = overlays.topId();
    QQuickItem *newFilter = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (newFilter = window.shownItem(QStringLiteral("filterEmptyAction"))) != nullptr; }));
    EXPECT_EQ(newFilter->property("text").toString(), QStringLiteral("New filter"));
    window.click(newFilter);
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the editor opens";
    overlays.dismissAll();
}

TEST(FiltersWindowTest, NotesOfAPriorityFilterSayWhyNoneCanMatch)
{
    StandInWindow window;
    seedPrioritised(window, "t-one", "Plan the trip", "medium");
    // Names no entity types, so the filter covers notes as well as tasks and the page has a tab
    // for each.
    const QString id = seedFilter(window, "Medium things", {{"priorities", {"medium"}}});
    SavedFilterScreenModel *page = openFilterPage(window, id, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->layout(), QStringLiteral("tabs"));
    EXPECT_EQ(page->tasksTabLabel(), QStringLiteral("Tasks (1)"));
    EXPECT_EQ(page->notesTabLabel(), QStringLiteral("Notes (0)"));
    // Tabs are numbered from 0, so this is the second one, Notes.
    window.click(window.shownItem(QStringLiteral("filterTab1")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("notesLimitation")) != nullptr; }));
    EXPECT_EQ(page->notesEmptyState()->title(), QStringLiteral("Notes have no priority"));
    EXPECT_EQ(page->notesEmptyState()->subtitle(), QStringLiteral("This filter applies to tasks only."));
    saveScreenshot(window, QStringLiteral("filter-notes-limitation"));
}

// The window's filter evaluation reads the tag links the service lists: a filter naming a tag shows
// the tasks that carry it.
TEST(FiltersWindowTest, AFilterNamingATagShowsTheTasksThatCarryIt)
{
    StandInWindow window;
    seedPrioritised(window, "t-tagged", "Tagged report", "low");
    seedPrioritised(window, "t-plain", "Plain report", "low");
    // The link is a row of its own, apart from the task. Both tasks have the same priority, so
    // only this row can set them apart; its tag id must equal the one in the criteria.
    window.service.entities().create(QStringLiteral("entity_tag_associations"), window.adaId,
                                     {{"entity_type", "task"}, {"entity_id", "t-tagged"}, {"tag_id", "tag-work"}});
    const QString id = seedFilter(window, "Work", {{"tag_ids", {"tag-work"}}, {"entity_types", {"task"}}});
    SavedFilterScreenModel *page = openFilterPage(window, id, 1);
    ASSERT_TRUE(page);
    const auto *row = firstOpenRow(page);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->task().id, QStringLiteral("t-tagged"));
}

} // namespace
} // namespace quellory::testing
