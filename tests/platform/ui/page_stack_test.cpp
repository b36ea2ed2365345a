#include "platform/ui/page_stack.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <gtest/gtest.h>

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

} // namespace
} // namespace quellory
