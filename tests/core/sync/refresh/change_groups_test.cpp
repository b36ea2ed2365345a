#include "core/sync/refresh/change_groups.h"
#include "core/sync/refresh/group_retry_backoff.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using enum InvalidationGroup;

TEST(ChangeGroups, EachFeedCollectionNamesItsGroups)
{
    const struct {
        const char *collection;
        std::vector<InvalidationGroup> groups;
    } cases[] = {
        {"tasks", {tasks, completedTasks, gamification}},
        {"goals", {goals, gamification}},
        {"habits", {habits, gamification}},
        {"habit_checkins", {habits, gamification}},
        {"notes", {notes, journal}},
        {"people", {people}},
        {"organizations", {organizations}},
        {"projects", {projects}},
        {"areas", {areas}},
        {"tags", {tags, entityTags}},
        {"entity_tags", {entityTags}},
        {"filters", {filters}},
        {"favorites", {favorites}},
        {"sections", {sections}},
        {"attachments", {attachments}},
        {"links", {links}},
        {"chat_sessions", {}},
        {"task", {}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(changeGroupsOf(QString::fromLatin1(c.collection)), c.groups) << c.collection;
}

TEST(ChangeGroups, UnionKeepsDeclarationOrderWithoutRepeats)
{
    const std::set<QString> names{"links", "habits", "tasks", "goals", "unknown"};
    const auto groups = changeGroupsOf(names);
    EXPECT_EQ(std::vector<InvalidationGroup>(groups.begin(), groups.end()),
              (std::vector<InvalidationGroup>{tasks, completedTasks, goals, habits, gamification, links}));
}

TEST(GroupRetryBackoff, AKeptFailingGroupIsRetriedAtGrowingIntervalsUpToHalfAnHour)
{
    GroupRetryBackoff backoff;
    const TimePoint start{std::chrono::hours(1000)};
    const std::set<InvalidationGroup> failing{habits};
    // Retry instants after the first one, as offsets in minutes: 1, 2, 4, 8, 16, then every 30.
    const int gaps[] = {1, 2, 4, 8, 16, 30, 30, 30, 30, 30, 30, 30};
    TimePoint now = start;
    EXPECT_EQ(backoff.takeDue(failing, now), failing) << "at once";
    for (int gap : gaps) {
        const TimePoint due = now + std::chrono::minutes(gap);
        EXPECT_TRUE(backoff.takeDue(failing, due - 1s).empty()) << "a second early, gap " << gap;
        EXPECT_EQ(backoff.takeDue(failing, due), failing) << "gap " << gap;
        now = due;
    }
}

TEST(GroupRetryBackoff, RecoveredGroupsAndAClearStartAfresh)
{
    GroupRetryBackoff backoff;
    const TimePoint t0{std::chrono::hours(1000)};
    EXPECT_EQ(backoff.takeDue({tasks, notes}, t0), (std::set{tasks, notes}));
    EXPECT_EQ(backoff.takeDue({tasks, notes}, t0 + 30s), (std::set<InvalidationGroup>{}));

    // notes recovered (or was refetched for a change): its spacing is forgotten.
    EXPECT_EQ(backoff.takeDue({tasks}, t0 + 40s), (std::set<InvalidationGroup>{}));
    EXPECT_EQ(backoff.takeDue({tasks, notes}, t0 + 50s), (std::set{notes}));

    // Each group keeps its own spacing: tasks is due after 60 s, notes only after 110 s.
    EXPECT_EQ(backoff.takeDue({tasks, notes}, t0 + 60s), (std::set{tasks}));

    backoff.clear();
    EXPECT_EQ(backoff.takeDue({tasks, notes}, t0 + 61s), (std::set{tasks, notes})) << "connection came back";
}

} // namespace
} // namespace quellory
