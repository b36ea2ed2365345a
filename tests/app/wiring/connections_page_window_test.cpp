// The Connections page over the stand-in service: the sidebar's Connections opens "Found", where
// what the service found lately stands under the item it concerns; a match is rejected and brought
// back with Undo, another confirmed. Beside them the items that need a home are moved into a
// project and the people with recent items open. A service without discoveries shows only the map.

#include "tests/app/wiring/focus_audit.h"
#include "tests/app/wiring/location_rows.h"
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/stored_links.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/qml_warnings.h"

#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/fault_injection.h"
#include "ui/toast/toast_controller.h"

#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

using namespace std::chrono_literals;

struct ConnectionsPageWindow : StandInWindow {
    ConnectionsPageWindow()
    {
        create("people", {{"id", "ada"}, {"name", "Ada"}});
        create("notes", {{"id", "n1"}, {"title", "Trip plan"}, {"content", "Ask Ada"}});
        create("notes", {{"id", "n2"}, {"title", "Packing list"}, {"content", "Bags"}});
        create("tasks", {{"id", "t1"}, {"title", "Book flights"}});
        create("tasks", {{"id", "t2"}, {"title", "Pack bags"}});
    }

    // Writes straight into the service's store under adaId, bypassing the app. The kind is the
    // plural collection name, such as "people" or "notes", while found() takes singular types such
    // as "person" and "note". The ids are given by hand because the tests build item names and
    // paths from them.
    void create(const char *kind, nlohmann::ordered_json fields)
    {
        service.entities().create(QString::fromLatin1(kind), adaId, fields);
    }

    // Stores an inferred link from the system and returns its id. The tests append that id to row
    // names such as "possibleRow:found:" and pass it to verdictOf(), so it ties the row on the
    // page to the record in the store.
    QString found(const char *sourceType, const char *sourceId, const char *targetType, const char *targetId)
    {
        return storeLink(*this, sourceType, sourceId, targetType, targetId, "system", "inferred",
                         "references");
    }

    // True means the location has changed to /graph, not that the page has its content, so callers
    // go on to wait for an item they need. A sidebar entry that isn't shown gives false at once
    // instead of a click on null.
    bool openFromSidebar()
    {
        QQuickItem *entry = shownItem(QStringLiteral("navRow_graph"));
        if (!entry)
            return false;
        click(entry);
        return waitUntil([&] { return location() == QStringLiteral("/graph"); });
    }

    // Gives an empty string when no toast is up, so a wait can compare the text directly without a
    // separate check for a toast.
    QString toast()
    {
        const auto &current = context->providers().notifier(toastControllerProvider).current();
        return current ? current->message : QString();
    }

    // Reads the verdict from the service's own store, so it proves that a click on the page
    // reached the service. A link that is gone, has no verdict or has a null one gives an empty
    // string.
    std::string verdictOf(const QString &linkId)
    {
        const auto row = service.entities().current(QStringLiteral("links"), adaId, linkId);
        // The default is a JSON null rather than a string: value() falls back to it just when the
        // key is missing, and a key stored as null would throw if it were asked for as a string.
        // Both cases end in the is_string() test below.
        const auto verdict =
            row ? row->value("feedback_verdict", nlohmann::ordered_json()) : nlohmann::ordered_json();
        return verdict.is_string() ? verdict.get<std::string>() : std::string();
    }

    // An item that isn't shown reads as empty text, so a comparison with the expected words fails
    // with a message instead of the test crashing.
    QString text(const char *name) const
    {
        QQuickItem *item = shownItem(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QString();
    }
};

TEST(ConnectionsPageWindowTest, FoundGroupsWhatTheServiceFoundAndAMatchIsRejectedUndoneAndAnotherConfirmed)
{
    ConnectionsPageWindow window;
    // The links are stored before boot, so they are there when the page first asks. The two that
    // name Ada share the target and differ in the source.
    const QString tripToAda = window.found("note", "n1", "person", "ada");
    const QString flightsToAda = window.found("task", "t1", "person", "ada");
    // A match with an item already done is found as well.
    window.create("tasks", {{"id", "t3"}, {"title", "Renew passport"}, {"completed_at", "2026-03-01T10:00:00Z"}});
    const QString packing = window.found("note", "n2", "task", "t3");
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openFromSidebar());

    // Both matches naming Ada stand under her; the third has a group of its own.
    QQuickItem *adaGroup = nullptr;
    // The lambda assigns the pointer as it tests it, so once the wait succeeds adaGroup is the
    // very item that was found.
    ASSERT_TRUE(waitUntil(
        [&] {
            return (adaGroup = window.shownItem(QStringLiteral("foundHead:found-group:person:ada"))) !=
                   nullptr;
        },
        20s));
    // The 2 stands for the trip and flights links. The heading's count below is 3, as it adds the
    // packing link, whose target is a task and which therefore falls outside this group.
    EXPECT_EQ(adaGroup->property("label").toString(), QStringLiteral("Ada. Person · 2 possible matches"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("possibleRow:found:") + tripToAda));
    EXPECT_TRUE(window.shownItem(QStringLiteral("possibleRow:found:") + flightsToAda));
    EXPECT_TRUE(window.shownItem(QStringLiteral("possibleRow:found:") + packing));
    EXPECT_EQ(window.text("foundHeadingTitle"), QStringLiteral("Last 7 days"));
    EXPECT_EQ(window.text("foundHeadingCount"), QStringLiteral("3"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("connectionsViewSwitch")));
    saveThemeShots(window, QStringLiteral("connections-found"), 1280);
    saveThemeShots(window, QStringLiteral("connections-found"), 480);
    // On a narrow window the switch has a row of its own under the header.
    QQuickItem *narrowSwitch = window.shownItem(QStringLiteral("connectionsViewSwitch"));
    ASSERT_TRUE(narrowSwitch);
    EXPECT_DOUBLE_EQ(narrowSwitch->width(), 480 - 40);
    // Back to the wide layout before the clicks, with a pause for the rows to settle in their new
    // places.
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // "Not related": the row goes, the toast offers Undo, and Undo brings the row back.
    const QString tripRow = QStringLiteral("possibleRow:found:") + tripToAda;
    window.click(window.shownItem(QStringLiteral("rejectMatch:found:") + tripToAda));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(tripRow) == nullptr; }));
    // Waited for with ASSERT because the next click is on this toast's Undo button, which has to
    // be there.
    ASSERT_TRUE(waitUntil([&] { return window.toast() == QStringLiteral("Not related: \"Trip plan\""); }));
    // The rejection must be in the store before Undo is pressed. Otherwise the later check that
    // the verdict is not "rejected" would hold from the start and prove nothing about Undo.
    ASSERT_TRUE(waitUntil([&] { return window.verdictOf(tripToAda) == "rejected"; }));
    EXPECT_EQ(window.text("foundHeadingCount"), QStringLiteral("2"));
    window.click(window.shownItem(QStringLiteral("toastButton_Undo")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(tripRow) != nullptr; }));
    // Undo just has to take the rejection away; a missing, null or different verdict passes alike.
    EXPECT_TRUE(waitUntil([&] { return window.verdictOf(tripToAda) != "rejected"; }));
    EXPECT_EQ(window.text("foundHeadingCount"), QStringLiteral("3"));

    // "Good connection": the match leaves Found and the service establishes it.
    QTest::qWait(300);
    // The flights link is used here since the trip link has already been rejected and restored, so
    // this match arrives with no verdict from the earlier steps.
    window.click(window.shownItem(QStringLiteral("confirmMatch:found:") + flightsToAda));
    ASSERT_TRUE(waitUntil([&] { return window.toast() == QStringLiteral("Confirmed \"Book flights\""); }));
    EXPECT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("possibleRow:found:") + flightsToAda) == nullptr; }));
    // The row leaving the page and the change in the service are separate events, so the store is
    // polled as well. A record without the field reads as empty text and the wait goes on.
    EXPECT_TRUE(waitUntil([&] {
        const auto row =
            window.service.entities().current(QStringLiteral("links"), window.adaId, flightsToAda);
        return row && row->value("relationship_state", std::string()) == "established";
    }));

    // Map starts on its start, from which the whole workspace's map opens.
    window.click(window.shownItem(QStringLiteral("connectionsView_map")));
    EXPECT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("mapStartPicker")) != nullptr; }, 20s));
    EXPECT_FALSE(window.shownItem(QStringLiteral("foundView")));
    window.click(window.shownItem(QStringLiteral("mapStartWholeWorkspace")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphCanvas")) != nullptr; }, 20s));
}

// The page has the keys as it opens (on its view switch); switching to Map by key or by click hands
// them to the map start; Escape from the item finder gives them back to "Find an item".
TEST(ConnectionsPageWindowTest, TheKeysFollowTheViewAndComeBackFromTheFinder)
{
    ConnectionsPageWindow window;
    window.found("note", "n1", "person", "ada");
    ASSERT_TRUE(window.boot() && window.signIn());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(window.openFromSidebar());
    QQuickWindow *shown = window.context->window();
    // Climbs from the focused item through its visual parents, so focus on a control deep inside
    // the named region counts as being in it. A region that isn't shown is null, which no item in
    // the loop equals, so the answer is false.
    const auto focusedIn = [&](const char *name) {
        QQuickItem *region = window.shownItem(QString::fromLatin1(name));
        for (QQuickItem *item = shown->activeFocusItem(); item; item = item->parentItem()) {
            if (item == region)
                return true;
        }
        return false;
    };
    // The Right key below acts on whatever has the focus, so the switch must hold it first. On
    // failure the message names the item that had the keys instead.
    ASSERT_TRUE(waitUntil([&] { return focusedIn("connectionsViewSwitch"); }, 20s))
        << (shown->activeFocusItem() ? shown->activeFocusItem()->objectName().toStdString() : "nothing");

    window.press(Qt::Key_Right);
    EXPECT_TRUE(waitUntil([&] { return focusedIn("mapStartPicker"); }));
    window.click(window.shownItem(QStringLiteral("connectionsView_found")));
    EXPECT_TRUE(waitUntil([&] { return focusedIn("connectionsViewSwitch"); }));
    window.click(window.shownItem(QStringLiteral("connectionsView_map")));
    EXPECT_TRUE(waitUntil([&] { return focusedIn("mapStartPicker"); }));

    QQuickItem *find = nullptr;
    // Being shown is not enough: a disabled item can't hold the active focus, so the wait also
    // asks for it to be enabled before focus is forced onto it.
    ASSERT_TRUE(waitUntil([&] {
        find = window.shownItem(QStringLiteral("mapStartFind"));
        return find && find->isEnabled();
    }, 20s));
    find->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Return);
    // Focus has to have left the map start and landed on some item. With no focused item, the
    // Escape below would have nothing to act on.
    ASSERT_TRUE(waitUntil([&] { return !focusedIn("mapStartPicker") && shown->activeFocusItem(); }));
    QTest::qWait(300);
    window.press(Qt::Key_Escape);
    // Compares with the exact item focused before the finder opened; focus elsewhere in the map
    // start would not do.
    EXPECT_TRUE(waitUntil([&] { return shown->activeFocusItem() == find; }))
        << (shown->activeFocusItem() ? shown->activeFocusItem()->objectName().toStdString() : "nothing");

    // On the map, Control F opens the finder and Escape gives the keys back to the map.
    window.click(window.shownItem(QStringLiteral("mapStartWholeWorkspace")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphCanvas")) != nullptr; }, 20s));
    QQuickItem *stage = window.shownItem(QStringLiteral("graphStage"));
    // On the map the keys belong to the stage's parent item, not to the stage, so the parent is
    // what the focus is compared with from here on.
    QQuickItem *mapScreen = stage->parentItem();
    ASSERT_TRUE(waitUntil([&] { return shown->activeFocusItem() == mapScreen; }));
    window.press(Qt::Key_F, Qt::ControlModifier);
    // Without this wait, the check after Escape could succeed at once on the focus the map had
    // before the finder opened.
    ASSERT_TRUE(waitUntil([&] { return shown->activeFocusItem() != mapScreen; }));
    QTest::qWait(300);
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return shown->activeFocusItem() == mapScreen; }))
        << (shown->activeFocusItem() ? shown->activeFocusItem()->objectName().toStdString() : "nothing");
}

TEST(ConnectionsPageWindowTest, TheSideColumnMovesAnUnfiledItemIntoAProjectAndOpensPeopleAndTheInbox)
{
    ConnectionsPageWindow window;
    window.create("areas", {{"id", "a-home"}, {"name", "Home"}, {"sort_order", 0}});
    window.create("projects",
                  {{"id", "p-garden"}, {"name", "Garden"}, {"area_id", "a-home"}, {"sort_order", 0}});
    // Seven items in no project or area, the newest last made; five are listed.
    for (const char *id : {"t3", "t4", "t5"})
        window.create("tasks", {{"id", id}, {"title", std::string("Errand ") + id}});
    window.found("note", "n1", "person", "ada");
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openFromSidebar());

    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("foundHome")) != nullptr; }, 20s));
    // The count covers all the unfiled items, not just the five rows listed, and agrees with the
    // total in the Inbox link.
    EXPECT_EQ(window.text("foundHomeCount"), QStringLiteral("7"));
    EXPECT_EQ(window.shownItem(QStringLiteral("foundHome"))->property("label").toString(),
              QStringLiteral("Needs a home, 7 items"));
    QQuickItem *inbox = window.shownItem(QStringLiteral("foundInboxLink"));
    ASSERT_TRUE(inbox);
    EXPECT_EQ(inbox->property("text").toString(), QStringLiteral("See all 7 in the Inbox"));
    QQuickItem *ada = window.shownItem(QStringLiteral("person:ada"));
    ASSERT_TRUE(ada);
    // The one item is note n1, which reaches Ada through the inferred link stored above; the link
    // need not be confirmed to count.
    EXPECT_EQ(ada->property("label").toString(), QStringLiteral("Ada. 1 item in the last 30 days"));
    EXPECT_EQ(window.shownItem(QStringLiteral("foundPeople"))->property("label").toString(),
              QStringLiteral("People, 1 person"));
    // An item under a person is named after both, with a slash between. This one is shown without
    // a click on Ada's row first.
    EXPECT_TRUE(window.shownItem(QStringLiteral("person:ada/note:n1")));
    // Wide: the side column stands right of the found connections, its rows each with "Move".
    QQuickItem *side = window.shownItem(QStringLiteral("foundSide"));
    ASSERT_TRUE(side);
    // The side column's left edge must lie beyond the full width of a group heading, which would
    // not hold if the column were stacked below.
    EXPECT_GT(side->x(), window.shownItem(QStringLiteral("foundHead:found-group:person:ada"))->width());
    QQuickItem *move = window.shownItem(QStringLiteral("move:homeless:task:t5"));
    ASSERT_TRUE(move);
    saveThemeShots(window, QStringLiteral("connections-found-side"), 1280);
    saveThemeShots(window, QStringLiteral("connections-found-side"), 480);
    // The shots leave the window 480 wide, and the tab order below is read in the wide layout.
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // Tab reads the found connections, then the side column top to bottom, every stop named.
    QQuickItem *view = window.shownItem(QStringLiteral("foundView"));
    // The walk starts from wherever the focus is, so it is put on the first group to make the
    // found connections come before the side column.
    window.shownItem(QStringLiteral("foundHead:found-group:person:ada"))
        ->forceActiveFocus(Qt::TabFocusReason);
    const TabWalk walk = walkTabs(window, view, 30);
    EXPECT_TRUE(walk.unnamed.isEmpty()) << walk.unnamed.join(u' ').toStdString();
    EXPECT_TRUE(readingOrderBreaks(walk, view).isEmpty())
        << readingOrderBreaks(walk, view).join(u' ').toStdString();
    const QStringList names = visitedNames(walk);
    EXPECT_LT(names.indexOf(QStringLiteral("foundHead:found-group:person:ada")),
              names.indexOf(QStringLiteral("homeless:task:t5")));
    EXPECT_LT(names.indexOf(QStringLiteral("foundInboxLink")), names.indexOf(QStringLiteral("person:ada")));
    EXPECT_TRUE(unnamedControls(view).isEmpty()) << unnamedControls(view).join(u' ').toStdString();

    // "Move" by keyboard: the picker opens, "Garden" is chosen, the task leaves the list at once and
    // lands in the project; the count drops and the next unfiled item takes the freed place.
    move->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    // The first row shows that the picker is open; letters typed earlier would go to the page
    // behind it.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("locationRow_0")) != nullptr; }));
    window.type(QStringLiteral("Garden"));
    QQuickItem *garden = nullptr;
    // There is a single project in the store, so the row's kind is enough to tell Garden from the
    // area Home.
    ASSERT_TRUE(waitUntil(
        [&] { return (garden = locationRowOfKind(window, QStringLiteral("project"))) != nullptr; }));
    window.click(garden);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("homeless:task:t5")) == nullptr; }));
    // Read without a wait: the count and the Inbox link must already say 7 - 1 = 6 when the row is
    // gone, before the service has necessarily stored the move.
    EXPECT_EQ(window.text("foundHomeCount"), QStringLiteral("6"));
    EXPECT_EQ(inbox->property("text").toString(), QStringLiteral("See all 6 in the Inbox"));
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto row = window.service.entities().current(QStringLiteral("tasks"), window.adaId,
                                                               QStringLiteral("t5"));
            // The default is a JSON null, so a task whose project is missing or null compares
            // unequal to "p-garden" and the wait goes on, where asking for a string could throw.
            return row && row->value("project_id", nlohmann::ordered_json()) == "p-garden";
        },
        5s));

    // The person opens their page; back on Found, the Inbox link goes to the Inbox.
    window.click(window.shownItem(QStringLiteral("person:ada")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/people/ada"); }));
    ASSERT_TRUE(window.openFromSidebar());
    // The page was left for the person's page, so the link is waited for and looked up anew
    // instead of reusing the earlier pointer.
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("foundInboxLink")) != nullptr; }, 20s));
    window.click(window.shownItem(QStringLiteral("foundInboxLink")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/inbox"); }));
}

// However many people there are, Found makes only the people rows in view and a little around
// them; Tab still goes through every one in turn, the page scrolling to the row that takes the keys.
TEST(ConnectionsPageWindowTest, PeopleRowsAreMadeAsTheyComeIntoViewAndTabReachesEveryOne)
{
    // Declared before the window so that it exists while the page's QML loads and is destroyed
    // after it. The message list belongs to the class, not to this object, so what earlier tests
    // left in it is cleared first.
    const QmlWarnings warnings(QStringLiteral("MapStartPeopleSection.qml"));
    QmlWarnings::messages().clear();
    ConnectionsPageWindow window;
    constexpr int kPeople = 30;
    const auto personName = [](int i) { return QStringLiteral("person:crowd-%1").arg(i); };
    // All 30 people are linked to the same note, so each has one recent item and a row on the
    // page. Ids run from "crowd-0" to "crowd-29".
    for (int i = 0; i < kPeople; ++i) {
        const std::string id = "crowd-" + std::to_string(i);
        window.create("people", {{"id", id}, {"name", "Person " + std::to_string(i)}});
        window.found("note", "n1", "person", id.c_str());
    }
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openFromSidebar());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("foundPeople")) != nullptr; }, 20s));
    QTest::qWait(300);

    QQuickItem *first = nullptr;
    int made = 0;
    // A row that hasn't been made comes back as null and is skipped, so made counts the existing
    // rows. The topmost is picked by its place in the scene, since the order on the page need not
    // follow the ids.
    for (int i = 0; i < kPeople; ++i) {
        QQuickItem *row = window.shownItem(personName(i));
        if (!row)
            continue;
        ++made;
        if (!first || row->mapToScene({0, 0}).y() < first->mapToScene({0, 0}).y())
            first = row;
    }
    ASSERT_TRUE(first);
    EXPECT_LT(made, kPeople) << "rows far below the view are made too";

    QQuickItem *scroller = window.shownItem(QStringLiteral("foundScroller"));
    ASSERT_TRUE(scroller);
    // Taken once, in scene coordinates: scrolling moves the content and not the scroller's own
    // frame, so the rectangle stays valid through the whole walk.
    const QRectF view = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
    first->forceActiveFocus(Qt::TabFocusReason);
    // The first row is entered by hand because Tab moves away from it. As a set, it counts a row
    // once even if the focus comes back to it.
    QSet<QString> reached{first->objectName()};
    // The limit of 3 * 30 = 90 presses ends the walk if some row is never reached. It leaves room
    // for stops that are not people: with one item row under each person, the last person comes
    // after 2 * 29 = 58 presses.
    for (int step = 0; step < 3 * kPeople && reached.size() < kPeople; ++step) {
        window.press(Qt::Key_Tab);
        // Gives the page time to scroll and make the next rows before the focused item's position
        // is read.
        QTest::qWait(30);
        QQuickItem *now = window.context->window()->activeFocusItem();
        ASSERT_TRUE(now);
        const QString name = now->objectName();
        if (!name.startsWith(QStringLiteral("person:crowd-")))
            continue;
        // The whole row must lie within the frame, not just a part of it. Item rows under a person
        // share the prefix and are held to this too.
        EXPECT_TRUE(view.contains(now->mapRectToScene(QRectF(0, 0, now->width(), now->height()))))
            << name.toStdString() << " took the keys out of view";
        // A name with a slash, such as "person:crowd-7/note:n1", is an item under a person and
        // doesn't count as a person reached.
        if (!name.contains(u'/'))
            reached.insert(name);
    }
    EXPECT_EQ(reached.size(), kPeople);
    EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
}

TEST(ConnectionsPageWindowTest, AMoveTheServiceRefusesPutsTheItemBackAndSaysWhy)
{
    ConnectionsPageWindow window;
    window.create("areas", {{"id", "a-home"}, {"name", "Home"}, {"sort_order", 0}});
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openFromSidebar());
    QQuickItem *move = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (move = window.shownItem(QStringLiteral("move:homeless:note:n2"))); }, 20s));
    // The fixture's two notes and two tasks; the area is a place to move to and is not counted.
    EXPECT_EQ(window.text("foundHomeCount"), QStringLiteral("4"));

    FaultRule refused;
    refused.kind = FaultKind::BadRequest;
    refused.method = QStringLiteral("PUT");
    refused.path = QStringLiteral("/notes/n2");
    refused.count = 0;
    // Armed once the page has loaded and before the move. The rule names the PUT on this one note,
    // so reading and moving other records are unaffected.
    window.service.faults().arm(refused);
    window.click(move);
    QQuickItem *home = nullptr;
    // Here the destination is an area, and the one stored is Home, so nothing has to be typed to
    // find its row.
    ASSERT_TRUE(
        waitUntil([&] { return (home = locationRowOfKind(window, QStringLiteral("area"))) != nullptr; }));
    window.click(home);
    // The toast is awaited first as the sign that the refusal has come back. Looking for the row
    // straight after the click could find it before it had even left the list.
    ASSERT_TRUE(waitUntil([&] { return !window.toast().isEmpty(); }, 5s));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("homeless:note:n2")) != nullptr; }));
    EXPECT_EQ(window.text("foundHomeCount"), QStringLiteral("4"));
}

// Found is what the page opens on: the map's items are asked for only once the map or its start
// shows.
TEST(ConnectionsPageWindowTest, TheMapsItemsAreReadOnlyOnceTheMapShows)
{
    ConnectionsPageWindow window;
    window.found("note", "n1", "person", "ada");
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openFromSidebar());
    // Found must have its content before the requests are counted; the pause after it gives a
    // request sent late the time to show up. A count of zero on a page still loading would mean
    // little.
    ASSERT_TRUE(waitUntil(
        [&] { return window.shownItem(QStringLiteral("foundHead:found-group:person:ada")) != nullptr; },
        20s));
    QTest::qWait(300);
    EXPECT_EQ(window.requestsTo(QStringLiteral("GET"), QStringLiteral("/graph/edges")), 0);

    window.click(window.shownItem(QStringLiteral("connectionsView_map")));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("mapStartPicker")) != nullptr; }, 20s));
    window.click(window.shownItem(QStringLiteral("mapStartWholeWorkspace")));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("graphCanvas")) != nullptr; }, 20s));
}

TEST(ConnectionsPageWindowTest, AServiceWithoutDiscoveriesShowsTheMapWithoutTheSwitch)
{
    ConnectionsPageWindow window;
    FaultRule missing;
    missing.kind = FaultKind::MissingRoute;
    missing.method = QStringLiteral("GET");
    missing.path = QStringLiteral("/graph/discoveries");
    missing.count = 0;
    // Armed before boot, so the first time the app asks for discoveries the route is already
    // missing.
    window.service.faults().arm(missing);
    ASSERT_TRUE(window.boot() && window.signIn());
    ASSERT_TRUE(window.openFromSidebar());
    // The map start appears without a click on any switch. Waiting for it also gives the two
    // checks below their worth, as both would hold on a page that had not loaded yet.
    EXPECT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("mapStartPicker")) != nullptr; }, 20s));
    EXPECT_FALSE(window.shownItem(QStringLiteral("connectionsViewSwitch")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("foundView")));
}

} // namespace
} // namespace quellory::testing
