#include "platform/ui/page_stack.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace quellory {
namespace {

Route route(QString pattern, PageKind kind)
{
    auto build = [kind](const RouterState &state) {
        return Page{kind, state.pageKey, state.fullPath, ScreenSpec{state.fullPath, {}}, {}};
    };
    return Route{std::move(pattern), build, {}};
}

Router::Options options()
{
    Router::Options options;
    options.table.routes = {route("/today", PageKind::instant), route("/inbox", PageKind::instant),
                            route("/tasks/:id", PageKind::riseIn), route("/settings", PageKind::standard)};
    options.initialLocation = QStringLiteral("/today");
    return options;
}

QStringList namesOf(const PageStack &pages)
{
    QStringList names;
    for (int row = 0; row < pages.rowCount(); ++row)
        names << pages.data(pages.index(row), PageStack::NameRole).toString();
    return names;
}

struct Fixture {
    Router router{options()};
    PageStack pages{&router};
    QAbstractItemModelTester tester{&pages, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy resets{&pages, &QAbstractItemModel::modelAboutToBeReset};
    QSignalSpy inserts{&pages, &QAbstractItemModel::rowsInserted};
    QSignalSpy removals{&pages, &QAbstractItemModel::rowsRemoved};
};

TEST(PageStack, FollowsTheRouterWithInsertsAndRemovalsOnly)
{
    Fixture f;
    EXPECT_EQ(namesOf(f.pages), QStringList{"/today"});
    const QPersistentModelIndex root(f.pages.index(0));

    f.router.push("/tasks/1");
    f.router.push("/tasks/2");
    EXPECT_EQ(namesOf(f.pages), (QStringList{"/today", "/tasks/:id", "/tasks/:id"}));
    EXPECT_EQ(f.inserts.count(), 2);
    EXPECT_EQ(f.pages.currentKey(), f.router.current().page.key);
    EXPECT_TRUE(f.pages.canPop());

    EXPECT_TRUE(f.pages.pop()); // Back from the view goes through the router
    EXPECT_EQ(f.router.location(), "/tasks/1");
    EXPECT_EQ(f.removals.count(), 1);
    EXPECT_EQ(root.row(), 0); // the page below kept its row state

    f.router.go("/inbox");
    EXPECT_EQ(namesOf(f.pages), QStringList{"/inbox"});
    EXPECT_FALSE(root.isValid());
    EXPECT_FALSE(f.pages.canPop());
    EXPECT_FALSE(f.pages.pop());
    EXPECT_EQ(f.resets.count(), 0);
}

TEST(PageStack, RowsCarryTheirTransitionAsData)
{
    struct Case {
        const char *location;
        const char *transition;
        bool animated;
        int enter, exit;
    };
    const Case cases[] = {
        {"/inbox", "instant", false, 0, 0},
        {"/tasks/7", "riseIn", true, 300, 250},
        {"/settings", "standard", true, 0, 0}, // the style's own transition and timing
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.location);
        Fixture f;
        f.router.push(QString::fromLatin1(c.location));
        const auto top = f.pages.index(f.pages.count() - 1);
        EXPECT_EQ(f.pages.data(top, PageStack::TransitionRole).toString(), c.transition);
        EXPECT_EQ(f.pages.data(top, PageStack::AnimatedRole).toBool(), c.animated);
        EXPECT_EQ(f.pages.data(top, PageStack::EnterDurationRole).toInt(), c.enter);
        EXPECT_EQ(f.pages.data(top, PageStack::ExitDurationRole).toInt(), c.exit);
        EXPECT_EQ(f.pages.data(top, PageStack::LocationRole).toString(), c.location);
    }
}

TEST(PageStack, SignalsACurrentPageChangeOnlyWhenTheTopChanges)
{
    Fixture f;
    QSignalSpy current(&f.pages, &PageStack::currentChanged);
    f.router.push("/tasks/1");
    f.router.refresh(); // same location, same page
    EXPECT_EQ(current.count(), 1);
}

using namespace std::chrono_literals;

bool leavingAt(const PageStack &pages, int row)
{
    return pages.data(pages.index(row), PageStack::LeavingRole).toBool();
}

struct ExitFixture : Fixture {
    ExitFixture() { pages.setExitMotion(&scheduler, [this] { return reducedMotion; }, 140); }
    VirtualScheduler scheduler;
    bool reducedMotion = false;
};

TEST(PageStack, APoppedPageStaysForItsExitWhileThePageBelowIsCurrent)
{
    ExitFixture f;
    const QString today = f.pages.currentKey();
    f.router.push("/tasks/1");
    QSignalSpy current(&f.pages, &PageStack::currentChanged);

    EXPECT_TRUE(f.pages.pop());
    EXPECT_EQ(namesOf(f.pages), (QStringList{"/today", "/tasks/:id"}));
    EXPECT_TRUE(leavingAt(f.pages, 1));
    EXPECT_EQ(f.pages.currentKey(), today);
    EXPECT_FALSE(f.pages.canPop()) << "a leaving page is no page to go back from";
    EXPECT_EQ(current.count(), 1);

    f.scheduler.advance(249ms);
    EXPECT_EQ(f.pages.count(), 2) << "a rise-in page leaves over 250 ms";
    f.scheduler.advance(1ms);
    EXPECT_EQ(namesOf(f.pages), QStringList{"/today"});
    EXPECT_EQ(current.count(), 1) << "the current page did not change when the exit ended";
    EXPECT_EQ(f.resets.count(), 0);
}

TEST(PageStack, WhichPoppedPagesPlayAnExit)
{
    struct Case {
        const char *name;
        const char *pushed;
        std::function<void(ExitFixture &)> leave;
        bool reducedMotion;
        int leavingCount; // rows marked leaving right after
    };
    const Case cases[] = {
        {"rise-in page under reduced motion", "/tasks/1", [](ExitFixture &f) { f.router.pop(); }, true, 0},
        {"instant page", "/inbox", [](ExitFixture &f) { f.router.pop(); }, false, 0},
        {"replaced by a go, not popped", "/tasks/1", [](ExitFixture &f) { f.router.go("/inbox"); }, false, 0},
        {"standard page, over the style's exit", "/settings", [](ExitFixture &f) { f.router.pop(); }, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExitFixture f;
        f.reducedMotion = c.reducedMotion;
        f.router.push(QString::fromLatin1(c.pushed));
        c.leave(f);
        int leaving = 0;
        for (int row = 0; row < f.pages.count(); ++row)
            leaving += leavingAt(f.pages, row) ? 1 : 0;
        EXPECT_EQ(leaving, c.leavingCount);
        EXPECT_EQ(f.pages.count(), int(f.router.stack().size()) + c.leavingCount);
        f.scheduler.advance(140ms);
        EXPECT_EQ(f.pages.count(), int(f.router.stack().size()));
    }
}

TEST(PageStack, ANavigationDuringAnExitEndsItAtOnce)
{
    struct Case {
        const char *name;
        std::function<void(ExitFixture &)> during;
        QStringList rows;
        int leavingRow; // -1: none
    };
    const Case cases[] = {
        {"a push", [](ExitFixture &f) { f.router.push("/tasks/3"); }, {"/today", "/tasks/:id", "/tasks/:id"}, -1},
        {"another pop: only the newly popped page leaves",
         [](ExitFixture &f) { f.router.pop(); },
         {"/today", "/tasks/:id"},
         1},
        {"a go", [](ExitFixture &f) { f.router.go("/inbox"); }, {"/inbox"}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExitFixture f;
        f.router.push("/tasks/1");
        f.router.push("/tasks/2");
        f.router.pop();
        ASSERT_TRUE(leavingAt(f.pages, 2));
        f.scheduler.advance(100ms);
        c.during(f);
        EXPECT_EQ(namesOf(f.pages), c.rows);
        for (int row = 0; row < f.pages.count(); ++row)
            EXPECT_EQ(leavingAt(f.pages, row), row == c.leavingRow) << row;
        EXPECT_EQ(f.pages.currentKey(), f.router.current().page.key);
        f.scheduler.advance(250ms);
        EXPECT_EQ(f.pages.count(), int(f.router.stack().size()));
        EXPECT_EQ(f.resets.count(), 0);
    }
}

} // namespace
} // namespace quellory
