/*
 * Opens items by kind and id and checks where each one lands: in the detail panel or on a page of
 * the router. FakePanel logs what the panel is asked to do, and the router's location and stack
 * show what was navigated, so each test can prove both that the right side acted and that the
 * other stayed still. Table rows build their own router or panel, which keeps one row's result out
 * of the next. The container test runs the same openers with both sides looked up through
 * providers.
 */
#include "app/navigation/item_opener.h"
#include "app/navigation/item_routes.h"
#include "app/router/app_router_provider.h"
#include "platform/async/scheduler.h"

#include "test_router.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Records the calls in order, so "prepare, then show" is visible.
class FakePanel final : public DetailPanelHost {
public:
    // The answer stays fixed for the panel's lifetime; openItem uses it to choose between panel
    // and page.
    explicit FakePanel(bool canDock) : m_canDock(canDock) {}
    bool canDockDetail() const override { return m_canDock; }
    void prepareForDetail() override { calls << QStringLiteral("prepare"); }
    void showTask(const QString &id) override { calls << QStringLiteral("task ") + id; }
    void showNote(const QString &id) override { calls << QStringLiteral("note ") + id; }
    void showDailyNote() override { calls << QStringLiteral("daily note"); }
    void resetToDailyNote() override { calls << QStringLiteral("reset"); }
    void closeAssistant() override { calls << QStringLiteral("close assistant"); }
    // This and the two daily note view overrides leave no entry in calls, so comparisons of that
    // list do not notice them.
    double windowWidth() const override { return 0; }
    void setDailyNoteView(QObject *) override {}
    QObject *dailyNoteView() const override { return nullptr; }

    // Compared as a whole list, so an extra, missing or reordered call fails a test, such as a
    // reset that nobody asked for.
    QStringList calls;

private:
    bool m_canDock;
};

TEST(ItemOpenerTest, EveryKindOpensItsOwnPageAsAPush)
{
    // The argument is the name under which the screen receives the id: x1 must arrive as taskId
    // for a task but as noteId for a note.
    const struct {
        QString kind;
        QString screen;
        QString argument;
    } cases[] = {
        {"task", "TaskDetailScreen", "taskId"},
        {"note", "NotePage", "noteId"},
        {"person", "PersonDetailScreen", "personId"},
        {"organization", "OrganizationDetailScreen", "organizationId"},
        {"project", "ProjectScreen", "projectId"},
        {"area", "AreaScreen", "areaId"},
        {"goal", "GoalDetailScreen", "goalId"},
        {"habit", "HabitDetailScreen", "habitId"},
        {"tag", "TagDetailScreen", "tagId"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        auto router = testing::makeAppRouter();
        // With a null panel even tasks and notes have to take the page path, so one loop covers
        // all the kinds.
        EXPECT_EQ(openItem(nullptr, *router, c.kind, QStringLiteral("x1")), OpenedIn::page);
        // The start page plus the opened one make 2; replacing the start page would leave 1.
        ASSERT_EQ(router->stack().size(), 2u) << "pushed, so Back returns";
        EXPECT_EQ(router->current().page.screen.name, c.screen);
        EXPECT_EQ(router->current().page.screen.arguments.value(c.argument).toString(), QStringLiteral("x1"));
    }
}

// Ids come from search results, links and the assistant's cards: none may open another page.
TEST(ItemOpenerTest, KindsWithoutAPageAndForeignIdsOpenNothingElse)
{
    // Kinds are case-sensitive, so Task opens nothing. Ids with special characters are encoded
    // into a single segment: in ../settings the dots become %2E and the slash %2F, which keeps the
    // path below /tasks. Refused rows leave the router on its start page, /tasks/today.
    const struct {
        QString kind;
        QString id;
        OpenedIn opened;
        QString location; // where the router ends up
    } cases[] = {
        {"Task", "t1", OpenedIn::nothing, "/tasks/today"},
        {"event", "e1", OpenedIn::nothing, "/tasks/today"},
        {"task", "", OpenedIn::nothing, "/tasks/today"},
        // Names a fixed view under the same path: refused rather than opening the list.
        {"task", "inbox", OpenedIn::nothing, "/tasks/today"},
        {"task", "completed", OpenedIn::nothing, "/tasks/today"},
        {"task", "../settings", OpenedIn::page, "/tasks/%2E%2E%2Fsettings"},
        {"note", "a/b?x=1#f", OpenedIn::page, "/notes/a%2Fb%3Fx%3D1%23f"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.kind + u' ' + c.id).toStdString());
        auto router = testing::makeAppRouter();
        // The panel could dock, so the rows that end on a page show that an id such as a/b?x=1#f
        // is kept away from it even when there is room.
        FakePanel panel(true);
        EXPECT_EQ(openItem(&panel, *router, c.kind, c.id), c.opened);
        EXPECT_EQ(router->location(), c.location);
        // first() needs a non-empty argument map, so it is read just for the rows that opened a
        // page. The value must equal the raw id again, which shows that the router undoes the
        // encoding.
        if (c.opened == OpenedIn::page) {
            EXPECT_EQ(router->current().page.screen.arguments.first().toString(), c.id);
        }
        EXPECT_TRUE(panel.calls.isEmpty()) << "an unsafe id never reaches the panel";
    }
}

TEST(ItemOpenerTest, TasksAndNotesUseThePanelOnlyWhenItDocks)
{
    // When the panel takes the item, the router must stay at /tasks/today; when a page takes it,
    // the call list must stay empty. No row may do both.
    const struct {
        QString kind;
        bool canDock;
        OpenedIn opened;
        QStringList calls;
        QString location;
    } cases[] = {
        {"task", true, OpenedIn::panel, {"prepare", "task t1"}, "/tasks/today"},
        {"note", true, OpenedIn::panel, {"prepare", "note t1"}, "/tasks/today"},
        {"task", false, OpenedIn::page, {}, "/tasks/t1"},
        {"note", false, OpenedIn::page, {}, "/notes/t1"},
        // Other kinds have no panel of their own.
        {"project", true, OpenedIn::page, {}, "/projects/t1"},
        {"habit", true, OpenedIn::page, {}, "/habits/t1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.kind + (c.canDock ? " docks" : " narrow")).toStdString());
        auto router = testing::makeAppRouter();
        FakePanel panel(c.canDock);
        EXPECT_EQ(openItem(&panel, *router, c.kind, QStringLiteral("t1")), c.opened);
        EXPECT_EQ(panel.calls, c.calls);
        EXPECT_EQ(router->location(), c.location);
    }
}

TEST(ItemOpenerTest, NoteFromLinkFollowsTheSameRule)
{
    // Link notes get both answers from the panel: docked, n1 is shown there and the location does
    // not change; otherwise the router moves to /notes/n1.
    for (const bool canDock : {false, true}) {
        auto router = testing::makeAppRouter();
        FakePanel panel(canDock);
        EXPECT_EQ(openNoteFromLink(&panel, *router, QStringLiteral("n1")),
                  canDock ? OpenedIn::panel : OpenedIn::page);
        EXPECT_EQ(router->location(), canDock ? QStringLiteral("/tasks/today") : QStringLiteral("/notes/n1"));
    }
    auto router = testing::makeAppRouter();
    EXPECT_EQ(openNoteFromLink(nullptr, *router, QStringLiteral("n1")), OpenedIn::page) << "no panel: a page";
}

TEST(ItemOpenerTest, ExplicitRequestsMakeRoomFirstEvenWhenThePanelDoesNotDock)
{
    // Both functions show their item although canDockDetail() is false. Each call prepares anew,
    // hence the second prepare before the task.
    FakePanel panel(false);
    openInDetailPanel(panel, QStringLiteral("n1"));
    showInDetailPanel(panel, QStringLiteral("t1"));
    EXPECT_EQ(panel.calls, (QStringList{"prepare", "note n1", "prepare", "task t1"}));
}

TEST(ItemOpenerTest, ConnectedItemsGoIntoThePanelByKind)
{
    // The panel does not dock here, yet notes and tasks still go into it, unlike with openItem. A
    // refused kind or id returns false with no calls at all, so the check has to come before
    // prepareForDetail.
    const struct {
        QString kind;
        QString id;
        bool opened;
        QStringList calls;
    } cases[] = {
        {"note", "n1", true, {"prepare", "note n1"}},
        {"task", "t1", true, {"prepare", "task t1"}},
        {"project", "p1", false, {}},
        {"note", "", false, {}},
        {"task", "a/b", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.kind + u' ' + c.id).toStdString());
        FakePanel panel(false);
        EXPECT_EQ(openConnectedItem(panel, c.kind, c.id), c.opened);
        EXPECT_EQ(panel.calls, c.calls);
    }
}

TEST(ItemOpenerTest, TheWindowsContainerSuppliesRouterAndPanel)
{
    // Declared before both containers, which are built on it, so it is destroyed after them.
    VirtualScheduler scheduler;
    auto router = testing::makeAppRouter();
    auto panel = std::make_shared<FakePanel>(true);
    ProviderContainer container(scheduler, {appRouterProvider.overrideWithValue(router),
                                            detailPanelHostProvider.overrideWithValue(panel)});
    EXPECT_EQ(openNoteFromLink(container, QStringLiteral("n1")), OpenedIn::panel);
    EXPECT_EQ(openItem(container, QStringLiteral("goal"), QStringLiteral("g1")), OpenedIn::page);
    // The goal adds no entry, as goals open on a page even beside a docked panel; the next check
    // finds it in the router.
    EXPECT_EQ(panel->calls, (QStringList{"prepare", "note n1"}));
    EXPECT_EQ(router->location(), QStringLiteral("/goals/g1"));

    // The same router without a panel override: the task that a docked panel would have taken must
    // now open as a page.
    ProviderContainer withoutPanel(scheduler, {appRouterProvider.overrideWithValue(router)});
    EXPECT_EQ(openItem(withoutPanel, QStringLiteral("task"), QStringLiteral("t1")), OpenedIn::page);
    EXPECT_EQ(router->location(), QStringLiteral("/tasks/t1"));
}

TEST(ItemOpenerTest, LandsOnRouteFollowsTheTableOrder)
{
    // The shape alone is not enough: /tasks/today fits /tasks/:id, but a fixed route claims it
    // first. The query after h1 does not count, while an extra segment or a missing leading slash
    // prevents a match.
    const struct {
        QString location;
        QString pattern;
        bool lands;
    } cases[] = {
        {"/tasks/t1", "/tasks/:id", true},
        {"/tasks/today", "/tasks/:id", false},
        {"/habits/h1?day=2025-03-01", "/habits/:id", true},
        {"/tasks/t1/x", "/tasks/:id", false},
        {"tasks/t1", "/tasks/:id", false},
        {"/nowhere/t1", "/tasks/:id", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        EXPECT_EQ(landsOnRoute(c.location, c.pattern), c.lands);
    }
}

} // namespace
} // namespace quellory
