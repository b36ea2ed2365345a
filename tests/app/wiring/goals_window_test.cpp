// The goals screen in the main window over the stand-in service, driven as a user does: opening
// Goals from the sidebar, creating a goal in the editor, completing it with its celebration,
// dismissing that with Escape, and finding the goal on the archived goals page once archived.

#include "tests/app/wiring/stand_in_window.h"

#include "features/goals/goal_mutations.h"
#include "features/goals/screen/goal_celebration_host.h"
#include "features/settings/archived/archived_page_model.h"
#include "platform/router/router.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

const QString kShots = QStringLiteral("/work/shots/s17-goals");

std::vector<nlohmann::ordered_json> storedGoals(StandInWindow &window)
{
    return window.service.entities().all(QStringLiteral("goals"), window.adaId);
}

TEST(GoalsWindowTest, CreateCompleteCelebrateAndFindTheArchivedGoal)
{
    QDir().mkpath(kShots);
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());

    QQuickItem *navRow = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (navRow = window.shownItem(QStringLiteral("navRow_goals"))) != nullptr; }));
    window.click(navRow);
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals"); }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalsEmptyState")) != nullptr; }));

    // The editor: "Create goal" waits for a title; a count goal needs its target.
    window.click(window.shownItem(QStringLiteral("addGoalTile")));
    QQuickItem *title = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (title = window.shownItem(QStringLiteral("goalTitleField"))) != nullptr; }));
    QQuickItem *create = window.shownItem(QStringLiteral("goalEditorCreate"));
    ASSERT_TRUE(create);
    EXPECT_FALSE(create->isEnabled());
    QTest::qWait(200);
    window.click(title);
    window.type(QStringLiteral("Read books"));
    ASSERT_TRUE(waitUntil([&] { return create->isEnabled(); }));
    window.click(window.shownItem(QStringLiteral("goalType_numeric")));
    QQuickItem *target = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (target = window.shownItem(QStringLiteral("goalTargetField"))) != nullptr; }));
    window.click(create);
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalTargetField")) != nullptr; }))
        << "the editor stays open without a target";
    window.click(target);
    window.type(QStringLiteral("12"));
    window.photograph(kShots, QStringLiteral("goal_editor"));
    window.click(window.shownItem(QStringLiteral("goalEditorCreate")));
    ASSERT_TRUE(waitUntil([&] { return storedGoals(window).size() == 1; }));
    const auto stored = storedGoals(window).front();
    EXPECT_EQ(stored.at("title"), "Read books");
    EXPECT_EQ(stored.at("goal_type"), "numeric");
    EXPECT_EQ(stored.at("target_value"), 12.0);
    const QString id = QString::fromStdString(stored.at("id").get<std::string>());
    EXPECT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalTitleField")) == nullptr; }))
        << "the editor closed";
    // The new goal's page opens; its Back returns to the list.
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/goals/") + id; }));
    QQuickItem *back = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (back = window.shownItem(QStringLiteral("goalBack"))) != nullptr; }));
    window.click(back);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalCard_") + id) != nullptr; }));
    EXPECT_EQ(window.location(), QStringLiteral("/goals"));
    window.photograph(kShots, QStringLiteral("goals_screen"));
    window.click(window.shownItem(QStringLiteral("goalsGridView")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalGridCard_") + id) != nullptr; }));
    window.photograph(kShots, QStringLiteral("goals_grid"));
    window.click(window.shownItem(QStringLiteral("goalsListView")));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalCard_") + id) != nullptr; }));

    // Completing it shows the celebration at once; Escape dismisses it.
    window.click(window.shownItem(QStringLiteral("goalToggle_") + id));
    QQuickItem *celebration = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        celebration = window.shownItem(QStringLiteral("goalCelebration"));
        return celebration != nullptr;
    }));
    QQuickItem *celebrationTitle = window.shownItem(QStringLiteral("goalCelebrationTitle"));
    ASSERT_TRUE(celebrationTitle);
    EXPECT_EQ(celebrationTitle->property("text").toString(), QStringLiteral("Read books"));
    ASSERT_TRUE(waitUntil([&] {
        return !window.service.entities().current(QStringLiteral("goals"), window.adaId, id)->at("completed_at").is_null();
    }));
    QTest::qWait(1700); // the entrance has run
    window.photograph(kShots, QStringLiteral("goal_celebration"));
    window.press(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("goalCelebration")) == nullptr; }));
    EXPECT_FALSE(window.context->providers().read(goalCelebrationProvider));

    // Archived (from the goal's page elsewhere), it is listed on the archived goals page and comes
    // back to the goals screen when unarchived there.
    QCoro::waitFor(window.context->providers().notifier(goalMutationsProvider).setArchived(id, true));
    window.context->router()->go(QStringLiteral("/settings/archived-goals"));
    QQuickItem *row = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (row = window.shownItem(QStringLiteral("archivedRow0"))) != nullptr; }));
    QQuickItem *rowTitle = StandInWindow::shownItem(row, QStringLiteral("archiveRowTitle"));
    ASSERT_TRUE(rowTitle);
    EXPECT_EQ(rowTitle->property("text").toString(), QStringLiteral("Read books"));
    window.click(StandInWindow::shownItem(row, QStringLiteral("archiveRowRestore")));
    ASSERT_TRUE(waitUntil([&] {
        return window.service.entities().current(QStringLiteral("goals"), window.adaId, id)->at("archived_at").is_null();
    }));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("archiveEmptyText")) != nullptr; }));
}

} // namespace
} // namespace quellory::testing
