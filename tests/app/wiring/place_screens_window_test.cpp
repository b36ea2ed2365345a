// The Inbox, Someday and Completed screens in a real main window over the stand-in service: each
// opens from its sidebar entry, lists what the service holds, and follows a view option or the
// day jump as a user changes it.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QAccessible>
#include <QJSValue>
#include <QSignalSpy>
#include <QPointingDevice>
#include <QTest>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

// A task Ada finished `daysAgo` days ago at noon (local), with no date of its own.
void seedCompleted(StandInWindow &window, const QString &id, const QString &title, int daysAgo)
{
    window.seedTask(id, title, std::nullopt, false);
    const QDateTime noon(QDate::currentDate().addDays(-daysAgo), QTime(12, 0));
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, id,
                                     {{"completed_at", noon.toUTC().toString(Qt::ISODateWithMs).toStdString()}});
}

QQuickItem *openFromSidebar(StandInWindow &window, const QString &destination, const QString &location)
{
    QQuickItem *entry = nullptr;
    if (!waitUntil([&] { return (entry = window.shownItem(QStringLiteral("navRow_") + destination)) != nullptr; }))
        return nullptr;
    window.click(entry);
    if (!waitUntil([&] { return window.location() == location; }))
        return nullptr;
    QQuickItem *page = nullptr;
    waitUntil([&] { return (page = window.shownItem(destination + QStringLiteral("Page"))) != nullptr; });
    return page;
}

bool shows(QQuickItem *page, const QString &name)
{
    return waitUntil([&] { return StandInWindow::shownItem(page, name) != nullptr; });
}

void photographIfBuilt(StandInWindow &window, const QString &name)
{
#ifdef QUELLORY_BINARY_DIR
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, name);
#else
    Q_UNUSED(window);
    Q_UNUSED(name);
#endif
}

// A note Ada keeps outside any area and project.
void seedNote(StandInWindow &window, const char *id, const std::string &title)
{
    window.service.entities().create(QStringLiteral("notes"), window.adaId, {{"id", id}, {"title", title}});
}

// Booted, signed in and on the Inbox page; null when any step failed.
QQuickItem *signedInOnInbox(StandInWindow &window)
{
    if (!window.boot() || !window.signIn())
        return nullptr;
    return openFromSidebar(window, QStringLiteral("inbox"), QStringLiteral("/tasks/inbox"));
}

TEST(InboxWindowTest, TheSidebarOpensTheInboxWithTasksAndNotesAndItsFilterNotice)
{
    StandInWindow window;
    window.seedTask(QStringLiteral("t-loose"), QStringLiteral("Sort the receipts"), std::nullopt, false);
    window.seedTask(QStringLiteral("t-today"), QStringLiteral("Call the bank"));
    seedNote(window, "n-idea", "Gift ideas");

    QQuickItem *page = signedInOnInbox(window);
    ASSERT_TRUE(page);
    EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("pageHeaderTitle"))), QStringLiteral("Inbox"));
    ASSERT_TRUE(shows(page, QStringLiteral("taskRow_t-loose")));
    EXPECT_TRUE(shows(page, QStringLiteral("taskRow_t-today")));
    EXPECT_TRUE(shows(page, QStringLiteral("noteRow_n-idea")));
    EXPECT_TRUE(StandInWindow::shownItem(page, QStringLiteral("groupTitle_Tasks")));
    EXPECT_TRUE(StandInWindow::shownItem(page, QStringLiteral("groupTitle_Notes")));
    EXPECT_TRUE(waitUntil([&] {
        return textOf(StandInWindow::shownItem(page, QStringLiteral("pageHeaderSubtitle"))) == QStringLiteral("3 items");
    }));
    photographIfBuilt(window, QStringLiteral("inbox"));

    // View options: the Inbox offers no layouts; filtering to High hides both tasks behind the notice.
    window.click(StandInWindow::shownItem(page, QStringLiteral("viewOptionsButton")));
    QQuickItem *options = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (options = window.shownItem(QStringLiteral("optionsPopover"))) != nullptr; }));
    EXPECT_FALSE(StandInWindow::shownItem(options, QStringLiteral("layoutChoice")));
    QQuickItem *filterRow = StandInWindow::shownItem(options, QStringLiteral("filterRow"));
    window.click(filterRow);
    ASSERT_TRUE(waitUntil([&] { return filterRow->property("openness").toDouble() == 1; }));
    window.click(StandInWindow::shownItem(options, QStringLiteral("priority_high")));
    ASSERT_TRUE(waitUntil([&] {
        return textOf(StandInWindow::shownItem(page, QStringLiteral("emptyStateSubtitle"))) ==
               QStringLiteral("No high priority tasks in inbox.");
    }));
    EXPECT_FALSE(StandInWindow::shownItem(page, QStringLiteral("taskRow_t-loose")));
    EXPECT_TRUE(StandInWindow::shownItem(page, QStringLiteral("noteRow_n-idea")));
    window.click(window.shownItem(QStringLiteral("optionsScrim")));
    window.click(StandInWindow::shownItem(page, QStringLiteral("emptyStateClearFilters")));
    EXPECT_TRUE(shows(page, QStringLiteral("taskRow_t-loose")));
}

// A finger drags the row sideways along the legs (each a signed distance, in 10-pixel steps) and lifts.
void swipeAlong(StandInWindow &window, QPointingDevice *finger, QQuickItem *row, std::initializer_list<int> legs)
{
    QPoint at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    QTest::touchEvent(window.context->window(), finger).press(0, at);
    for (const int distance : legs) {
        for (int moved = 0; moved != distance; moved += distance > 0 ? 10 : -10) {
            at.rx() += distance > 0 ? 10 : -10;
            QTest::touchEvent(window.context->window(), finger).move(0, at);
            QTest::qWait(5);
        }
    }
    QTest::touchEvent(window.context->window(), finger).release(0, at);
}

void swipe(StandInWindow &window, QPointingDevice *finger, QQuickItem *row, int distance)
{
    swipeAlong(window, finger, row, {distance});
}

int postsTo(StandInWindow &window, const QString &path)
{
    int count = 0;
    for (const LoggedRequest &request : window.service.requestLog())
        count += request.method == u"POST" && request.path == path;
    return count;
}

// An Inbox note swiped far to the right is pinned, far to the left archived; a short swipe or a
// mouse drag does nothing.
TEST(InboxWindowTest, SwipingANoteRowPinsOrArchivesIt)
{
    StandInWindow window;
    seedNote(window, "n-idea", "Gift ideas");
    QQuickItem *page = signedInOnInbox(window);
    ASSERT_TRUE(page);
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = StandInWindow::shownItem(page, QStringLiteral("noteSwipe_n-idea"))) != nullptr; }));
    QTest::qWait(400); // past the row's entrance
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *finger = device.get();

    swipe(window, finger, row, 60);
    QQuickWindow *shown = window.context->window();
    QPoint at = row->mapToScene(QPointF(20, row->height() / 2)).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, at);
    for (int step = 0; step < 24; ++step)
        QTest::mouseMove(shown, at += QPoint(10, 0));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, at);
    QTest::qWait(300);
    EXPECT_EQ(postsTo(window, QStringLiteral("/notes/n-idea/pin")), 0) << "short of 80, and a mouse never swipes";
    ASSERT_EQ(window.location(), QStringLiteral("/tasks/inbox")) << "a dragging mouse opens nothing either";

    swipe(window, finger, row, 200);
    ASSERT_TRUE(waitUntil([&] { return postsTo(window, QStringLiteral("/notes/n-idea/pin")) == 1; }));
    QTest::qWait(300); // the row springs back
    ASSERT_TRUE((row = StandInWindow::shownItem(page, QStringLiteral("noteSwipe_n-idea"))) != nullptr);
    EXPECT_TRUE(waitUntil([&] { return row->property("leadingAction").value<QJSValue>().property(QStringLiteral("label")).toString() == u"Unpin"; }));

    swipe(window, finger, row, -200);
    EXPECT_TRUE(waitUntil([&] { return postsTo(window, QStringLiteral("/notes/n-idea/archive")) == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !StandInWindow::shownItem(page, QStringLiteral("noteRow_n-idea")); }))
        << "an archived note leaves the Inbox";
    EXPECT_EQ(postsTo(window, QStringLiteral("/notes/n-idea/pin")), 1);
}

// A project's note swipes as the Inbox's do: crossing 80, falling back below it and crossing again
// ticks twice, and the release pins it once. Each action is also an accessible button named by its
// label, which runs it without a swipe.
TEST(ProjectNotesWindowTest, ANoteRowSwipesWithItsTicksAndOffersItsActionsToAccessibility)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("areas"), window.adaId, {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "garden"}, {"name", "Garden"}, {"area_id", "home"}, {"sort_order", 0}});
    entities.create(QStringLiteral("notes"), window.adaId,
                    {{"id", "n-plan"}, {"title", "Planting plan"}, {"content", ""}, {"project_id", "garden"}});
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("projectRow_garden")) != nullptr; }));
    QTest::qWait(500); // the sidebar's sections come to rest
    window.click(window.shownItem(QStringLiteral("projectRow_garden")));
    QQuickItem *switcher = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (switcher = window.shownItem(QStringLiteral("projectContentSwitch"))) != nullptr; }));
    QTest::qWait(500); // the page comes to rest
    QTest::mouseClick(window.context->window(), Qt::LeftButton, {},
                      switcher->mapToScene(QPointF(switcher->width() * 0.75, switcher->height() / 2)).toPoint());
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("noteSwipe_n-plan"))) != nullptr; }));
    QTest::qWait(400); // past the row's entrance

    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QSignalSpy ticks(row, SIGNAL(confirmTick()));
    QSignalSpy accepted(row, SIGNAL(swipeFeedback()));
    swipeAlong(window, device.get(), row, {100, -40, 140});
    ASSERT_TRUE(waitUntil([&] { return postsTo(window, QStringLiteral("/notes/n-plan/pin")) == 1; }));
    EXPECT_EQ(ticks.count(), 2) << "armed, disarmed below 80, armed again";
    EXPECT_EQ(accepted.count(), 1);
    QTest::qWait(300); // the row springs back
    EXPECT_EQ(postsTo(window, QStringLiteral("/notes/n-plan/pin")), 1) << "one release runs the action once";

    const auto accessibleAction = [&](const char *name) -> QAccessibleInterface * {
        QQuickItem *shown = window.shownItem(QStringLiteral("noteSwipe_n-plan"));
        QQuickItem *action = shown ? StandInWindow::shownItem(shown, QString::fromLatin1(name)) : nullptr;
        return action ? QAccessible::queryAccessibleInterface(action) : nullptr;
    };
    ASSERT_TRUE(waitUntil([&] {
        QAccessibleInterface *pin = accessibleAction("swipeActionLeading");
        return pin && pin->text(QAccessible::Name) == u"Unpin";
    })) << "the pinned note offers Unpin";
    QAccessibleInterface *archive = accessibleAction("swipeActionTrailing");
    ASSERT_TRUE(archive && archive->actionInterface());
    EXPECT_EQ(archive->text(QAccessible::Name), QStringLiteral("Archive"));
    archive->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(waitUntil([&] { return postsTo(window, QStringLiteral("/notes/n-plan/archive")) == 1; }));
}

// An Inbox note's menu offers Select, which starts the selection of notes with that note.
TEST(InboxWindowTest, ANotesMenuSelectStartsTheSelectionOfNotes)
{
    StandInWindow window;
    for (const char *id : {"n-a", "n-b"})
        seedNote(window, id, std::string("Note ") + id);
    QQuickItem *page = signedInOnInbox(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(shows(page, QStringLiteral("noteRow_n-b")));
    QTest::qWait(400); // past the rows' entrance
    window.click(StandInWindow::shownItem(page, QStringLiteral("noteRow_n-b")), Qt::RightButton);
    QQuickItem *select = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (select = window.shownItem(QStringLiteral("choiceMenuRow_select"))) != nullptr; }));
    window.click(select);
    QQuickItem *count = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (count = window.shownItem(QStringLiteral("selectionCount"))) != nullptr; }));
    EXPECT_EQ(textOf(count), QStringLiteral("1 selected"));
    EXPECT_TRUE(StandInWindow::shownItem(page, QStringLiteral("selectedTint_n-b")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("bulk_archive"))) << "the note entries";
}

// Inbox notes are selected as notes: a Ctrl click starts it, Shift picks the notes between, a task
// row takes no part meanwhile, and the bar offers the note entries. Deleting three notes of which the
// service refuses one reports 2 of 3 with Undo, which brings those two back.
TEST(InboxWindowTest, NotesAreSelectedAsNotesAndDeletedWithUndo)
{
    StandInWindow window;
    window.seedTask(QStringLiteral("t-loose"), QStringLiteral("Sort the receipts"), std::nullopt, false);
    for (const char *id : {"n-a", "n-b", "n-c"})
        seedNote(window, id, std::string("Note ") + id);
    QQuickItem *page = signedInOnInbox(window);
    ASSERT_TRUE(page);
    ASSERT_TRUE(shows(page, QStringLiteral("noteRow_n-c")));
    QTest::qWait(400); // past the rows' entrance
    QQuickWindow *shown = window.context->window();
    const auto centreOf = [&](const QString &name) {
        return StandInWindow::centreOf(StandInWindow::shownItem(page, name));
    };
    // The notes from the top row down.
    QStringList rows{QStringLiteral("noteRow_n-a"), QStringLiteral("noteRow_n-b"), QStringLiteral("noteRow_n-c")};
    std::sort(rows.begin(), rows.end(), [&](const QString &a, const QString &b) { return centreOf(a).y() < centreOf(b).y(); });
    QTest::mouseClick(shown, Qt::LeftButton, Qt::ControlModifier, centreOf(rows.front()));
    QQuickItem *count = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (count = window.shownItem(QStringLiteral("selectionCount"))) != nullptr; }));
    EXPECT_EQ(textOf(count), QStringLiteral("1 selected"));
    for (const char *entry : {"bulk_toggle_pin", "bulk_move", "bulk_archive", "bulk_delete"})
        EXPECT_TRUE(window.shownItem(QString::fromLatin1(entry))) << entry;
    EXPECT_FALSE(window.shownItem(QStringLiteral("bulk_complete"))) << "no task entries while notes are selected";

    QTest::mouseClick(shown, Qt::LeftButton, Qt::ShiftModifier, centreOf(rows.back()));
    EXPECT_TRUE(waitUntil([&] { return textOf(count) == u"3 selected"; })) << "Shift picks the notes between";
    window.click(StandInWindow::shownItem(page, QStringLiteral("taskRow_t-loose")));
    QTest::qWait(100);
    EXPECT_EQ(textOf(count), QStringLiteral("3 selected")) << "a task joins no selection of notes";
    EXPECT_EQ(textOf(window.shownItem(QStringLiteral("selectAllButton"))->childItems().value(0)), QStringLiteral("Deselect all"))
        << "every listed note is selected";
    EXPECT_TRUE(StandInWindow::shownItem(page, QStringLiteral("selectedTint_") + rows[1].mid(8))->isVisible());
    QTest::mouseMove(shown, QPoint(900, 700)); // no hover in the pictures
    saveThemeShots(window, QStringLiteral("inbox_note_selection"), 1280);

    window.service.faults().arm(FaultRule{.kind = FaultKind::BadRequest, .method = QStringLiteral("DELETE"),
                                          .path = QStringLiteral("/notes/n-b")});
    window.click(window.shownItem(QStringLiteral("bulk_delete")));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("2 of 3 notes deleted"));
    EXPECT_EQ(toasts.current()->duration, std::chrono::milliseconds(6000));
    EXPECT_TRUE(waitUntil([&] { return !window.shownItem(QStringLiteral("multiSelectBar")); }));
    EXPECT_TRUE(waitUntil([&] {
        return !StandInWindow::shownItem(page, QStringLiteral("noteRow_n-a")) &&
               !StandInWindow::shownItem(page, QStringLiteral("noteRow_n-c"));
    }));
    // Hidden while its delete was on its way, the refused one is listed again (its row may still be
    // coming back in when the others have gone).
    EXPECT_TRUE(waitUntil([&] { return StandInWindow::shownItem(page, QStringLiteral("noteRow_n-b")) != nullptr; }))
        << "the refused one stays";
    EXPECT_TRUE(toasts.runUndoShortcut());
    EXPECT_TRUE(waitUntil([&] {
        return StandInWindow::shownItem(page, QStringLiteral("noteRow_n-a")) &&
               StandInWindow::shownItem(page, QStringLiteral("noteRow_n-c"));
    })) << "Undo brings both back";
}

TEST(SomedayWindowTest, TheSidebarOpensSomedayAndShowCompletedAddsItsCompletedSection)
{
    StandInWindow window;
    window.seedTask(QStringLiteral("t-parked"), QStringLiteral("Learn the cello"), std::nullopt, false);
    window.seedTask(QStringLiteral("t-dated"), QStringLiteral("Call the bank"));
    seedCompleted(window, QStringLiteral("t-done"), QStringLiteral("Read the manual"), 1);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());

    QQuickItem *page = openFromSidebar(window, QStringLiteral("someday"), QStringLiteral("/tasks/someday"));
    ASSERT_TRUE(page);
    EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("pageHeaderTitle"))), QStringLiteral("Someday"));
    ASSERT_TRUE(shows(page, QStringLiteral("taskRow_t-parked")));
    EXPECT_FALSE(StandInWindow::shownItem(page, QStringLiteral("taskRow_t-dated")));
    EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("pageHeaderSubtitle"))), QStringLiteral("1 task"));
    EXPECT_FALSE(StandInWindow::shownItem(page, QStringLiteral("taskRow_t-done")));

    window.click(StandInWindow::shownItem(page, QStringLiteral("viewOptionsButton")));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("showCompletedRow"))) != nullptr; }));
    window.click(row);
    window.click(window.shownItem(QStringLiteral("optionsScrim")));
    ASSERT_TRUE(shows(page, QStringLiteral("groupTitle_Completed")));
    EXPECT_TRUE(shows(page, QStringLiteral("taskRow_t-done")));
    photographIfBuilt(window, QStringLiteral("someday"));
}

// Every task list of the window under `item`, shown or not.
void collectTaskLists(QQuickItem *item, std::vector<QQuickItem *> &found)
{
    if (item->objectName() == QLatin1String("todayList"))
        found.push_back(item);
    for (QQuickItem *child : item->childItems())
        collectTaskLists(child, found);
}

// Whether a task row shows under `item`.
bool showsATaskRow(QQuickItem *item)
{
    if (!item->isVisible() || StandInWindow::isLeaving(item))
        return false;
    if (item->objectName().startsWith(QLatin1String("taskRow_")))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::ranges::any_of(children, [](QQuickItem *child) { return showsATaskRow(child); });
}

// A list page opened over tasks already loaded is made in one go, its rows included, and its list
// lays out before those rows are built: it must make only the rows that fill its view, not take
// every row as empty and make all of them (over 10,000 tasks, Someday made thousands of rows and
// the window's memory grew by 1.9 GB).
TEST(SomedayWindowTest, OpenedOverLoadedTasksItsListMakesOnlyTheRowsThatFillTheView)
{
    constexpr int parked = 300;
    StandInWindow window;
    for (int i = 0; i < parked; ++i)
        window.seedTask(QStringLiteral("t-%1").arg(i), QStringLiteral("Parked idea %1").arg(i), std::nullopt,
                        false);
    // Inbox lists the same tasks: once its rows show, the tasks are in memory.
    QQuickItem *inbox = signedInOnInbox(window);
    ASSERT_TRUE(inbox);
    ASSERT_TRUE(waitUntil([&] { return showsATaskRow(inbox); }));
    std::vector<QQuickItem *> before;
    collectTaskLists(window.context->window()->contentItem(), before);

    // The page is made within the move itself; its list has had its first layout and nothing since.
    window.context->router()->go(QStringLiteral("/tasks/someday"));
    std::vector<QQuickItem *> lists;
    collectTaskLists(window.context->window()->contentItem(), lists);
    std::erase_if(lists, [&](QQuickItem *list) { return std::ranges::find(before, list) != before.end(); });
    ASSERT_EQ(lists.size(), 1u);
    const auto *rows = lists.front()->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(rows);
    const qsizetype made = rows->childItems().size();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 100) << "rows made for a view of " << lists.front()->height() << " px";

    QQuickItem *page = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (page = window.shownItem(QStringLiteral("somedayPage"))) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return showsATaskRow(page); }));
    EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("pageHeaderSubtitle"))),
              QStringLiteral("%1 tasks").arg(parked));
}

TEST(CompletedWindowTest, TheHistoryGroupsByDayAndJumpsToAChosenDay)
{
    StandInWindow window;
    seedCompleted(window, QStringLiteral("t-now"), QStringLiteral("File the taxes"), 0);
    seedCompleted(window, QStringLiteral("t-yesterday"), QStringLiteral("Book the dentist"), 1);
    seedCompleted(window, QStringLiteral("t-week"), QStringLiteral("Renew the passport"), 6);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());

    QQuickItem *page = openFromSidebar(window, QStringLiteral("completed"), QStringLiteral("/tasks/completed"));
    ASSERT_TRUE(page);
    ASSERT_TRUE(shows(page, QStringLiteral("groupTitle_Today")));
    EXPECT_TRUE(shows(page, QStringLiteral("groupTitle_Yesterday")));
    EXPECT_TRUE(shows(page, QStringLiteral("taskRow_t-week")));
    EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("pageHeaderSubtitle"))), QStringLiteral("3 tasks"));
    EXPECT_FALSE(StandInWindow::shownItem(page, QStringLiteral("viewOptionsButton")));
    photographIfBuilt(window, QStringLiteral("completed"));

    // Jump to yesterday: the history ends there, and the chip leads back to the latest tasks.
    window.click(StandInWindow::shownItem(page, QStringLiteral("jumpToDayButton")));
    QQuickItem *panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = window.shownItem(QStringLiteral("jumpToDayPanel"))) != nullptr; }));
    const QDate yesterday = QDate::currentDate().addDays(-1);
    if (yesterday.month() != QDate::currentDate().month())
        window.click(StandInWindow::shownItem(panel, QStringLiteral("previousMonth")));
    QQuickItem *cell = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (cell = StandInWindow::shownItem(panel, QStringLiteral("dayCell_") + yesterday.toString(Qt::ISODate))) !=
               nullptr;
    }));
    window.click(cell);
    ASSERT_TRUE(shows(page, QStringLiteral("showingDayChip")));
    EXPECT_TRUE(textOf(StandInWindow::shownItem(page, QStringLiteral("showingDayText"))).startsWith(u"Showing "));
    ASSERT_TRUE(shows(page, QStringLiteral("taskRow_t-yesterday")));
    EXPECT_FALSE(StandInWindow::shownItem(page, QStringLiteral("taskRow_t-now")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("jumpToDayPanel")));
    photographIfBuilt(window, QStringLiteral("completed_jump"));

    window.click(StandInWindow::shownItem(page, QStringLiteral("showingDayChip")));
    EXPECT_TRUE(shows(page, QStringLiteral("taskRow_t-now")));
    EXPECT_FALSE(StandInWindow::shownItem(page, QStringLiteral("showingDayChip")));
}


// More completed tasks than one page: "Show older" with the loaded count loads the next page once,
// however quickly it is pressed twice.
TEST(CompletedWindowTest, ShowOlderLoadsTheNextPageOnce)
{
    StandInWindow window;
    for (int i = 0; i < 60; ++i)
        seedCompleted(window, QStringLiteral("t-%1").arg(i), QStringLiteral("Done %1").arg(i), 1 + i / 6);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QQuickItem *page = openFromSidebar(window, QStringLiteral("completed"), QStringLiteral("/tasks/completed"));
    ASSERT_TRUE(page);
    QQuickItem *button = nullptr;
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = StandInWindow::shownItem(page, QStringLiteral("todayList"))) != nullptr; }));
    // The footer is the list's last item: scroll to the end so it is made.
    ASSERT_TRUE(waitUntil([&] {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        return (button = StandInWindow::shownItem(page, QStringLiteral("showOlderButton"))) != nullptr;
    }));
    EXPECT_EQ(textOf(StandInWindow::shownItem(page, QStringLiteral("loadedOfTotal"))), QStringLiteral("50 of 60"));
    window.click(button);
    window.click(button);
    ASSERT_TRUE(waitUntil([&] {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        return StandInWindow::shownItem(page, QStringLiteral("taskRow_t-59")) != nullptr;
    }));
    EXPECT_FALSE(StandInWindow::shownItem(page, QStringLiteral("showOlderButton")));
    const auto log = window.service.requestLog();
    const auto secondPages = std::count_if(log.begin(), log.end(), [](const LoggedRequest &request) {
        return request.path == u"/tasks" && request.query.contains(u"status=completed") &&
               request.query.contains(u"offset=50");
    });
    EXPECT_EQ(secondPages, 1) << "one page asked for";
}

std::string dayText(int fromToday)
{
    return (QDate::currentDate().addDays(fromToday).toString(Qt::ISODate) + QStringLiteral("T00:00:00.000Z")).toStdString();
}

QString storedDue(StandInWindow &window, const char *id)
{
    const auto row = window.service.entities().get(QStringLiteral("tasks"), window.adaId, QString::fromLatin1(id));
    return QString::fromStdString(row.value("due_date", std::string()));
}

// Three overdue tasks and one whose deadline has passed: the one refused by the service and the
// late one stay; Undo takes the two moved ones back to yesterday.
TEST(MoveToTodayWindowTest, OverdueTasksMoveToTodayAndUndoTakesThemBack)
{
    StandInWindow window;
    for (const char *id : {"t-1", "t-2", "t-3"})
        window.seedTask(QString::fromLatin1(id), QStringLiteral("Overdue ") + QString::fromLatin1(id), std::nullopt,
                        true, -1);
    window.seedTask(QStringLiteral("t-late"), QStringLiteral("Past its deadline"), std::nullopt, true, -1);
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("t-late"),
                                     {{"deadline", dayText(-1)}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QQuickItem *button = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (button = window.shownItem(QStringLiteral("moveToTodayButton"))) != nullptr; }));
    FaultRule refuse;
    refuse.kind = FaultKind::BadRequest;
    refuse.method = QStringLiteral("PUT");
    refuse.path = QStringLiteral("/tasks/t-2");
    window.service.faults().arm(refuse);

    window.click(button);
    ASSERT_TRUE(waitUntil([&] {
        return textOf(window.shownItem(QStringLiteral("toastMessage"))) == QStringLiteral("2 of 3 tasks moved to today");
    }));
    EXPECT_TRUE(waitUntil([&] { return storedDue(window, "t-1") == QString::fromStdString(dayText(0)); }));
    EXPECT_EQ(storedDue(window, "t-2"), QString::fromStdString(dayText(-1)));
    EXPECT_EQ(storedDue(window, "t-late"), QString::fromStdString(dayText(-1)));

    window.click(window.shownItem(QStringLiteral("toastButton_Undo")));
    EXPECT_TRUE(waitUntil([&] {
        return storedDue(window, "t-1") == QString::fromStdString(dayText(-1)) &&
               storedDue(window, "t-3") == QString::fromStdString(dayText(-1));
    }));
}

} // namespace
} // namespace quellory
