// The sidebar frame and the narrow window's drawer in a real main window over the stand-in service:
// the entries name their selection and count, a pull to refresh reads the collections again for the
// signed-in user, and under 600 px the drawer lists views, saved filters and areas with their
// projects, and a project row closes the drawer before it opens the project.
#include "tests/app/wiring/stand_in_window.h"
#include "tests/app/wiring/window_shots.h"

#include "app/shell/qml/sidebar_model.h"

#include <QAccessible>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

SidebarModel &sidebarOf(StandInWindow &window)
{
    return *qobject_cast<SidebarModel *>(window.context->shell()->sidebar());
}

// Returns the first row whose "destination" matches, or an empty map when there is none. A caller
// can chain .value("badgeCount").toInt() on that and read 0, so a wait on a count keeps polling
// until the row turns up.
QVariantMap rowOf(const QVariantList &rows, const QString &destination)
{
    for (const QVariant &row : rows)
        if (row.toMap().value(QStringLiteral("destination")).toString() == destination)
            return row.toMap();
    return {};
}

// The ids are fixed because the tests build names from them: "garden" gives the row
// drawerProjectRow_garden and the page /projects/garden. The tests call this before boot(), so the
// rows are already on the service when the window first reads it.
void seedOrganisation(StandInWindow &window)
{
    auto &entities = window.service.entities();
    entities.create(QStringLiteral("areas"), window.adaId,
                    {{"id", "home"}, {"name", "Home"}, {"sort_order", 0}});
    entities.create(
        QStringLiteral("projects"), window.adaId,
        {{"id", "garden"}, {"name", "Garden"}, {"color", "#587C5F"}, {"area_id", "home"}, {"sort_order", 0}});
    // Attic gets no tasks, which makes it the project whose drawer row must show no number.
    entities.create(QStringLiteral("projects"), window.adaId,
                    {{"id", "attic"}, {"name", "Attic"}, {"area_id", "home"}, {"sort_order", 1}});
    // Both tasks belong to Garden and carry no due date, so Garden counts 2 while the Inbox and
    // Today entries count neither of them.
    for (const char *id : {"t1", "t2"})
        entities.create(QStringLiteral("tasks"), window.adaId,
                        {{"id", id}, {"title", "Weed"}, {"project_id", "garden"}});
    entities.create(QStringLiteral("filters"), window.adaId,
                    {{"name", "Urgent"},
                     {"color", "#E5484D"},
                     {"is_default", false},
                     {"criteria", {{"priorities", {"high"}}}},
                     {"sort_order", 1}});
}

TEST(SidebarFrameWindowTest, EntriesSayWhatIsSelectedAndAPullRefreshesWhileSignedIn)
{
    StandInWindow window;
    seedOrganisation(window);
    window.seedTask(QStringLiteral("d1"), QStringLiteral("Due today"));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    SidebarModel &sidebar = sidebarOf(window);
    // The count arrives some time after sign-in. The spoken names below are read once, without a
    // wait, so the model must have its count first.
    ASSERT_TRUE(waitUntil([&] {
        return rowOf(sidebar.topRows(), QStringLiteral("today"))
                   .value(QStringLiteral("badgeCount"))
                   .toInt() == 1;
    }));
    // Reads the name through the accessibility interface, as assistive technology would. A row
    // that is not shown gives an empty string, so the comparison fails with a readable message
    // instead of dereferencing null.
    const auto spokenName = [&](const char *row) {
        QQuickItem *item = window.shownItem(QString::fromLatin1(row));
        return item ? QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name) : QString();
    };
    // Three tasks exist, but only d1 counts in either entry: t1 and t2 sit in a project and have
    // no due date. Today is also the page the window starts on, hence "Selected" in its name
    // alone.
    EXPECT_EQ(spokenName("navRow_today"), QStringLiteral("Today, Selected, 1 item"));
    EXPECT_EQ(spokenName("navRow_inbox"), QStringLiteral("Inbox, 1 item"));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("headerMenuButton")) == nullptr; }));
    // Requests still under way from sign-in must finish before the log is cleared. A late GET of
    // the areas would otherwise land in the empty log and pass for the refresh.
    window.settleRequests();

    // A pull asks the service for the collections again.
    window.service.clearRequestLog();
    sidebar.refreshAll();
    EXPECT_TRUE(waitUntil([&] {
        const auto log = window.service.requestLog();
        return std::ranges::any_of(log, [](const LoggedRequest &request) {
            // Matching the start of the path also accepts a request that carries a query string.
            return request.method == u"GET" && request.path.startsWith(QStringLiteral("/areas"));
        });
    })) << "the refresh reached the service";
    EXPECT_TRUE(waitUntil([&] { return !sidebar.refreshing(); }));

    // Parks the pointer away from the sidebar so that no row is pictured as hovered.
    QTest::mouseMove(window.context->window(), QPoint(900, 700));
    saveThemeShots(window, QStringLiteral("sidebar"), 1280);
}

TEST(SidebarFrameWindowTest, TheNarrowWindowsDrawerListsFiltersAndProjectsAndClosesBeforeItGoes)
{
    StandInWindow window;
    seedOrganisation(window);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.context->window()->resize(480, 800);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("headerMenuButton")) != nullptr; }));
    window.click(window.shownItem(QStringLiteral("headerMenuButton")));
    // A Qt Quick drawer is a popup, not an item, so it is looked up as a plain QObject among the
    // window's children and read through its properties.
    auto *drawer = window.context->window()->findChild<QObject *>(QStringLiteral("drawer"));
    ASSERT_TRUE(drawer);
    // Position runs from 0 (closed) to 1 (fully open). Waiting for 1 keeps later clicks from
    // aiming at rows that are still sliding.
    ASSERT_TRUE(waitUntil([&] { return drawer->property("position").toDouble() == 1.0; }));

    EXPECT_TRUE(window.shownItem(QStringLiteral("sectionHeading_Saved Filters")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("sectionHeading_Areas")));
    EXPECT_TRUE(window.shownItem(QStringLiteral("drawerNewFilter")));
    ASSERT_TRUE(
        waitUntil([&] { return window.shownItem(QStringLiteral("drawerProjectRow_garden")) != nullptr; }));
    // Only a project with open tasks shows a number.
    EXPECT_TRUE(waitUntil([&] {
        // The search starts at Garden's row because the name drawerRowCount is not tied to one
        // project; a search of the whole window could find another row's number.
        QQuickItem *count = StandInWindow::shownItem(
            window.shownItem(QStringLiteral("drawerProjectRow_garden")), QStringLiteral("drawerRowCount"));
        return count && count->property("text").toString() == QStringLiteral("2");
    }));
    // Needs no wait of its own: Garden's number has already shown by now, so a missing one here is
    // not just a late one.
    EXPECT_FALSE(StandInWindow::shownItem(window.shownItem(QStringLiteral("drawerProjectRow_attic")),
                                          QStringLiteral("drawerRowCount")));
    saveThemeShots(window, QStringLiteral("drawer"), 480);

    window.click(window.shownItem(QStringLiteral("drawerProjectRow_garden")));
    // A popup stays visible until its closing transition ends, so this waits for the drawer to be
    // gone, not merely on its way out.
    EXPECT_TRUE(waitUntil([&] { return !drawer->property("visible").toBool(); })) << "the drawer closes";
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/projects/garden"); }));

    // Reopened, the project's row is the selected one; its own page only, not below it.
    QMetaObject::invokeMethod(drawer, "open");
    ASSERT_TRUE(waitUntil([&] { return drawer->property("position").toDouble() == 1.0; }));
    // Takes the project ids from the model's areas but the selection from the drawn rows, so it
    // checks what the drawer shows. A project whose row is not shown is left out.
    const auto selectedProjects = [&] {
        QStringList ids;
        for (const QVariant &area : sidebarOf(window).areaRows())
            for (const QVariant &project : area.toMap().value(QStringLiteral("projects")).toList()) {
                const QString id = project.toMap().value(QStringLiteral("id")).toString();
                QQuickItem *row = window.shownItem(QStringLiteral("drawerProjectRow_") + id);
                if (row && row->property("selected").toBool())
                    ids << id;
            }
        return ids;
    };
    EXPECT_EQ(selectedProjects(), QStringList{"garden"});
    // Sets the location on the model alone, without navigating the window. With /projects/garden
    // the list is {"garden"}; with /projects/garden/board it is empty, and it is read at once, so
    // the rows must follow the model without delay.
    sidebarOf(window).setLocation(QStringLiteral("/projects/garden/board"));
    EXPECT_TRUE(selectedProjects().isEmpty());
}

TEST(SidebarFrameWindowTest, TheDrawerClosesOnEscapeAndOnAPressBesideItWithoutReachingThePageBelow)
{
    StandInWindow window;
    seedOrganisation(window);
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    QQuickWindow *shown = window.context->window();
    shown->resize(480, 800);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("headerMenuButton")) != nullptr; }));
    auto *drawer = shown->findChild<QObject *>(QStringLiteral("drawer"));
    ASSERT_TRUE(drawer);
    // Hands back the wait's result for the caller to assert, since a fatal assertion cannot be
    // used in a lambda that returns a value. "opened" turns true only when the drawer is fully
    // open, whereas "visible" is already true while it slides in.
    const auto openDrawer = [&] {
        window.click(window.shownItem(QStringLiteral("headerMenuButton")));
        return waitUntil([&] { return drawer->property("opened").toBool(); });
    };

    // Seeing the button first gives its absence below a meaning: the open drawer hid it.
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("floatingAddTask")) != nullptr; }));
    ASSERT_TRUE(openDrawer());
    EXPECT_FALSE(window.shownItem(QStringLiteral("floatingAddTask"))) << "the floating Add task steps aside";
    window.press(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !drawer->property("visible").toBool(); })) << "Escape closes it";

    // The bottom bar's Settings slot lies beside the open drawer: the press closes the drawer only.
    ASSERT_TRUE(openDrawer());
    QQuickItem *settingsSlot = window.shownItem(QStringLiteral("bottomSlot_settings"));
    ASSERT_TRUE(settingsSlot);
    window.click(settingsSlot);
    EXPECT_TRUE(waitUntil([&] { return !drawer->property("visible").toBool(); }))
        << "a press beside it closes it";
    // Checked only after the drawer has gone, so the press has been handled by then; the window
    // must still be on its starting page.
    EXPECT_EQ(window.location(), QStringLiteral("/tasks/today")) << "the press does not reach the page";
}

} // namespace
} // namespace quellory
