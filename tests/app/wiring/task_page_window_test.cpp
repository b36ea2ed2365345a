// The task page over the stand-in service: a Today row opens it, it shows the task's property rows,
// the priority and the day picked one after the other both reach the service (the second is not
// refused as stale), "More options" duplicates and deletes with Undo, and a subtask's parent link
// opens the parent. Screenshots of the page at 1280 and 480 wide, light and dark, go to build/shots.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/subtask_drag.h"
#include "tests/app/wiring/window_shots.h"

#include "features/tasks/public/task_mutations.h"
#include "platform/async/detach.h"
#include "platform/router/router.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Builds the text the service keeps for a day without a time: the ISO date at midnight UTC, so 20
// March 2027 gives "2027-03-20T00:00:00.000Z". It is compared as plain text, so the milliseconds
// and the "Z" have to match exactly.
QString allDay(QDate day)
{
    return day.toString(Qt::ISODate) + QStringLiteral("T00:00:00.000Z");
}

class TaskPageWindowTest : public ::testing::Test {
protected:
    QQuickItem *shown(const QString &name) const { return window.shownItem(name); }

    std::optional<nlohmann::ordered_json> stored(const QString &id) { return window.storedTask(id); }
    QString storedText(const QString &id, const char *field) { return window.storedTaskText(id, field); }

    // Gives an empty string both for an item that is not shown and for one whose text is empty. A
    // check for empty text therefore needs its own check that the item is there.
    QString shownText(const QString &name) const
    {
        QQuickItem *item = shown(name);
        return item ? item->property("text").toString() : QString();
    }

    // Picks an entry of an open choice menu by its key: "high" is looked up as
    // "choiceMenuRow_high". The caller opens the menu first; the wait covers the time until its
    // rows are shown.
    void choose(const QString &key)
    {
        const QString entry = QStringLiteral("choiceMenuRow_") + key;
        ASSERT_TRUE(waitUntil([&] { return shown(entry) != nullptr; })) << "no menu entry " << key.toStdString();
        window.click(shown(entry));
    }

    // Signed in on Today, narrow enough that a row opens the task's own page, then back to 1280.
    void openFromToday(const QString &id)
    {
        // Tasks have to be seeded before this call, since it signs in and then waits for the
        // task's row on Today.
        ASSERT_TRUE(window.boot() && window.signIn());
        window.context->window()->resize(480, 800);
        QQuickItem *row = nullptr;
        // The lambda stores the row and tests it in one step, so the pointer clicked below is the
        // one that ended the wait.
        ASSERT_TRUE(waitUntil([&] { return (row = shown(QStringLiteral("taskRow_") + id)) != nullptr; }));
        // qWait keeps the event loop running, so layout after the resize goes on before the row is
        // clicked.
        QTest::qWait(300);
        window.click(row);
        ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/") + id; }))
            << window.location().toStdString();
        window.context->window()->resize(1280, 800);
        // The location changes as soon as the route does, so the title field is awaited separately
        // before a test touches the page.
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskTitleField")) != nullptr; }));
    }

    // Counts the writes to single tasks that the service answered with 409, the HTTP status for a
    // conflict. The slash at the end of the prefix matters: "/tasks/trip" counts, a create posted
    // to "/tasks" does not. The whole request log is read, so the result covers everything since
    // the window started.
    int refusedWrites() const
    {
        int refused = 0;
        for (const LoggedRequest &request : window.service.requestLog())
            if (request.path.startsWith(QStringLiteral("/tasks/")) && request.status == 409)
                ++refused;
        return refused;
    }

    StandInWindow window;
};

TEST_F(TaskPageWindowTest, ARowOpensThePageWhosePickersWriteEveryChange)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    // The third argument is the parent's id. This one subtask is what makes the count further down
    // start at "0/1".
    window.seedTask(QStringLiteral("tickets"), QStringLiteral("Book the tickets"), QStringLiteral("trip"));
    openFromToday(QStringLiteral("trip"));
    EXPECT_EQ(shownText(QStringLiteral("taskTitleField")), QStringLiteral("Plan the trip"));
    EXPECT_TRUE(shown(QStringLiteral("taskEditorSlot")));
    EXPECT_TRUE(shown(QStringLiteral("taskPropertiesColumn")));
    EXPECT_EQ(shownText(QStringLiteral("taskPropertyText_location")), QStringLiteral("Inbox"));
    EXPECT_EQ(shownText(QStringLiteral("taskPropertyText_schedule")), QStringLiteral("Today"));
    EXPECT_EQ(shownText(QStringLiteral("taskPropertyText_priority")), QStringLiteral("Set priority"));
    EXPECT_FALSE(shown(QStringLiteral("taskPageParentLink"))) << "a top-level task has no parent link";
    for (const int width : {1280, 480})
        saveThemeShots(window, QStringLiteral("task_page"), width);
    // The last screenshots were taken at 480 wide, so the wide layout is brought back and its
    // properties column awaited before the pickers are used.
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskPropertiesColumn")) != nullptr; }));

    // A priority, then at once a day: both reach the service, and nothing is refused as stale.
    window.click(shown(QStringLiteral("taskProperty_priority")));
    choose(QStringLiteral("high"));
    // The menu has to be gone before the next click, which is meant for the schedule row of the
    // page beneath it.
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    window.click(shown(QStringLiteral("taskProperty_schedule")));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("schedulePickerHeader")) != nullptr; }));
    const QDate today = QDate::currentDate();
    // Picks a day of the current month that is never today: on the 10th it takes the 20th, on the
    // 28th the 3rd. Both days exist in every month, so the cell is in the month of today's date,
    // and the pick really changes a task that is due today.
    const QDate target(today.year(), today.month(), today.day() > 15 ? 3 : 20);
    QQuickItem *cell = shown(QStringLiteral("dayCell_") + target.toString(Qt::ISODate));
    ASSERT_TRUE(cell);
    window.click(cell);
    // The day is the second write, so once it is stored the priority is read again: it must still
    // be "high", which shows that the later write did not undo the earlier one.
    EXPECT_TRUE(waitUntil([&] { return storedText(QStringLiteral("trip"), "due_date") == allDay(target); }))
        << storedText(QStringLiteral("trip"), "due_date").toStdString();
    EXPECT_EQ(storedText(QStringLiteral("trip"), "priority"), QStringLiteral("high"));
    EXPECT_EQ(refusedWrites(), 0);
    // Picking a day leaves the picker open, so it is closed by its own button before the page is
    // used again.
    window.click(shown(QStringLiteral("scheduleClose")));
    ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    EXPECT_TRUE(waitUntil([&] { return shownText(QStringLiteral("taskPropertyText_priority")) == u"High"; }));

    // "Add subtask" opens a field that stays for the next one; Enter creates the subtask.
    EXPECT_EQ(shownText(QStringLiteral("subtasksCount")), QStringLiteral("0/1"));
    window.click(shown(QStringLiteral("addSubtask")));
    QQuickItem *field = nullptr;
    // Typed keys go to the item with the focus, so it is not enough that the field is shown; it
    // must also have taken the active focus.
    ASSERT_TRUE(waitUntil([&] { return (field = shown(QStringLiteral("addSubtaskField"))) && field->hasActiveFocus(); }));
    // The spaces around the word are there to be trimmed: the request below must carry the title
    // "Pack" without them.
    window.type(QStringLiteral("  Pack  "));
    window.press(Qt::Key_Return);
    // Searches the raw body of each logged request for the two JSON fragments, so it relies on the
    // body being written without spaces after the colons. Both fragments must be in the same POST,
    // which ties the new title to this parent.
    ASSERT_TRUE(waitUntil([&] {
        for (const LoggedRequest &request : window.service.requestLog())
            if (request.method == u"POST" && request.path == u"/tasks" && request.body.contains("\"title\":\"Pack\"") &&
                request.body.contains("\"parent_id\":\"trip\""))
                return true;
        return false;
    })) << "the trimmed subtask of this task reaches the service";
    EXPECT_TRUE(waitUntil([&] { return shownText(QStringLiteral("subtasksCount")) == u"0/2"; }));
    EXPECT_TRUE(shown(QStringLiteral("addSubtaskField"))) << "the field stays for the next subtask";
    // The check above proves the field is still shown, so the empty string here means it was
    // cleared for the next title and is not merely missing.
    EXPECT_EQ(shown(QStringLiteral("addSubtaskField"))->property("text").toString(), QString());
}

// Escape leaves the page for the list it was opened from, from the title field and from a control
// of the properties column, as the back button does.
TEST_F(TaskPageWindowTest, EscapeGoesBackToTheListThePageWasOpenedFrom)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    openFromToday(QStringLiteral("trip"));
    for (const QString &control : {QStringLiteral("taskTitleField"), QStringLiteral("taskProperty_priority")}) {
        SCOPED_TRACE(control.toStdString());
        // On the first pass the page is still open from the helper. Escape then leaves it, so the
        // second pass has to push it again before it can try the other control.
        if (window.location() != QStringLiteral("/tasks/trip"))
            window.context->router()->push(QStringLiteral("/tasks/trip"));
        ASSERT_TRUE(waitUntil([&] { return shown(control) != nullptr; }));
        window.context->window()->requestActivate();
        // Gives the control the focus as the Tab key would, without a click, which on the priority
        // row would open its menu.
        shown(control)->forceActiveFocus(Qt::TabFocusReason);
        window.press(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }))
            << window.location().toStdString();
        // Escape in the title field must not change the stored title on the way out.
        EXPECT_EQ(window.storedTaskText(QStringLiteral("trip"), "title"), QStringLiteral("Plan the trip"));
    }
}

// Subtasks added one after another list in the order they were added, on the page and as the
// service keeps them.
// The page enters once: the main column, then the properties, then the connections fade in and
// rise 8 px into place, each behind the one before.
// The page's title offers the same inline popups as the side panel's: "!" picks the priority.
TEST_F(TaskPageWindowTest, TheTitlesInlineTriggersSetThePriority)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    openFromToday(QStringLiteral("water"));
    QQuickItem *title = shown(QStringLiteral("taskTitleField"));
    window.click(title);
    // The click can leave the cursor anywhere in the title. End moves it behind the last letter,
    // so that the trigger is typed after the whole title.
    window.press(Qt::Key_End);
    // A space, the trigger "!" and the letter "h" to narrow the popup. The first row left is then
    // the one Return takes, and "high" is stored.
    window.type(QStringLiteral(" !h"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("priorityRow_0")) != nullptr; }))
        << "the priority popup opens from the page's title";
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return storedText(QStringLiteral("water"), "priority") == u"high"; }));
    // Accepting the row removes "!h" from the title but keeps the space typed before it, hence the
    // trailing space in the expected text.
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Water the plants "));
    window.settleRequests();
}

// The schedule popover of a timed task (its time and duration sections shown) stays inside a short
// window, scrolling what does not fit.
TEST_F(TaskPageWindowTest, TheSchedulePopoverOfATimedTaskStaysInsideTheWindow)
{
    window.seedTask(QStringLiteral("call"), QStringLiteral("Call the bank"));
    // A copy of the stored row, read for its version, which the update below passes as its last
    // argument. A row without a version counts as version 1.
    auto row = *window.service.entities().current(QStringLiteral("tasks"), window.adaId, QStringLiteral("call"));
    // The service's own data is changed before sign-in, so the page finds a task that already has
    // a time of day and a length of 30 minutes. Those are what bring the extra sections into the
    // picker.
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("call"),
                                     {{"due_date", (QDate::currentDate().toString(Qt::ISODate) +
                                                    QStringLiteral("T10:30:00.000Z")).toStdString()},
                                      {"has_due_time", true},
                                      {"duration_minutes", 30}},
                                     row.value("version", qint64(1)));
    openFromToday(QStringLiteral("call"));
    // The first size is wide but low, the second lower still and narrower, so both the height and
    // the width limits are tried.
    for (const QSize size : {QSize(1280, 600), QSize(900, 480)}) {
        SCOPED_TRACE(size.height());
        window.context->window()->resize(size);
        QTest::qWait(200);
        window.click(shown(QStringLiteral("taskProperty_schedule")));
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("durationChoices")) != nullptr; }))
            << "the picker shows the task's time and duration";
        QQuickItem *panel = shown(QStringLiteral("schedulePickerHeader"));
        // Climbs from the header to the panel that encloses it, as the header alone would say
        // nothing about the popover's full size. Without such a panel the climb ends at null, and
        // the assertion below stops the test.
        while (panel && panel->objectName() != QStringLiteral("overlayPanel"))
            panel = panel->parentItem();
        ASSERT_TRUE(panel);
        QTest::qWait(400); // past the popover's entrance
        // Turns the panel's own rectangle into scene coordinates, whose origin is the window's top
        // left corner. At 1280 by 600 the edges must then lie between 0 and 1280 across and
        // between 0 and 600 down.
        const QRectF drawn = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        EXPECT_GE(drawn.top(), 0);
        EXPECT_GE(drawn.left(), 0);
        EXPECT_LE(drawn.bottom(), size.height());
        EXPECT_LE(drawn.right(), size.width());
        // Each size opens the popover afresh, so this one has to be closed before the window is
        // resized again.
        window.press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    }
}

TEST_F(TaskPageWindowTest, TheColumnsAndConnectionsRiseInOneAfterAnother)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskRow_trip")) != nullptr; }));
    // Goes through the router and not through openFromToday, whose resize and wait after the page
    // has opened would use up part of the entrance this test watches.
    window.context->router()->push(QStringLiteral("/tasks/trip"));
    const char *const names[] = {"taskPageMainRise", "taskPagePropertiesRise", "taskPageConnectionsRise"};
    QQuickItem *content[3] = {};
    // Collects the moving content of all three blocks in one pass and starts over as long as one
    // is missing, so sampling begins only with three valid pointers.
    ASSERT_TRUE(waitUntil([&] {
        for (int i = 0; i < 3; ++i) {
            QQuickItem *rise = shown(QString::fromLatin1(names[i]));
            content[i] = rise ? StandInWindow::shownItem(rise, QStringLiteral("riseContent")) : nullptr;
            if (!content[i])
                return false;
        }
        return true;
    }));
    bool staggered = false;
    // The condition itself does the sampling: each round lets the event loop run for a few
    // milliseconds, checks the three opacities against each other, and ends the wait once the last
    // block is fully opaque.
    ASSERT_TRUE(waitUntil([&] {
        QTest::qWait(4);
        const double main = content[0]->opacity(), properties = content[1]->opacity(),
                     connections = content[2]->opacity();
        EXPECT_GE(main, properties);
        EXPECT_GE(properties, connections);
        // Ties the offset to the opacity: at opacity 0.25 the block sits 0.75 * 8 = 6 px below its
        // place, and at 1 it is exactly there.
        EXPECT_DOUBLE_EQ(content[2]->y(), (1 - connections) * 8);
        // The checks above also hold when all three blocks are equal, as before the start or after
        // the end. This flag remembers that at least one sample had them strictly one behind the
        // other.
        staggered = staggered || (main > properties && properties > connections);
        return connections == 1.0;
    }));
    EXPECT_TRUE(staggered) << "seen in between: each block behind the one before";
    for (QQuickItem *block : content)
        EXPECT_EQ(block->y(), 0);
}

// The star cross-fades: for a moment the outline leaves while the filled star comes, then only the
// new one stays; the favourite reaches the service.
TEST_F(TaskPageWindowTest, TheFavouriteStarFadesIntoItsNewLook)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    openFromToday(QStringLiteral("trip"));
    QQuickItem *star = shown(QStringLiteral("taskPageFavorite"));
    ASSERT_TRUE(star);
    QQuickItem *switcher = StandInWindow::shownItem(star, QStringLiteral("favoriteStarSwitcher"));
    ASSERT_TRUE(switcher);
    // Lists the look of each star now inside the switcher, in the order of its child items. One
    // entry means the star is at rest, two mean a cross-fade is running.
    const auto stars = [&] {
        QStringList shownStars;
        for (QQuickItem *slot : switcher->childItems()) {
            if (slot->objectName() == u"switcherChild")
                if (QQuickItem *glyph = StandInWindow::shownItem(slot, QStringLiteral("favoriteStar")))
                    shownStars << (glyph->property("filled").toBool() ? QStringLiteral("filled")
                                                                      : QStringLiteral("outline"));
        }
        return shownStars;
    };
    EXPECT_EQ(stars(), QStringList{QStringLiteral("outline")});
    window.click(star);
    // Two stars exist together only while the fade runs, so this wait has to catch that moment; it
    // gets a limit of one second.
    ASSERT_TRUE(waitUntil([&] { return stars().size() == 2; }, std::chrono::milliseconds(1000)));
    // The leaving star comes first and must still be the outline. If both glyphs followed the
    // task's current state, the list would read filled, filled.
    EXPECT_EQ(stars(), (QStringList{QStringLiteral("outline"), QStringLiteral("filled")}))
        << "each keeps its own look";
    ASSERT_TRUE(waitUntil([&] { return stars() == QStringList{QStringLiteral("filled")}; }));
    // The star changes on the page by itself, so the service's favourites are searched as well for
    // an entry that points to this task.
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("favorites"), window.adaId))
            if (row.value("entity_id", std::string()) == "trip")
                return true;
        return false;
    })) << "the favourite reached the service";
}

// The page's subtasks are the panel's draggable list: the first of three dragged below the last
// saves the new order.
TEST_F(TaskPageWindowTest, DraggingASubtaskBelowTheLastSavesTheNewOrder)
{
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    // The three subtasks start in the order soil, can, sun, which the drag below turns into can,
    // sun, soil.
    seedOrderedSubtasks(window, QStringLiteral("water"), {"soil", "can", "sun"});
    openFromToday(QStringLiteral("water"));
    QQuickItem *first = nullptr;
    QQuickItem *last = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        first = shown(QStringLiteral("subtaskRow_soil"));
        last = shown(QStringLiteral("subtaskRow_sun"));
        return first && last;
    }));
    QTest::qWait(700); // the page has risen into place
    // The distance is worked out from the two rows as they are laid out now, so the page must have
    // stopped moving before it is measured.
    dragRowDown(window, first, distanceBelow(first, last));
    // Exactly one reorder request is expected: a drag that saved at every row it passed would send
    // more.
    ASSERT_TRUE(waitUntil([&] { return reorderBodies(window).size() == 1; }));
    const QByteArray body = reorderBodies(window).front();
    // The position of each id in the request body stands for its place in the new order: can
    // before sun, and sun before soil.
    EXPECT_LT(body.indexOf("can"), body.indexOf("sun")) << body.toStdString();
    EXPECT_LT(body.indexOf("sun"), body.indexOf("soil")) << body.toStdString();
}

// A task page shorter than the window keeps its connections 24 above the bottom, in the column of
// at most 900 between the 24 margins.
TEST_F(TaskPageWindowTest, TheConnectionsSitAtTheBottomOfAShortPage)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    openFromToday(QStringLiteral("trip"));
    // Far taller than the content of a page with one task, so that there is free space for the
    // connections to be pushed down through.
    window.context->window()->resize(1400, 2400);
    QQuickItem *slot = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        slot = shown(QStringLiteral("taskConnectionsSlot"));
        // The slot can be shown before it has any content, so a height above zero is awaited
        // before its edges are measured.
        return slot && slot->height() > 0;
    }));
    QQuickItem *body = shown(QStringLiteral("taskPageBody"));
    ASSERT_TRUE(body);
    const auto bottomOf = [](QQuickItem *item) { return item->mapToScene(QPointF(0, item->height())).y(); };
    // Both edges are read again on each try, as the layout may still be settling after the resize.
    // Half a pixel of difference is allowed for rounding.
    EXPECT_TRUE(waitUntil([&] { return std::abs(bottomOf(slot) - (bottomOf(body) - 24)) < 0.5; }))
        << bottomOf(slot) << " in a page ending at " << bottomOf(body);
    // The two margins take 48 off the width and 900 is the cap: a body 1000 wide gives a column of
    // 900, a body 800 wide gives 752.
    const double column = std::min(900.0, body->width() - 48);
    EXPECT_DOUBLE_EQ(slot->width(), column);
    // The column is centred in the body: 1000 wide leaves 50 on each side, 800 wide leaves just
    // the margin of 24.
    EXPECT_DOUBLE_EQ(slot->mapToScene(QPointF(0, 0)).x(),
                     body->mapToScene(QPointF(0, 0)).x() + (body->width() - column) / 2);
}

TEST_F(TaskPageWindowTest, SubtasksListInTheOrderTheyWereAdded)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    openFromToday(QStringLiteral("trip"));
    window.click(shown(QStringLiteral("addSubtask")));
    QQuickItem *field = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (field = shown(QStringLiteral("addSubtaskField"))) && field->hasActiveFocus(); }));
    const QStringList titles{QStringLiteral("Pack"), QStringLiteral("Lock up"), QStringLiteral("Leave")};
    // Maps each title to the id its task has in the service's data, which the page's row names and
    // the lookups below need.
    std::map<QString, QString> idOf;
    for (const QString &title : titles) {
        window.type(title);
        window.press(Qt::Key_Return);
        // Waits until the service has this title before the next one is typed, so the creates
        // arrive in the order of the list. The id is noted in the same pass.
        ASSERT_TRUE(waitUntil([&] {
            for (const auto &task : window.service.entities().all(QStringLiteral("tasks"), window.adaId))
                if (task.value("title", std::string()) == title.toStdString())
                    idOf[title] = QString::fromStdString(task.value("id", std::string()));
            return idOf.contains(title);
        })) << title.toStdString();
    }
    // The order is read only after the outstanding requests are done, so a late answer cannot
    // still move a row or change a sort order.
    window.settleRequests();
    QTest::qWait(300);
    std::vector<qint64> kept;
    std::vector<std::pair<double, QString>> listed;
    for (const QString &title : titles) {
        kept.push_back(stored(idOf[title])->value("sort_order", qint64(0)));
        // A row that is not shown is left out, which makes the listed order shorter than the
        // titles, so the comparison at the end fails.
        if (QQuickItem *row = shown(QStringLiteral("subtaskRow_") + idOf[title]))
            listed.emplace_back(row->mapToScene(QPointF()).y(), title);
    }
    // Looks for a neighbouring pair in which the first value is greater than or equal to the
    // second. Finding none means the sort orders strictly rise: 1, 2, 3 passes, while 1, 2, 2 does
    // not, as equal values would leave the order open.
    EXPECT_TRUE(std::ranges::adjacent_find(kept, std::greater_equal<>()) == kept.end())
        << "the service keeps them in that order: " << ::testing::PrintToString(kept);
    // Pairs compare by their first part, here the vertical position, so after sorting the titles
    // read from the top of the page down.
    std::ranges::sort(listed);
    QStringList listedOrder;
    for (const auto &[y, title] : listed)
        listedOrder << title;
    EXPECT_EQ(listedOrder, titles) << "on the page";
}

TEST_F(TaskPageWindowTest, MoreOptionsDuplicatesAndDeletesWithUndo)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    openFromToday(QStringLiteral("trip"));

    // The page's menu has no "View connections" (the top bar would) and nothing this window lacks.
    window.click(shown(QStringLiteral("taskPageMore")));
    choose(QStringLiteral("duplicate"));
    EXPECT_FALSE(shown(QStringLiteral("choiceMenuRow_connections")));
    // The location alone could change before the page has loaded its task, so the copy's title is
    // awaited together with it.
    ASSERT_TRUE(waitUntil([&] {
        return window.location().startsWith(QStringLiteral("/tasks/")) && window.location() != u"/tasks/trip" &&
               shownText(QStringLiteral("taskTitleField")) == u"Plan the trip (copy)";
    })) << window.location().toStdString();
    // Split at the slashes, "/tasks/abc" gives an empty part, "tasks" and "abc", so part 2 is the
    // id of the copy.
    const QString copyId = window.location().section(QLatin1Char('/'), 2, 2);
    EXPECT_TRUE(waitUntil([&] { return stored(copyId).has_value(); })) << "the copy reaches the service";
    ASSERT_TRUE(window.context->router()->canPop()) << "the copy's page took the place of the first";
    // Two entries are Today and the copy's page. A third would mean that the original's page was
    // still below, and leaving the copy would lead there and not to the list.
    EXPECT_EQ(window.context->router()->stack().size(), 2u);

    window.settleRequests();
    QTest::qWait(300);
    window.click(shown(QStringLiteral("taskPageMore")));
    choose(QStringLiteral("delete"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    EXPECT_FALSE(shown(QStringLiteral("taskPageStateTitle"))) << "never \"This task is gone\" for its own delete";
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Task deleted"));
    EXPECT_EQ(toasts.current()->duration, std::chrono::milliseconds(6000));
    // The delete must have arrived before Undo is run. Otherwise the copy would still be stored,
    // and the last check would pass without anything having been restored.
    EXPECT_TRUE(waitUntil([&] { return !stored(copyId).has_value(); })) << "the delete reaches the service";
    EXPECT_TRUE(toasts.runUndoShortcut());
    EXPECT_TRUE(waitUntil([&] { return stored(copyId).has_value(); })) << "Undo restores the copy";
}

// "Attachments" of the page's menu shows the task's attachments in a sheet; a completed task's can
// be looked at but not added to.
TEST_F(TaskPageWindowTest, TheMenusAttachmentsSheetIsReadOnlyForACompletedTask)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    window.seedTask(QStringLiteral("done"), QStringLiteral("Book the ferry"));
    window.service.entities().update(QStringLiteral("tasks"), window.adaId, QStringLiteral("done"),
                                     {{"completed_at", "2026-12-01T10:00:00.000Z"}});
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskRow_trip")) != nullptr; }));
    // One round of the loop below: the task to open and whether its sheet should offer the button
    // for adding an attachment.
    struct Case {
        const char *id;
        bool addable;
    };
    for (const Case &c : {Case{"trip", true}, Case{"done", false}}) {
        SCOPED_TRACE(c.id);
        window.context->router()->go(QStringLiteral("/tasks/") + QString::fromLatin1(c.id));
        ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskPageMore")) != nullptr; }));
        QTest::qWait(300);
        window.click(shown(QStringLiteral("taskPageMore")));
        choose(QStringLiteral("attachments"));
        QQuickItem *sheet = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (sheet = shown(QStringLiteral("noteAttachmentsSheet"))) != nullptr; }));
        // The panel inside the sheet is awaited before the button is looked for. Without that, a
        // missing button could just mean that the sheet was still empty.
        ASSERT_TRUE(waitUntil(
            [&] { return StandInWindow::shownItem(sheet, QStringLiteral("attachmentsPanel")) != nullptr; }));
        EXPECT_EQ(StandInWindow::shownItem(sheet, QStringLiteral("addAttachmentButton")) != nullptr,
                  c.addable);
        window.press(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return window.overlays().count() == 0; }));
    }
}

TEST_F(TaskPageWindowTest, ASubtasksParentLinkOpensTheParent)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    window.seedTask(QStringLiteral("tickets"), QStringLiteral("Book the tickets"), QStringLiteral("trip"));
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskRow_trip")) != nullptr; }));
    // The subtask's page is opened through the router, with Today below it in the stack.
    window.context->router()->push(QStringLiteral("/tasks/tickets"));
    QQuickItem *link = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (link = shown(QStringLiteral("taskPageParentLink"))) != nullptr; }));
    EXPECT_EQ(link->property("label").toString(), QStringLiteral("Open parent task, Plan the trip"));
    saveThemeShots(window, QStringLiteral("task_page_subtask"), 1280);
    window.click(shown(QStringLiteral("taskPageParentLink")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/trip"); }));
    EXPECT_TRUE(waitUntil([&] { return shownText(QStringLiteral("taskTitleField")) == u"Plan the trip"; }));
    // The link pushed the parent on top of the subtask, so one step back must lead to the subtask
    // again, not to Today.
    window.context->router()->pop();
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/tickets"); }));

    // The completion box completes the task; a completed task's rows take no taps.
    QTest::qWait(300);
    window.click(shown(QStringLiteral("taskPageCompletion")));
    EXPECT_TRUE(waitUntil([&] { return !storedText(QStringLiteral("tickets"), "completed_at").isEmpty(); }));
    // The row stays visible after completion; only its "tappable" property turns false. The row is
    // looked up anew on each try and may be missing for a moment.
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem *row = shown(QStringLiteral("taskProperty_priority"));
        return row && !row->property("tappable").toBool();
    }));
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// "Make it a task" lifts the subtask to the parent's place and offers Undo; once the parent is
// deleted, the Undo is refused with its reason and the task stays top-level.
TEST_F(TaskPageWindowTest, MakeItATaskOffersAnUndoThatARemovedParentRefuses)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    window.seedTask(QStringLiteral("tickets"), QStringLiteral("Book the tickets"), QStringLiteral("trip"));
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskRow_trip")) != nullptr; }));
    window.context->router()->push(QStringLiteral("/tasks/tickets"));
    ASSERT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskPageParentLink")) != nullptr; }));
    QTest::qWait(300);
    window.click(shown(QStringLiteral("taskPageMore")));
    choose(QStringLiteral("promote"));
    // The task must exist before its parent is read. With a JSON object that can be written to,
    // the index operator adds a missing key as null, so a row without "parent_id" also counts as
    // top-level here.
    ASSERT_TRUE(waitUntil([&] { return stored(QStringLiteral("tickets")) && (*stored(QStringLiteral("tickets")))["parent_id"].is_null(); }));
    EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("taskPageParentLink")) == nullptr; }));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current() && toasts.current()->message == u"Subtask is now a task"; }));

    // The former parent goes (as from its own row), then Undo is asked for.
    detach(window.context->providers().notifier(taskMutationsProvider).deleteTask(QStringLiteral("trip")),
           QStringLiteral("test"));
    // The refusal depends on the parent being gone from the service, so Undo has to wait for the
    // delete to arrive there.
    ASSERT_TRUE(waitUntil([&] { return !stored(QStringLiteral("trip")).has_value(); }));
    // Deleting the parent through the mutations must not have replaced the toast, because the
    // shortcut below has to run the Undo of the promotion and not that of the delete.
    ASSERT_TRUE(toasts.current() && toasts.current()->message == u"Subtask is now a task");
    // True says only that there was an Undo to run. Its refusal comes afterwards, as a new toast
    // in place of the old one.
    EXPECT_TRUE(toasts.runUndoShortcut());
    EXPECT_TRUE(waitUntil([&] {
        return toasts.current() && toasts.current()->message == u"The parent task was deleted, so this stays a task.";
    })) << (toasts.current() ? toasts.current()->message.toStdString() : std::string("no toast"));
    EXPECT_TRUE((*stored(QStringLiteral("tickets")))["parent_id"].is_null()) << "nothing changed";
}

} // namespace
} // namespace quellory::testing

namespace quellory::testing {
namespace {

// Below the columns, the task's connections: a note that links to it shows there and opens.
TEST_F(TaskPageWindowTest, TheConnectionsPanelListsANoteThatLinksToTheTask)
{
    window.seedTask(QStringLiteral("trip"), QStringLiteral("Plan the trip"));
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "itinerary"}, {"title", "Itinerary"}, {"content", "Days"}});
    // The note is the source and the task the target, so from the task's side this is a backlink.
    // The created row is kept because the name of its line on the page contains the id the service
    // gave it.
    const auto link = window.service.entities().create(
        QStringLiteral("links"), window.adaId,
        {{"source_type", "note"}, {"source_id", "itinerary"}, {"target_type", "task"}, {"target_id", "trip"},
         {"link_type", "related"}, {"relation_type", "similar_to"}, {"source_kind", "system"},
         {"relationship_state", "established"}, {"explanation", "Both plan the same days"}, {"context_snippet", nullptr}});
    const QString row = QStringLiteral("linkRow:backlink:") + QString::fromStdString(link.at("id").get<std::string>());
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->router()->push(QStringLiteral("/tasks/trip"));
    ASSERT_TRUE(waitUntil([&] { return shown(row) != nullptr; }));
    EXPECT_TRUE(shown(QStringLiteral("taskConnectionsSlot")));
    // The label joins the note's title, the origin of the link, its explanation and its type, all
    // taken from the fields seeded above.
    EXPECT_EQ(shown(row)->property("label").toString(),
              QStringLiteral("Itinerary. Found by Quellory · Both plan the same days. Related"));
    // Scrolled to the end of the page, as the panel may start below the fold.
    QQuickItem *body = shown(QStringLiteral("taskPageBody"));
    // The end of the page is the content's height less the visible height. For content of 700 in a
    // body of 800 that would be -100, so it is held at 0 and a short page stays where it is.
    body->setProperty("contentY", std::max(0.0, body->property("contentHeight").toDouble() - body->height()));
    QTest::qWait(100);
    window.click(shown(row));
    // Linked by meaning, not by name: no mention to show.
    EXPECT_TRUE(waitUntil([&] { return window.context->router()->location() == QStringLiteral("/notes/itinerary"); }))
        << window.context->router()->location().toStdString();
}

} // namespace
} // namespace quellory::testing
