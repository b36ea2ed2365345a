// The trash and the help pages in the main window over the stand-in service, driven as a user does:
// restoring a trashed task, deleting a note for good after confirming, emptying the trash, reading a
// guide from the help center and copying a command.

#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/page_wheel.h"
#include "tests/app/wiring/window_shots.h"

#include "features/preferences/public/bottom_bar_config.h"
#include "features/preferences/public/quick_add_attributes.h"
#include "features/settings/archived/archived_page_model.h"
#include "features/settings/help/help_pages.h"
#include "platform/router/router.h"
#include "ui/toast/toast_controller.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Puts one row in the trash by creating it live and then removing it, so the trashed row comes
// from the service's own delete. Tasks and notes share this one set of fields. The tests call it
// before boot(), so the rows are already in the trash when the app first loads.
void trashRow(StandInWindow &window, const char *collection, const char *id, const char *title)
{
    window.service.entities().create(QString::fromLatin1(collection), window.adaId,
                                     {{"id", id},
                                      {"title", title},
                                      {"priority", "none"},
                                      {"sort_order", 0},
                                      {"reminder_offsets", nlohmann::ordered_json::array()},
                                      {"is_recurring", false}});
    window.service.entities().remove(QString::fromLatin1(collection), window.adaId, QString::fromLatin1(id));
}

// Answers null until the trash page is on screen, and also when its screenModel is unset or of
// another type, since qobject_cast gives null for both. That lets a wait call it repeatedly while
// the page is still loading.
ArchivedPageModel *shownTrash(StandInWindow &window)
{
    QQuickItem *page = window.shownItem(QStringLiteral("trashPage"));
    return page ? qobject_cast<ArchivedPageModel *>(page->property("screenModel").value<QObject *>()) : nullptr;
}

// Every row names its buttons alike, so the search starts from the row item and not from the
// window. Null means the row or its button is not shown.
QQuickItem *rowButton(StandInWindow &window, int row, const char *button)
{
    QQuickItem *rowItem = window.shownItem(QStringLiteral("archivedRow%1").arg(row));
    return rowItem ? StandInWindow::shownItem(rowItem, QString::fromLatin1(button)) : nullptr;
}

// An empty string stands for a missing row, a missing title item or a title without text, so
// compare the result with a non-empty title.
QString rowTitle(StandInWindow &window, int row)
{
    QQuickItem *rowItem = window.shownItem(QStringLiteral("archivedRow%1").arg(row));
    QQuickItem *title = rowItem ? StandInWindow::shownItem(rowItem, QStringLiteral("archiveRowTitle")) : nullptr;
    return title ? title->property("text").toString() : QString();
}

// Scrolls the page's list so that `name` is in view, as a user's wheel would, and answers it.
QQuickItem *scrolledTo(StandInWindow &window, const QString &name,
                       const QString &listName = QStringLiteral("customizeList"))
{
    QQuickItem *list = window.shownItem(listName);
    QQuickItem *item = window.shownItem(name);
    if (!list || !item)
        return nullptr;
    // Measured against the list's contentItem, so the value does not depend on how far the list is
    // scrolled now.
    const double top = item->mapToItem(list->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
    // Leaves the item 200 below the list's top edge, clear of it: an item at 900 gives contentY
    // 700, while one at 150 would give -50 and is held at 0.
    list->setProperty("contentY", std::max(0.0, top - 200));
    // Gives the list time to move before the caller clicks at the item's new place.
    QTest::qWait(100);
    return item;
}

// The steps build on each other and cannot be reordered freely: three rows are trashed, restoring
// leaves two, deleting one for good leaves one, and emptying leaves none. The row numbers used on
// the way follow from that.
TEST(SettingsPagesWindowTest, TheTrashRestoresDeletesAndEmptiesAsAUserAsks)
{
    StandInWindow window;
    trashRow(window, "tasks", "t-call", "Call the landlord");
    trashRow(window, "notes", "n-plan", "Kitchen plan");
    // Trashed last, so it is expected in row 0; the task, trashed first, ends up in row 2.
    trashRow(window, "notes", "n-old", "Old list");
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    // From the settings home's "Trash" row.
    window.context->router()->go(QStringLiteral("/settings"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("trashRow")) != nullptr; }));
    QTest::qWait(300); // laid out
    window.click(scrolledTo(window, QStringLiteral("trashRow"), QStringLiteral("settingsHomeList")));
    ASSERT_TRUE(waitUntil([&] {
        ArchivedPageModel *page = shownTrash(window);
        // Waits for the third row as well as for the loaded state, because the model can be loaded
        // before the rows are drawn, and the checks below read and click drawn rows.
        return page && page->state() == u"loaded" && window.shownItem(QStringLiteral("archivedRow2"));
    }));
    ArchivedPageModel *page = shownTrash(window);
    EXPECT_EQ(page->page()->subtitle(), QStringLiteral("3 items"));
    EXPECT_EQ(rowTitle(window, 0), QStringLiteral("Old list"));
    saveThemeShots(window, QStringLiteral("trash"), 1280);

    // Restore the task: it comes back on the service and in Today, and the toast names it.
    const int taskRow = rowTitle(window, 2) == u"Call the landlord" ? 2 : -1;
    ASSERT_EQ(taskRow, 2);
    window.click(rowButton(window, taskRow, "archiveRowRestore"));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Restored Call the landlord"));
    // The toast can show before the list has dropped the row, so the count has its own wait; the
    // row indexes used next rely on it.
    ASSERT_TRUE(waitUntil([&] { return page->page()->itemCount() == 2; }));
    EXPECT_TRUE(window.service.entities().current(QStringLiteral("tasks"), window.adaId, QStringLiteral("t-call")));

    // Delete a note now: the question names the time left; confirming removes it for good.
    window.click(rowButton(window, 0, "archiveRowDelete"));
    QQuickItem *confirm = nullptr;
    // The condition also assigns: each poll stores the lookup's result, so when the wait succeeds
    // `confirm` points at the button that is now shown.
    ASSERT_TRUE(waitUntil([&] { return (confirm = window.shownItem(QStringLiteral("dialogButton_confirm"))) != nullptr; }));
    window.click(confirm);
    ASSERT_TRUE(waitUntil([&] { return page->page()->itemCount() == 1; }));
    // Asked of the service and not of the page: of the three trashed rows one was restored and one
    // deleted, so exactly one may be left.
    EXPECT_EQ(window.service.entities().trashed(window.adaId).size(), 1u);

    // Empty what is left.
    window.click(window.shownItem(QStringLiteral("archivedHeaderAction")));
    ASSERT_TRUE(waitUntil([&] { return (confirm = window.shownItem(QStringLiteral("dialogButton_confirm"))) != nullptr; }));
    window.click(confirm);
    ASSERT_TRUE(waitUntil([&] { return page->page()->content() == ArchiveListPageModel::Content::Empty; }));
    // With nothing left to empty, the header action has to go away, and the empty text takes the
    // list's place.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("archivedHeaderAction")) == nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("archiveEmptyText")));
    EXPECT_TRUE(window.service.entities().trashed(window.adaId).empty());

    window.click(window.shownItem(QStringLiteral("archiveBack")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings"); }));
}

// The trash stands in the page scaffold: its column is at most 720 wide, and the wheel over the empty
// margin beside it scrolls the list.
TEST(SettingsPagesWindowTest, TheWheelOverTheTrashsMarginScrollsItsList)
{
    StandInWindow window;
    // Thirty rows make the content taller than the list, without which the wheel would have
    // nothing to scroll.
    for (int i = 0; i < 30; ++i) {
        // Both strings are named locals so that their c_str() pointers stay valid during the call;
        // the JSON values and QStrings built from them hold their own copies.
        const std::string id = "n" + std::to_string(i);
        const std::string title = "Trashed note " + std::to_string(i);
        trashRow(window, "notes", id.c_str(), title.c_str());
    }
    ASSERT_TRUE(window.boot());
    // A 1280 wide window leaves at least 560 outside a column of at most 720, so there is a margin
    // for the wheel to turn over.
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/settings/trash"));
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = window.shownItem(QStringLiteral("archiveList"));
        // Waits until the content is over 200 taller than the list, which proves there is room to
        // scroll down; the longer limit of 10 s allows for building this many rows.
        return list && window.shownItem(QStringLiteral("archivedRow0")) &&
               list->property("contentHeight").toReal() > list->height() + 200;
    }, 10s));
    // The width and the wheel's position are only meaningful once the layout has stopped moving.
    window.waitUntilStill();
    EXPECT_LE(list->width(), 720);
    EXPECT_TRUE(wheelBesideScrollsDown(window, list));
}

// Garden is created after Kitchen and also archived later, and it alone has a sub-project. The
// delete question is tried on Garden and cancelled, so that Kitchen keeps row 1 for the unarchive
// step.
TEST(SettingsPagesWindowTest, ArchivedProjectsUnarchiveAndDeleteWithTheirSubprojectsCounted)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("areas"), window.adaId, {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "kitchen"}, {"name", "Kitchen"}, {"color", "#587C5F"}, {"area_id", "home"},
                     {"archived_at", "2026-11-02T10:00:00.000Z"}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "garden"}, {"name", "Garden"}, {"color", "not a colour"}, {"area_id", "home"},
                     {"archived_at", "2026-11-20T10:00:00.000Z"}});
    // Has no archived_at, so it is not listed itself: the page shows 2 items, and this project
    // appears only in the count of Garden's delete question.
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "beds"}, {"name", "Raised beds"}, {"area_id", "home"}, {"parent_project_id", "garden"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/settings/archived-projects"));
    ArchivedPageModel *page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *shown = window.shownItem(QStringLiteral("archivedProjectsPage"));
        page = shown ? qobject_cast<ArchivedPageModel *>(shown->property("screenModel").value<QObject *>()) : nullptr;
        return page && page->page()->itemCount() == 2 && window.shownItem(QStringLiteral("archivedRow1"));
    }));
    // Newest archive first; a colour that does not read takes the palette's first.
    EXPECT_EQ(rowTitle(window, 0), QStringLiteral("Garden"));
    // Row 1 is Kitchen: its stored "#587C5F" comes back in lower case, so the comparison has to
    // use lower case too.
    EXPECT_EQ(page->rowAt(1).value(QStringLiteral("dotColor")).toString(), QStringLiteral("#587c5f"));
    EXPECT_EQ(page->page()->subtitle(), QStringLiteral("2 items"));

    // Deleting asks with the sub-project that goes with it; cancelling keeps everything.
    window.click(rowButton(window, 0, "archiveRowDelete"));
    QQuickItem *message = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (message = window.shownItem(QStringLiteral("dialogMessage"))) != nullptr; }));
    // Only the opening sentence is compared, so the rest of the message may change freely. One
    // child, Raised beds, gives the singular "1 sub-project". On failure the whole text is
    // printed.
    EXPECT_TRUE(message->property("text").toString().startsWith(QStringLiteral("Its 1 sub-project is deleted with it.")))
        << message->property("text").toString().toStdString();
    window.click(window.shownItem(QStringLiteral("dialogButton_cancel")));
    // Waits for the dialog to be gone, so that the next click reaches the list beneath it.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("alertDialogBox")) == nullptr; }));
    EXPECT_TRUE(entities.current(QStringLiteral("projects"), window.adaId, QStringLiteral("garden")));

    // Unarchive the other: "Restored Kitchen", and it leaves the list.
    window.click(rowButton(window, 1, "archiveRowRestore"));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Restored Kitchen"));
    ASSERT_TRUE(waitUntil([&] { return page->page()->itemCount() == 1; }));
    // at() throws when the key is missing, so this holds only if unarchiving wrote an explicit
    // null; dropping the field would fail the test.
    EXPECT_TRUE(entities.current(QStringLiteral("projects"), window.adaId, QStringLiteral("kitchen"))->at("archived_at").is_null());
}

// Empty while the customize page is not shown, so a wait can compare it with the expected count
// from the moment the page is requested.
QString trailingText(StandInWindow &window)
{
    QQuickItem *trailing = window.shownItem(QStringLiteral("customizeGroupTrailing"));
    return trailing ? trailing->property("text").toString() : QString();
}

// Returns void because the ASSERT macros need it. A failed assertion leaves only this helper, not
// the calling test, so callers follow it with a wait for the effect of the confirmation.
void confirmDialog(StandInWindow &window)
{
    QQuickItem *confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirm = window.shownItem(QStringLiteral("dialogButton_confirm"))) != nullptr; }));
    window.click(confirm);
}

// The first note is restored and the second deleted, both from row 0: once the newest note has
// left, the older one moves up into its place.
TEST(SettingsPagesWindowTest, ArchivedNotesShowTheirVisibleTitlesAndUnarchiveOrDeleteAfterAsking)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("notes"), window.adaId,
                    {{"id", "older"}, {"title", "Seed list"}, {"is_archived", true},
                     {"archived_at", "2026-10-02T10:00:00.000Z"}});
    entities.create(QStringLiteral("notes"), window.adaId,
                    {{"id", "newer"}, {"title", "Call [@Ann Lee](person:p1)"}, {"is_archived", true},
                     {"archived_at", "2026-11-20T10:00:00.000Z"}});
    // A live note beside the two archived ones: the count of 2 below shows that it is kept out of
    // the list.
    entities.create(QStringLiteral("notes"), window.adaId, {{"id", "kept"}, {"title", "Not archived"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    // Reached from the home's "Archived" section.
    window.context->router()->go(QStringLiteral("/settings"));
    QQuickItem *link = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (link = window.shownItem(QStringLiteral("archivedNotesRow"))) != nullptr; }));
    QQuickItem *list = window.shownItem(QStringLiteral("settingsHomeList"));
    ASSERT_TRUE(list);
    // Scrolled into view as a wheel would, once the categories above it have their heights.
    ASSERT_TRUE(waitUntil([&] {
        // Unlike scrolledTo, this maps to the list itself, so `top` is the row's place within the
        // visible part and changes with every scroll.
        const double top = link->mapToItem(list, QPointF(0, 0)).y();
        // True only when the whole row is inside the list, so that the click cannot land outside
        // it.
        if (top >= 0 && top + link->height() <= list->height())
            return true;
        // Adds the visible offset to the present scroll. In a list 700 high, a row 50 high at 900
        // with contentY 0 moves contentY to 700; the next poll finds it at 200, ending at 250, and
        // stops. If the content above grows meanwhile, a later poll corrects the position.
        list->setProperty("contentY", std::max(0.0, list->property("contentY").toDouble() + top - 200));
        return false;
    }));
    window.click(link);
    ArchivedPageModel *page = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem *shown = window.shownItem(QStringLiteral("archivedNotesPage"));
        page = shown ? qobject_cast<ArchivedPageModel *>(shown->property("screenModel").value<QObject *>()) : nullptr;
        return page && page->state() == u"loaded" && page->page()->itemCount() == 2 &&
               window.shownItem(QStringLiteral("archivedRow1"));
    })) << window.location().toStdString();
    EXPECT_EQ(window.location(), QStringLiteral("/settings/archived-notes"));
    EXPECT_EQ(page->page()->subtitle(), QStringLiteral("2 items"));
    EXPECT_EQ(rowTitle(window, 0), QStringLiteral("Call @Ann Lee")) << "newest archive first, without the markup";
    EXPECT_EQ(rowTitle(window, 1), QStringLiteral("Seed list"));
    EXPECT_FALSE(page->rowAt(0).value(QStringLiteral("icon")).toString().isEmpty()) << "a note tile leads the row";
    {
        // Measured as drawn: the row lays out its tile and title when the window next draws.
        window.waitUntilStill();
        window.drawPendingFrame();
        QQuickItem *row = window.shownItem(QStringLiteral("archivedRow0"));
        QQuickItem *tile = StandInWindow::shownItem(row, QStringLiteral("archivedRowTile"));
        QQuickItem *title = StandInWindow::shownItem(row, QStringLiteral("archiveRowTitle"));
        // Both pointers are used on the next line, so a missing item must end the test here.
        ASSERT_TRUE(tile && title);
        // Compares the tile's right edge with the title's left edge in scene coordinates, which
        // holds whatever parents the two items have. Edges that just touch pass.
        EXPECT_LE(tile->mapToScene(QPointF(tile->width(), 0)).x(), title->mapToScene(QPointF(0, 0)).x())
            << "the tile stands before the title, not over it";
    }
    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    // Creates the missing parent directories too, and is harmless when the directory is already
    // there.
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("archived_notes"));

    window.click(rowButton(window, 0, "archiveRowRestore"));
    auto &toasts = window.context->providers().notifier(toastControllerProvider);
    ASSERT_TRUE(waitUntil([&] { return toasts.current().has_value(); }));
    EXPECT_EQ(toasts.current()->message, QStringLiteral("Restored Call @Ann Lee"));
    ASSERT_TRUE(waitUntil([&] { return page->page()->itemCount() == 1; }));
    // The fallback is true, so a missing is_archived counts as still archived; the service must
    // have stored false for this to pass.
    EXPECT_FALSE(entities.current(QStringLiteral("notes"), window.adaId, QStringLiteral("newer"))->value("is_archived", true));

    // Deleting asks first; cancelling keeps the note, confirming sends it to the trash.
    window.click(rowButton(window, 0, "archiveRowDelete"));
    QQuickItem *message = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (message = window.shownItem(QStringLiteral("dialogMessage"))) != nullptr; }));
    EXPECT_EQ(message->property("text").toString(),
              QStringLiteral("The note moves to the trash. You can restore it from there for 30 days."));
    window.click(window.shownItem(QStringLiteral("dialogButton_cancel")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("alertDialogBox")) == nullptr; }));
    EXPECT_TRUE(entities.current(QStringLiteral("notes"), window.adaId, QStringLiteral("older")));
    window.click(rowButton(window, 0, "archiveRowDelete"));
    confirmDialog(window);
    ASSERT_TRUE(waitUntil([&] { return page->page()->itemCount() == 0; }));
    // The note now lies in the trash, and current() answers only for live entities, so it finds
    // nothing here.
    EXPECT_FALSE(entities.current(QStringLiteral("notes"), window.adaId, QStringLiteral("older")));
    EXPECT_EQ(page->page()->subtitle(), QStringLiteral("0 items"));
}

// Presses on `item`, moves down by `distance` in steps and lets go.
void dragDown(StandInWindow &window, QQuickItem *item, int distance)
{
    QPoint at = window.centreOf(item);
    QTest::mousePress(window.context->window(), Qt::LeftButton, {}, at);
    for (int moved = 0; moved < distance; moved += 10) {
        at.ry() += 10;
        // Waits 5 ms with each move, so that a long drag spreads over many events in time.
        QTest::mouseMove(window.context->window(), at, 5);
    }
    // Lets go at the last position moved to, since `at` is carried along by the loop; releasing
    // anywhere else would drop the item elsewhere.
    QTest::mouseRelease(window.context->window(), Qt::LeftButton, {}, at);
}

TEST(SettingsPagesWindowTest, TheBottomBarPagePinsRemovesReordersAndResets)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/settings/bottom-bar"));
    ASSERT_TRUE(waitUntil([&] { return trailingText(window) == u"4 / 5 pinned"; }));
    saveThemeShots(window, QStringLiteral("bottom-bar"), 1280);
    // Reads the provider anew on each call, so the waits below see every change and not a copy
    // taken at the start.
    const auto order = [&] { return window.context->providers().read(bottomBarConfigProvider); };
    using enum NavDestinationId;

    QTest::qWait(300); // laid out
    window.click(scrolledTo(window, QStringLiteral("availableTab_goals")));
    ASSERT_TRUE(waitUntil([&] { return trailingText(window) == u"5 / 5 pinned"; }));
    // A newly pinned tab goes to the end, after the four pinned by default.
    EXPECT_EQ(order(), (BottomBarOrder{today, inbox, notes, settings, goals}));
    // Full: another available row does nothing.
    window.click(scrolledTo(window, QStringLiteral("availableTab_habits")));
    // Nothing is supposed to happen, so there is no condition to wait for; the fixed pause gives a
    // wrong fifth-plus-one pin time to show up.
    QTest::qWait(200);
    EXPECT_EQ(order().size(), 5u);

    QQuickItem *goalsRow = scrolledTo(window, QStringLiteral("pinnedTab_goals"));
    ASSERT_TRUE(goalsRow);
    // Each pinned row has its own removeTab, so the search stays within the Goals row.
    window.click(StandInWindow::shownItem(goalsRow, QStringLiteral("removeTab")));
    ASSERT_TRUE(waitUntil([&] { return trailingText(window) == u"4 / 5 pinned"; }));

    // Drag Today from the top to the end.
    QQuickItem *todayRow = scrolledTo(window, QStringLiteral("pinnedTab_today"));
    ASSERT_TRUE(todayRow);
    // Four tabs are pinned at this point, so Today has three others to pass. The drag starts on
    // the handle, not on the row's middle.
    dragDown(window, StandInWindow::shownItem(todayRow, QStringLiteral("dragHandle")), 3 * 76 + 20);
    ASSERT_TRUE(waitUntil([&] { return order() == BottomBarOrder{inbox, notes, settings, today}; }));

    window.click(scrolledTo(window, QStringLiteral("resetToDefaults")));
    confirmDialog(window);
    // The drag left four tabs pinned, the same number as the defaults, so the "4 / 5" text could
    // not show the reset; only the order can.
    ASSERT_TRUE(waitUntil([&] { return order() == defaultBottomBarOrder(); }));

    window.click(scrolledTo(window, QStringLiteral("customizeBack")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings"); }));
}

TEST(SettingsPagesWindowTest, TheQuickAddPageHidesAndShowsComposerButtons)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/settings/quick-add"));
    QQuickItem *tags = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tags = window.shownItem(QStringLiteral("quickAddRow_tags"))) != nullptr; }));
    const auto hidden = [&] { return window.context->providers().read(hiddenQuickAddAttributesProvider); };
    QTest::qWait(300); // laid out
    // The same row hides on one click and shows on the next. The wait between the clicks makes
    // sure the first has taken effect before the second reverses it.
    window.click(tags);
    ASSERT_TRUE(waitUntil([&] { return hidden() == HiddenQuickAddAttributes{QuickAddAttribute::tags}; }));
    window.click(window.shownItem(QStringLiteral("quickAddRow_tags")));
    ASSERT_TRUE(waitUntil([&] { return hidden().empty(); }));

    // Hides one attribute again, so that the reset has something to undo and the empty set at the
    // end proves it worked.
    window.click(window.shownItem(QStringLiteral("quickAddRow_goal")));
    ASSERT_TRUE(waitUntil([&] { return hidden().size() == 1; }));
    QQuickItem *reset = scrolledTo(window, QStringLiteral("resetToDefaults"));
    ASSERT_TRUE(reset);
    window.click(reset);
    confirmDialog(window);
    EXPECT_TRUE(waitUntil([&] { return hidden().empty(); }));
}

TEST(SettingsPagesWindowTest, TheHelpCenterOpensAGuideWithItsContentsAndCopyableCommands)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->push(QStringLiteral("/settings/help"));
    QQuickItem *card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = window.shownItem(QStringLiteral("helpGuideCard_productivity-system"))) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("helpGuidesLabel")));
    window.click(card);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings/help/productivity-system"); }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("helpContents")) != nullptr; }));
    QQuickItem *title = window.shownItem(QStringLiteral("helpTitle"));
    ASSERT_TRUE(title);
    // The guide's title differs from the name in its address, so this checks that the page shows
    // the guide's own text.
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Getting Started"));
    saveThemeShots(window, QStringLiteral("help-guide"), 1280);

    // A jump to the last section scrolls far enough for back to top, which brings the page back.
    window.click(window.shownItem(QStringLiteral("helpContentsEntry5")));
    QQuickItem *backToTop = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (backToTop = window.shownItem(QStringLiteral("helpBackToTop"))) != nullptr; }));
    window.click(backToTop);
    // The button is shown only while the page is scrolled down, so its disappearance is the sign
    // that the page is back at the top.
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("helpBackToTop")) == nullptr; }));

    // The MCP guide's server address copies with its button.
    window.context->router()->push(QStringLiteral("/settings/help/mcp-server"));
    QQuickItem *copy = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (copy = window.shownItem(QStringLiteral("helpCodeCopy"))) != nullptr; }));
    QQuickItem *address = window.shownItem(QStringLiteral("helpCodeText"));
    ASSERT_TRUE(address);
    // Checks only how the address ends, leaving the host in front of it free.
    EXPECT_TRUE(address->property("text").toString().endsWith(QStringLiteral("/mcp")));
    window.click(copy);
    // The button's tooltip is the evidence of the copy here; the clipboard itself is not read.
    EXPECT_TRUE(waitUntil([&] { return copy->property("tooltip").toString() == u"Copied"; }));

    window.click(window.shownItem(QStringLiteral("helpBack")));
    // Back leads to the help center, although another guide was opened before this one.
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/settings/help"); }));

    // A name that matches no guide keeps the help page open with a not-found text and the general
    // title "Guide", instead of leading elsewhere.
    window.context->router()->go(QStringLiteral("/settings/help/Tasks"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("helpGuideNotFound")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("helpTitle"))->property("text").toString(), QStringLiteral("Guide"));
}

} // namespace
} // namespace quellory::testing
