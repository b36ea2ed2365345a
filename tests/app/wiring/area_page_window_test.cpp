// The area page in a real main window over the stand-in service, as a user meets it: opened from
// the sidebar's area row, switched between its tasks and notes, searched with Ctrl+F, two tasks
// selected, the area edited in the editor and deleted with its projects moved to another area. The
// area's connections follow its last row, folded until opened; two of its notes are chosen and
// moved into a project together.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/stored_links.h"
#include "tests/app/wiring/window_shots.h"
#include "tests/support/qml_warnings.h"

#include "features/organisation/pages/area_screen_model.h"
#include "features/tasks/public/multi_select.h"
#include "ui/widgets/count_segmented_switch.h"

#include <QQuickWindow>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Looks the model up anew on each call and gives null while no area page is shown, so waits can
// poll it during navigation. The page hands its model out as a plain QObject, and qobject_cast
// turns an object of another type into null too.
AreaScreenModel *pageModel(StandInWindow &window)
{
    QQuickItem *page = window.shownItem(QStringLiteral("areaPage"));
    return page ? qobject_cast<AreaScreenModel *>(page->property("screenModel").value<QObject *>()) : nullptr;
}

// Reads the model's items, not the drawn rows, so rows scrolled out of sight are included, as are
// the keys of headings, gaps and the closing spacer. The list is empty while there is no page,
// which lets a wait compare it at any time.
QStringList shownKeys(StandInWindow &window)
{
    QStringList keys;
    if (AreaScreenModel *model = pageModel(window))
        for (const KeyedItem &item : model->items()->items())
            keys << item.key;
    return keys;
}

QString stringField(const nlohmann::ordered_json &record, const char *field)
{
    // The contains check has to come first, since operator[] on a const JSON object is undefined
    // for a missing key. A missing field and a null one both end as an empty string, so a
    // comparison just fails instead of throwing.
    return record.contains(field) && record[field].is_string() ? QString::fromStdString(record[field].get<std::string>())
                                                               : QString();
}

// Ctrl+F from the page's list, as a user opens the find bar; true once its field shows.
bool openFindFromList(StandInWindow &window)
{
    QQuickItem *list = window.shownItem(QStringLiteral("areaList"));
    if (!list)
        return false;
    // The shortcut goes to whatever has the focus, so the list takes it first; otherwise the keys
    // could arrive from a control used in an earlier step.
    list->forceActiveFocus();
    window.press(Qt::Key_F, Qt::ControlModifier);
    if (!waitUntil([&] { return window.shownItem(QStringLiteral("findInList")) != nullptr; }))
        return false;
    // The wait above proves that the field is shown, not that it is ready for keys. Callers start
    // typing as soon as this returns true.
    QTest::qWait(100);
    return true;
}

// Fills the service before boot, so the first load brings everything. Home holds two projects,
// three tasks of its own, one task inside Garden and one note; Work holds Desk and is where the
// delete test sends Home's projects. The counts and keys expected in the tests below come from
// these records, so a change here changes them.
void seedArea(StandInWindow &window)
{
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("areas"), window.adaId,
                    {{"id", "home"}, {"name", "Home"}, {"color", "#587C5F"}, {"icon", "61703"}, {"sort_order", 0}});
    entities.create(QStringLiteral("areas"), window.adaId, {{"id", "work"}, {"name", "Work"}, {"sort_order", 1}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "garden"}, {"name", "Garden"}, {"area_id", "home"}, {"color", "#8CA381"}, {"sort_order", 0}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "kitchen"}, {"name", "Kitchen"}, {"area_id", "home"}, {"sort_order", 1}});
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "desk"}, {"name", "Desk"}, {"area_id", "work"}, {"sort_order", 0}});
    int order = 0;
    // The counter gives t1, t2 and t3 the sort orders 0, 1 and 2, which fixes the order of their
    // rows. The titles of t1 and t2 contain "plant" and that of t3 does not, so a search for it
    // finds two tasks.
    for (const auto &[id, title] : {std::pair{"t1", "Water the plants"}, std::pair{"t2", "Buy plant food"},
                                    std::pair{"t3", "Sweep the porch"}})
        entities.create(QStringLiteral("tasks"), window.adaId,
                        {{"id", id}, {"title", title}, {"area_id", "home"}, {"sort_order", order++}});
    // This task sits in a project, so it gets no row of its own on the area page. It shows up as
    // the one open task of Garden, and the "Tasks (3)" label leaves it out.
    entities.create(QStringLiteral("tasks"), window.adaId,
                    {{"id", "t4"}, {"title", "Dig a bed"}, {"area_id", "home"}, {"project_id", "garden"}});
    // The title also contains "plant", yet the search made on the Tasks tab expects two matches,
    // so notes must not be counted there.
    entities.create(QStringLiteral("notes"), window.adaId,
                    {{"id", "n1"}, {"title", "Plant list"}, {"content", "Tomatoes"}, {"area_id", "home"}});
}

TEST(AreaPageWindowTest, OpenSwitchFindSelectEditAndDeleteAsAUserWould)
{
    StandInWindow window;
    seedArea(window);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);

    // The sidebar's area row opens the page.
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("areaRow_home"))) != nullptr; }));
    ASSERT_TRUE(window.clickAtRest(QStringLiteral("areaRow_home")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/areas/home"); }));
    // The whole page in order: the projects with their heading and gap, then the tasks with
    // theirs, then the spacer. "Dig a bed" is missing because it belongs to Garden.
    const QStringList tasksContent{"heading:projects", "project:garden", "project:kitchen", "gap:projects",
                                   "heading:tasks", "t1", "t2", "t3", "spacer"};
    // Comparing the complete list checks order as well as content, and polling allows for a list
    // that fills in steps. On failure the message shows the keys reached and the body state.
    ASSERT_TRUE(waitUntil([&] { return shownKeys(window) == tasksContent; }))
        << shownKeys(window).join(u' ').toStdString() << " / "
        << (pageModel(window) ? pageModel(window)->bodyState().toStdString() : std::string("no page"));
    // Kept for the steps that follow, which hold only while the area page is open; nothing touches
    // this pointer after the delete has led to Today.
    AreaScreenModel *page = pageModel(window);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("Home"));
    EXPECT_EQ(page->color(), QStringLiteral("#587C5F"));
    // The notes list may load after the tasks.
    EXPECT_TRUE(waitUntil([&] { return page->contentSwitch()->labels() == QStringList{"Tasks (3)", "Notes (1)"}; }))
        << page->contentSwitch()->labels().join(u' ').toStdString();
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("areaProject_garden")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("areaProject_garden"))->property("openTasks").toInt(), 1);
    QTest::mouseMove(window.context->window(), QPoint(700, 780)); // no hover highlight in the pictures
    saveThemeShots(window, QStringLiteral("area_page"), 1280);
    saveThemeShots(window, QStringLiteral("area_page"), 480);
    // The last pictures were taken at a width of 480, so the wide size is set again, with a pause,
    // before clicks are aimed by position.
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);

    // Notes, then back to Tasks.
    QQuickItem *segments = window.shownItem(QStringLiteral("areaContentSwitch"));
    ASSERT_TRUE(segments);
    // Clicks at a share of the switch's width. With two segments, 0.25 falls in the middle of the
    // first and 0.75 in the middle of the second, whatever the switch measures.
    const auto clickSegment = [&](double share) {
        const QPointF at = segments->mapToScene(QPointF(segments->width() * share, segments->height() / 2));
        QTest::mouseClick(window.context->window(), Qt::LeftButton, {}, at.toPoint());
    };
    clickSegment(0.75);
    ASSERT_TRUE(waitUntil([&] { return page->tab() == QStringLiteral("notes"); }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("areaNote_n1")) != nullptr; }));
    EXPECT_TRUE(shownKeys(window).contains(QStringLiteral("heading:notes")));
    clickSegment(0.25);
    ASSERT_TRUE(waitUntil([&] { return page->tab() == QStringLiteral("tasks"); }));

    // Dragging Tasks past Notes makes Notes the area's default tab; the content shown stays.
    auto &entities = window.service.entities();
    CountSegmentedSwitchModel *tabs = page->contentSwitch();
    // The drag is played on the model instead of with the mouse: it picks up the segment at index
    // 0 and moves it by one segment width, which takes it to the place of its neighbour.
    tabs->dragStart(0);
    tabs->dragUpdate(tabs->segmentWidth());
    tabs->dragEnd();
    EXPECT_TRUE(waitUntil([&] {
        // The new order must be stored on the service as the area's default tab, not just shown in
        // the switch. The record may be absent, so it is tested before its field is read.
        const auto area = entities.current(QStringLiteral("areas"), window.adaId, QStringLiteral("home"));
        return area && stringField(*area, "default_tab") == QStringLiteral("notes");
    }));
    EXPECT_TRUE(waitUntil([&] { return tabs->firstSegment() == QStringLiteral("notes"); }));
    EXPECT_EQ(page->tab(), QStringLiteral("tasks"));

    // Ctrl+F opens the find bar; typing finds the two plant tasks and steps between them.
    ASSERT_TRUE(openFindFromList(window));
    window.type(QStringLiteral("plant"));
    // "Water the plants" and "Buy plant food" match. The first match is current straight away, and
    // Return steps from t1 to t2.
    ASSERT_TRUE(waitUntil([&] { return page->findCount() == 2; })) << page->findCount();
    EXPECT_EQ(page->currentMatchId(), QStringLiteral("t1"));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return page->currentMatchId() == QStringLiteral("t2"); }));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !page->findOpen(); }));

    // A Ctrl click starts selection mode; a second click adds a task; Escape leaves.
    QQuickItem *first = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (first = window.shownItem(QStringLiteral("areaSelectArea_t1"))) != nullptr; }));
    // Ctrl turns this click into a choice instead of opening the task. Once selection mode is on,
    // the plain click on t3 below adds that row, giving two.
    QTest::mouseClick(window.context->window(), Qt::LeftButton, Qt::ControlModifier, StandInWindow::centreOf(first));
    ASSERT_TRUE(waitUntil([&] { return page->selection()->selecting(); }));
    window.click(window.shownItem(QStringLiteral("areaSelectArea_t3")));
    EXPECT_TRUE(waitUntil([&] { return page->selection()->selectedCount() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("multiSelectBar")) != nullptr; }));
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !page->selection()->selecting(); }));

    // "Area actions" → "Edit area": the editor renames the area on the service and on the page.
    OverlayStack &overlays = window.overlays();
    // Overlay ids are not known in advance, so the top one is remembered and any change from it
    // means that something opened above.
    int before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("areaActionsButton")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; })) << "the menu shows";
    // Answers the menu with the value "edit" directly, so this step does not depend on where the
    // entry is drawn.
    overlays.closeWithValue(overlays.topId(), QStringLiteral("edit"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("nameField")) != nullptr; }));
    // The name field is shown before the editor has settled, and the next keys go to whatever has
    // the focus.
    QTest::qWait(300);
    // Selects the old name so that typing replaces it; without this, "House" would be added to
    // "Home".
    QTest::keyClick(window.context->window(), Qt::Key_A, Qt::ControlModifier);
    window.type(QStringLiteral("House"));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        const auto area = entities.current(QStringLiteral("areas"), window.adaId, QStringLiteral("home"));
        return area && stringField(*area, "name") == QStringLiteral("House");
    }));
    EXPECT_TRUE(waitUntil([&] { return page->title() == QStringLiteral("House"); }));

    // "Delete area" asks where the projects go; Work takes them and the page leaves for Today.
    window.settleRequests();
    // Read again, because the menu and the editor have come and gone since the id was last taken.
    before = overlays.topId();
    window.click(window.shownItem(QStringLiteral("areaActionsButton")));
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before; }));
    const int menu = overlays.topId();
    overlays.closeWithValue(menu, QStringLiteral("delete"));
    // Just after the menu is answered, the top id may still be the menu's or may be back at the
    // one from before. Only a third id means that the picking sheet has opened.
    ASSERT_TRUE(waitUntil([&] { return overlays.topId() != before && overlays.topId() != menu; }))
        << "the picking sheet shows";
    QTest::qWait(300);
    window.photograph(QStringLiteral(QUELLORY_BINARY_DIR "/../shots"), QStringLiteral("area_delete_sheet"));
    // The sheet's answer is the id of the area that takes the projects, and the same id must
    // appear in the request checked below.
    overlays.closeWithValue(overlays.topId(), QStringLiteral("work"));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }));
    EXPECT_TRUE(waitUntil([&] { return !entities.current(QStringLiteral("areas"), window.adaId, QStringLiteral("home")); }));
    bool sent = false;
    // Searches the whole log for one DELETE of /areas/home whose query names Work. This shows that
    // the move travels with the delete itself, not merely that the projects ended up there.
    for (const LoggedRequest &request : window.service.requestLog())
        sent = sent || (request.method == u"DELETE" && request.path == u"/areas/home" &&
                        request.query == u"move_projects_to=work");
    EXPECT_TRUE(sent);
    // Garden must outlive its area, with its area_id changed from "home" to "work".
    const auto garden = entities.current(QStringLiteral("projects"), window.adaId, QStringLiteral("garden"));
    ASSERT_TRUE(garden);
    EXPECT_EQ(stringField(*garden, "area_id"), QStringLiteral("work"));
    window.settleRequests();
}

// Find brings a match 500 rows down a long list into view near a third of the way from the top.
TEST(AreaPageWindowTest, FindScrollsAFarMatchNearAThirdDown)
{
    StandInWindow window;
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("areas"), window.adaId, {{"id", "long"}, {"name", "Long"}, {"sort_order", 0}});
    // Ids are padded to three digits, so task 7 becomes "t007", and the sort order equals the
    // number, which keeps the rows in counting order.
    for (int n = 0; n < 650; ++n)
        entities.create(QStringLiteral("tasks"), window.adaId,
                        {{"id", QStringLiteral("t%1").arg(n, 3, 10, QLatin1Char('0')).toStdString()},
                         {"title", QStringLiteral("Chore %1").arg(n).toStdString()},
                         {"area_id", "long"},
                         {"sort_order", n}});
    // Shares sort order 500 with "t500", so the 500 rows from "t000" to "t499" come before it
    // whichever way that tie falls.
    entities.create(QStringLiteral("tasks"), window.adaId,
                    {{"id", "zz"}, {"title", "Find the needle"}, {"area_id", "long"}, {"sort_order", 500}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    window.context->router()->go(QStringLiteral("/areas/long"));
    // 650 chores and the needle make 651 rows; the tasks heading and the closing spacer bring the
    // list to 653. There is no projects part, since the area has no projects.
    ASSERT_TRUE(waitUntil([&] { return shownKeys(window).size() == 653; })) << shownKeys(window).size();
    AreaScreenModel *page = pageModel(window);
    page->openFind();
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("findInList")) != nullptr; }));
    QTest::qWait(100);
    window.type(QStringLiteral("needle"));
    ASSERT_TRUE(waitUntil([&] { return page->currentMatchId() == QStringLiteral("zz"); }));
    QQuickItem *list = window.shownItem(QStringLiteral("areaList"));
    ASSERT_TRUE(list);
    QQuickItem *row = nullptr;
    EXPECT_TRUE(waitUntil([&] {
        // Looked up on every poll, because a row far down the list may have no item until the list
        // has scrolled near it.
        row = window.shownItem(QStringLiteral("areaSelectArea_zz"));
        if (!row)
            return false;
        // The row's top is measured in the list's own coordinates. For a list 600 high the target
        // is 180, so a top between 132 and 228 passes; the margin leaves room for the row heights.
        const double top = row->mapToItem(list, QPointF(0, 0)).y();
        return std::abs(top - 0.3 * list->height()) < 48;
    })) << (row ? row->mapToItem(list, QPointF(0, 0)).y() : -1) << " of " << list->height();
    window.settleRequests();
}

// Many tasks: the page works out their find texts in idle slices after the list loads. A query
// typed before the slices are done finds what it finds once they are, and both are what the rule
// says: titles with their mentions as visible text, else descriptions.
TEST(AreaPageWindowTest, FindOverManyTasksFindsTheSameBeforeAndAfterTheIdleSlices)
{
    // One and a half slices plus 500 tasks is more than one slice holds, whatever the slice size,
    // so the texts cannot be ready after a single slice. If a slice took 1000, there would be 2000
    // tasks and two slices.
    constexpr int kTasks = 3 * int(kAreaFindTextsPerSlice) / 2 + 500;
    StandInWindow window;
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("areas"), window.adaId,
                    {{"id", "big"}, {"name", "Big"}, {"sort_order", 0}});
    QStringList titles, descriptions;
    for (int n = 0; n < kTasks; ++n) {
        // Every third title carries a mention and every seventh task a description, so the kinds
        // mix: task 21 has both, task 7 a plain title with a description, task 3 a mention alone
        // and task 1 neither.
        const QString title = n % 3 == 0 ? QStringLiteral("Call [@Ann](person:p1) about item %1").arg(n)
                                         : QStringLiteral("Chore %1").arg(n);
        // "Needle" appears in descriptions alone and with a capital, so the lower-case query tests
        // both the fallback to the description and matching without regard to case.
        const QString description = n % 7 == 0 ? QStringLiteral("Check the Needle box") : QString();
        nlohmann::ordered_json task{
            {"id", QStringLiteral("t%1").arg(n, 5, 10, QLatin1Char('0')).toStdString()},
            {"title", title.toStdString()},
            {"area_id", "big"},
            {"sort_order", n}};
        if (!description.isEmpty())
            task["description"] = description.toStdString();
        entities.create(QStringLiteral("tasks"), window.adaId, task);
        titles << title;
        descriptions << description;
    }
    // The rule, spelled out: the title as shown (a mention reads "@Ann"), else the description.
    const auto expected = [&](const QString &query) {
        QSet<QString> ids;
        for (int n = 0; n < kTasks; ++n) {
            // The mention is reduced to what the reader sees before matching. "person" therefore
            // finds nothing, although it stands in every third stored title, while "ann" finds
            // those same titles. "chore 12" finds task 121 but not 120, whose title is a mention.
            const QString shown =
                QString(titles[n]).replace(QStringLiteral("[@Ann](person:p1)"), QStringLiteral("@Ann"));
            if (shown.contains(query, Qt::CaseInsensitive) ||
                descriptions[n].contains(query, Qt::CaseInsensitive))
                ids << QStringLiteral("t%1").arg(n, 5, 10, QLatin1Char('0'));
        }
        return ids;
    };
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    window.context->router()->go(QStringLiteral("/areas/big"));
    // The two extra keys are the tasks heading and the spacer. The time allowed is long because
    // the list has to load a great many tasks.
    ASSERT_TRUE(waitUntil([&] { return shownKeys(window).size() == kTasks + 2; }, std::chrono::seconds(120)))
        << shownKeys(window).size();
    AreaScreenModel *page = pageModel(window);
    ASSERT_TRUE(page);
    // The marked tasks of the list as published.
    const auto marked = [&] {
        // Reads the marks from the model's published items, so rows outside the view count as
        // well. Any mark other than "none" puts the task in the set.
        QSet<QString> ids;
        for (const KeyedItem &item : page->items()->items()) {
            if (item.values.value(AreaScreenModel::FindMarkRole).toString() != QStringLiteral("none"))
                ids << item.key;
        }
        return ids;
    };

    const QString early = QStringLiteral("needle");
    // Stops the test if the texts are already prepared, since the early query would then no longer
    // cover the unprepared case.
    ASSERT_FALSE(page->findTextsPrepared()) << "the slices ran before the query could be typed";
    page->openFind();
    // Set on the model and not typed, and the marks are read on the next line without a wait, so
    // they have to be right by the time this call returns.
    page->setFindQuery(early);
    const QSet<QString> foundEarly = marked();
    EXPECT_EQ(foundEarly, expected(early));
    ASSERT_TRUE(waitUntil([&] { return page->findCount() == foundEarly.size(); })) << page->findCount();
    page->closeFind();

    ASSERT_TRUE(waitUntil([&] { return page->findTextsPrepared(); }, std::chrono::seconds(60)));
    ASSERT_TRUE(openFindFromList(window));
    // Each query typed a key at a time, so each narrows the one before; the list marks its matches.
    for (const QString &query : {QStringLiteral("needle"), QStringLiteral("ann"), QStringLiteral("chore 12"),
                                 QStringLiteral("person")}) {
        SCOPED_TRACE(query.toStdString());
        // Selects the previous query so that the new one replaces it; otherwise "ann" would be
        // typed on after "needle".
        window.press(Qt::Key_A, Qt::ControlModifier);
        window.type(query);
        ASSERT_EQ(page->findQuery(), query);
        const QSet<QString> found = expected(query);
        // The marks are compared at once while the count below is polled, so the two need not
        // change at the same moment.
        EXPECT_EQ(marked(), found);
        EXPECT_TRUE(waitUntil([&] { return page->findCount() == found.size(); })) << page->findCount();
        // Ties both halves of the test together: the same query must give the same tasks before
        // and after the slices have run.
        if (query == early)
            EXPECT_EQ(found, foundEarly);
    }
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !page->findOpen(); }));
    EXPECT_TRUE(marked().isEmpty());
    window.settleRequests();
}

// An area the tree does not hold: "Area not found", with no header.
TEST(AreaPageWindowTest, TheAreasConnectionsFollowItsRowsFoldedUntilOpened)
{
    StandInWindow window;
    seedArea(window);
    window.service.entities().create(QStringLiteral("notes"), window.adaId,
                                     {{"id", "n9"}, {"title", "Neighbours' numbers"}, {"content", "Call"}});
    // The note belongs to no area, so it reaches Home's page through this link and not as one of
    // its rows. The returned id is part of the connection row's name below.
    const QString linkId = storeLink(window, "area", "home", "note", "n9");
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    window.context->router()->go(QStringLiteral("/areas/home"));
    QQuickItem *header = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        header = window.shownItem(QStringLiteral("connectionsSectionHeader"));
        return header && header->property("label").toString() == QStringLiteral("1 connection");
    })) << (header ? header->property("label").toString().toStdString() : std::string("no section"));
    // Checking that something has not happened needs some time to pass first; without the pause, a
    // section that opened by itself a little late would go unnoticed.
    QTest::qWait(400);
    const QString row = QStringLiteral("linkRow:link:") + linkId;
    EXPECT_FALSE(window.shownItem(row)) << "an area's section never opens by itself";
    // The section follows the last row and may lie below the visible part, so it is scrolled into
    // view before the keyboard opens it.
    StandInWindow::bringIntoView(header);
    header->forceActiveFocus(Qt::TabFocusReason);
    window.press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(row) != nullptr; }));
    EXPECT_TRUE(window.shownItem(row)->property("label").toString().startsWith(
        QStringLiteral("Neighbours' numbers")));
    // The section sits below the area's last row.
    QQuickItem *slot = window.shownItem(QStringLiteral("areaConnectionsSlot"));
    ASSERT_TRUE(slot);
    QQuickItem *lastRow = window.shownItem(QStringLiteral("taskRow_t3"));
    ASSERT_TRUE(lastRow);
    // Both edges are taken in scene coordinates so that they can be compared: the slot's top must
    // be at or below the bottom of the last task's row, and touching is allowed.
    EXPECT_GE(slot->mapToScene(QPointF()).y(), lastRow->mapToScene(QPointF(0, lastRow->height())).y());
    window.settleRequests();
}

TEST(AreaPageWindowTest, TwoNotesAreChosenAndMovedIntoAProjectTogether)
{
    StandInWindow window;
    seedArea(window);
    // A second note beside the seeded one, so that there are two to choose.
    window.service.entities().create(
        QStringLiteral("notes"), window.adaId,
        {{"id", "n2"}, {"title", "Seed order"}, {"content", "Beans"}, {"area_id", "home"}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    window.context->router()->go(QStringLiteral("/areas/home"));
    AreaScreenModel *page = nullptr;
    // The condition also stores the model, so `page` can be used once this has passed. Waiting for
    // the "content" state keeps the tab from being chosen on a page that is still loading.
    ASSERT_TRUE(waitUntil(
        [&] { return (page = pageModel(window)) && page->bodyState() == QStringLiteral("content"); }));
    page->chooseTab(QStringLiteral("notes"));
    QQuickItem *first = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (first = window.shownItem(QStringLiteral("areaNote_n1"))) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("areaNote_n2")) != nullptr; }));
    QTest::qWait(300);
    QTest::mouseClick(window.context->window(), Qt::LeftButton, Qt::ControlModifier,
                      StandInWindow::centreOf(first));
    ASSERT_TRUE(waitUntil([&] { return page->selection()->selecting(); }));
    window.click(window.shownItem(QStringLiteral("areaNote_n2")));
    ASSERT_TRUE(waitUntil([&] { return page->selection()->selectedCount() == 2; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("selectedTint_n1")));
    QQuickItem *move = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (move = window.shownItem(QStringLiteral("bulk_move"))) != nullptr; }));
    saveThemeShots(window, QStringLiteral("area-note-selection"), 1280);
    saveThemeShots(window, QStringLiteral("area-note-selection"), 480);
    window.context->window()->resize(1280, 800);
    QTest::qWait(300);
    // Taken again because the bar may have been rebuilt while the window changed between wide and
    // narrow, which would leave the earlier pointer stale.
    move = window.shownItem(QStringLiteral("bulk_move"));
    ASSERT_TRUE(move);
    window.click(move);
    QQuickItem *desk = nullptr;
    // The picker's rows are named after the project's name, not its id. Desk lies in Work while
    // the notes are in Home, so the move also crosses areas.
    ASSERT_TRUE(waitUntil([&] { return (desk = window.shownItem(QStringLiteral("moveTo_Desk"))) != nullptr; }))
        << "the Move to picker lists the project";
    QTest::qWait(200);
    window.click(desk);
    auto &entities = window.service.entities();
    // Each note is waited for on its own, as the two changes need not reach the service together;
    // the id in the message tells which one failed.
    for (const char *id : {"n1", "n2"}) {
        EXPECT_TRUE(waitUntil(
            [&] {
                const auto note =
                    entities.current(QStringLiteral("notes"), window.adaId, QString::fromLatin1(id));
                return note && stringField(*note, "project_id") == QStringLiteral("desk");
            },
            std::chrono::seconds(5)))
            << id;
    }
    window.settleRequests();
}

// An area with nothing in it says so under its header, in the room the list has; the list made
// that notice without a warning.
TEST(AreaPageWindowTest, AnEmptyAreaSaysSo)
{
    // Made before the window, so it is already collecting while the window and its pages load.
    QmlWarnings warnings(QStringLiteral("QQmlComponent"));
    StandInWindow window;
    window.service.entities().create(QStringLiteral("areas"), window.adaId,
                                     {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(1280, 800);
    window.context->router()->go(QStringLiteral("/areas/home"));
    QQuickItem *notice = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (notice = window.shownItem(QStringLiteral("areaEmpty"))) != nullptr; }));
    EXPECT_EQ(notice->property("heading").toString(), QStringLiteral("Empty area"));
    QQuickItem *list = window.shownItem(QStringLiteral("areaList"));
    ASSERT_TRUE(list);
    // The notice's rectangle is mapped into the list, so a top above 0 and a bottom less than the
    // list's height mean that it lies wholly inside the visible part.
    const QRectF shown = notice->mapRectToItem(list, QRectF(0, 0, notice->width(), notice->height()));
    EXPECT_GT(shown.top(), 0);
    EXPECT_LT(shown.bottom(), list->height());
    saveThemeShots(window, QStringLiteral("area-empty"), 1280);
    saveThemeShots(window, QStringLiteral("area-empty"), 480);
    EXPECT_TRUE(QmlWarnings::messages().isEmpty()) << QmlWarnings::messages().join(u'\n').toStdString();
    window.settleRequests();
}

TEST(AreaPageWindowTest, AnUnknownAreaIsNotFound)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->router()->go(QStringLiteral("/areas/nowhere"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("areaNotFound")) != nullptr; }));
    // The area page and its model exist even for an unknown area; the page itself shows the notice
    // in place of its header.
    EXPECT_FALSE(pageModel(window)->headerShown());
    EXPECT_EQ(window.shownItem(QStringLiteral("areaHeader")), nullptr);
    window.settleRequests();
}

} // namespace
} // namespace quellory
