/*
 * Checks which award results become notices and with what text, and how queued notices leave
 * again. Each award is applied together with a source id, which is what lets an undo find and
 * remove the notices it made obsolete. The queue keeps the order of arrival and is read back
 * through the provider container.
 */
#include "features/tasks/public/gamification_notices.h"

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

// Builds an award whose points and level are always the same, so only the level-up flag and the
// achievement names decide the outcome. A name such as Streak yields the key streak and the
// description About Streak.
XpAwardResult award(bool leveledUp, QStringList achievementNames = {})
{
    XpAwardResult result;
    result.xpEarned = 10;
    result.level = 4;
    result.levelName = QStringLiteral("Pathfinder");
    result.leveledUp = leveledUp;
    for (const auto &name : achievementNames) {
        Achievement achievement;
        achievement.key = name.toLower();
        achievement.name = name;
        achievement.description = QStringLiteral("About ") + name;
        result.newAchievements.append(std::make_shared<const Achievement>(achievement));
    }
    return result;
}

QStringList sourcesOf(const GamificationNoticeQueue &queue)
{
    QStringList sources;
    for (const auto &notice : queue)
        sources << notice.sourceId;
    return sources;
}

TEST(GamificationNotices, QueuesOnlyLevelUpsAndNewAchievementsWithTheirText)
{
    struct Case {
        const char *name;
        XpAwardResult award;
        std::optional<QString> text; // none: not queued
    };
    const Case cases[] = {
        {"level up", award(true), "Level up! You're now Pathfinder"},
        {"level up wins over achievements", award(true, {"Early Bird"}), "Level up! You're now Pathfinder"},
        {"first new achievement", award(false, {"Early Bird", "Streak"}), "Early Bird: About Early Bird"},
        {"points only", award(false), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh container per case keeps the queue of one case out of the next, so a size of 1
        // or 0 speaks for this award alone.
        VirtualScheduler scheduler;
        ProviderContainer container(scheduler);
        container.notifier(gamificationNoticesProvider).applyGamificationResult(c.award, "t1");
        const auto &queue = container.read(gamificationNoticesProvider);
        EXPECT_EQ(queue.size(), c.text ? 1u : 0u);
        EXPECT_EQ(gamificationNoticeText(c.award), c.text);
        if (!queue.empty()) {
            EXPECT_EQ(queue.front(), (GamificationNotice{c.award, "t1"}));
        }
    }
    EXPECT_EQ(gamificationNoticeActionLabel, "View");
}

TEST(GamificationNotices, AnUndoBeforeTheToastDropsItsNotices)
{
    VirtualScheduler scheduler;
    ProviderContainer container(scheduler);
    int changes = 0;
    auto subscription =
        container.listen(gamificationNoticesProvider, [&](const auto &, const auto &) { ++changes; });
    auto &notices = container.notifier(gamificationNoticesProvider);
    notices.applyGamificationResult(award(true), "t1");
    notices.applyGamificationResult(award(false, {"Streak"}), "t2");
    // A second notice for t1, not next to the first, so the removal has to look through the whole
    // queue: t1, t2, t1 becomes t2.
    notices.applyGamificationResult(award(false, {"Early Bird"}), "t1");
    ASSERT_EQ(sourcesOf(container.read(gamificationNoticesProvider)), (QStringList{"t1", "t2", "t1"}));

    notices.removeForSource("t1");
    EXPECT_EQ(sourcesOf(container.read(gamificationNoticesProvider)), QStringList{"t2"})
        << "the level-up of the undone completion is never shown";
    // Counted from here because the earlier calls have already raised the counter.
    const int before = changes;
    notices.removeForSource("t1");
    EXPECT_EQ(changes, before) << "nothing matches: the queue is not published again";

    notices.removeFirst();
    EXPECT_TRUE(container.read(gamificationNoticesProvider).empty());
}

} // namespace
} // namespace quellory::testing
