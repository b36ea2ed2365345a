// The goal page's frame over the stand-in service: loading, the goal, "Goal not found", a failed load
// whose shared error view retries, and nothing while the goal's deletion runs.

#include "features/tasks/public/task_detail_actions.h"
#include "ui/errors/error_state_view_model.h"
#include "tests/features/goals/goal_page_fixture.h"

namespace quellory::testing {
namespace {

TEST_F(GoalPageTest, PageStatesFollowTheGoalsLookUp)
{
    addGoal("g1", "Run a marathon");
    const auto page = openPage(QStringLiteral("g1"));
    EXPECT_EQ(page->state(), QStringLiteral("loading")) << "nothing is known before the first answer";
    ASSERT_TRUE(settle([&] { return page->state() == QStringLiteral("ready"); })) << page->state().toStdString();
    EXPECT_EQ(page->titleText(), QStringLiteral("Run a marathon"));

    // While its deletion runs the page is empty, never the goal nor "not found".
    container().notifier(pendingDeleteIdsProvider).set(QSet<QString>{QStringLiteral("g1")});
    EXPECT_EQ(page->state(), QStringLiteral("pending"));
    container().notifier(pendingDeleteIdsProvider).set({});
    EXPECT_EQ(page->state(), QStringLiteral("ready"));

    const auto missing = openPage(QStringLiteral("nope"));
    ASSERT_TRUE(settle([&] { return missing->state() != QStringLiteral("loading"); }));
    EXPECT_EQ(missing->state(), QStringLiteral("missing"));
}

TEST_F(GoalPageTest, AFailedLoadShowsTheFailureAndItsRetryLoadsAgain)
{
    addGoal("g2", "Save");
    failNext("GET", "/goals");
    failNext("GET", "/goals/g2");
    const auto page = openPage(QStringLiteral("g2"));
    ASSERT_TRUE(settle([&] { return page->state() == QStringLiteral("failed"); })) << page->state().toStdString();
    EXPECT_FALSE(page->failureText().isEmpty());
    auto *errorView = qobject_cast<ErrorStateViewModel *>(page->errorState());
    ASSERT_TRUE(errorView);
    EXPECT_FALSE(errorView->message().isEmpty());
    errorView->retry();
    ASSERT_TRUE(settle([&] { return page->state() == QStringLiteral("ready"); })) << page->state().toStdString();
    EXPECT_EQ(page->titleText(), QStringLiteral("Save"));
}

} // namespace
} // namespace quellory::testing
