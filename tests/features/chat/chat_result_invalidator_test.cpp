// What an assistant's tool result refreshes: the groups of its result type, refetched together and
// then invalidated, one result after another, a failure logged without stopping the next one, and
// nothing once the window's container is gone.

#include "features/chat/tools/chat_result_invalidator.h"

#include "core/store/collections/refresh_groups.h"
#include "platform/async/detach.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

using enum InvalidationGroup;

// The groups are compared as vectors, so their order counts too. Types that only read, unknown
// types and a missing type all give an empty list, which means no refetch.
TEST(ToolResultRefreshSetTest, WritesRefreshWhatTheyTouchAndReadsNothing)
{
    const struct {
        std::optional<QString> type;
        std::vector<InvalidationGroup> groups;
    } cases[] = {
        {QStringLiteral("task_completed"), {tasks, completedTasks, goals, gamification}},
        {QStringLiteral("task_updated"), {tasks, completedTasks}},
        {QStringLiteral("project_updated"), {projects, areas, tasks}},
        {QStringLiteral("section_deleted"), {sections, tasks}},
        {QStringLiteral("tag_added"), {tags, entityTags}},
        {QStringLiteral("calendar_event_deleted"), {calendarEvents}},
        {QStringLiteral("memory_merged"), {memories}},
        {QStringLiteral("weather"), {}},
        {QStringLiteral("task_list"), {}},
        {QStringLiteral("Task_Created"), {}}, // the exact text only
        {QStringLiteral("no_such_type"), {}},
        {std::nullopt, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toolResultRefreshSet(c.type), c.groups) << c.type.value_or(QStringLiteral("(none)")).toStdString();
}

// Each group's refetch is recorded and waits until the test lets it finish; "boom" throws.
class ChatResultInvalidatorTest : public ::testing::Test {
protected:
    // Replaces the real work of every group with a recorder, before any test asks for a refresh.
    // The callbacks hold a plain pointer to the fixture, so they must not run after it is gone.
    ChatResultInvalidatorTest()
    {
        auto registry = container->read(refreshRegistryProvider);
        for (const auto group : allInvalidationGroups()) {
            registry->addGroupRefresher(group, [this, group](ProviderContainer &, RequestContext) {
                return refetch(this, group);
            });
        }
        // Invalidators are registered by collection name, not by group, so the names are worked
        // out from the full set of groups.
        for (const QString &name : changedCollectionsInvalidationTargets(allInvalidationGroups()))
            registry->setInvalidator(name, [this, name](ProviderContainer &) { events << QStringLiteral("invalidate ") + name; });
    }
    // Disposes in the body, while the events and the gate still exist; as members they are
    // destroyed before the container. The check is for the test that has already disposed it.
    ~ChatResultInvalidatorTest() override
    {
        if (!container->isDisposed())
            container->dispose();
    }

    // A static coroutine with parameters, because parameters are copied into the coroutine frame,
    // while a lambda's captures would live only as long as the lambda object.
    static QCoro::Task<bool> refetch(ChatResultInvalidatorTest *test, InvalidationGroup group)
    {
        test->events << QStringLiteral("fetch ") + enumName(group);
        // Takes the future of the current gate before waiting, so a later swap of the gate does
        // not affect a refetch that is already under way.
        const SharedFuture<> gate = test->gate.future();
        co_await gate.task();
        // Checked after the wait, so the failure arrives late, from a refetch that was already
        // running.
        if (group == test->failing)
            throw std::runtime_error("boom");
        co_return true;
    }
    // Returns with the refetches still waiting at the gate, which lets a test look at the events
    // halfway through.
    void refresh(const char *type)
    {
        detach(container->read(chatResultInvalidatorProvider)->refresh(QString::fromLatin1(type)),
               QStringLiteral("test"));
        scheduler.runMicrotasks();
    }
    // Lets the refetches waiting now finish.
    void release()
    {
        // The new gate must be in place before the old one completes. Refetches started by the
        // microtasks below then wait on the new one, so one release ends one round; otherwise the
        // next result would run straight through.
        Completer<> open = std::exchange(gate, Completer<>());
        open.complete();
        scheduler.runMicrotasks();
    }
    QStringList fetchesIn(const QStringList &lines) const { return lines.filter(QStringLiteral("fetch ")); }

    // Declared before the container that is built on it, so it is destroyed after it.
    VirtualScheduler scheduler;
    std::unique_ptr<ProviderContainer> container = std::make_unique<ProviderContainer>(scheduler);
    Completer<> gate;
    std::optional<InvalidationGroup> failing;
    QStringList events;
};

TEST_F(ChatResultInvalidatorTest, AResultRefetchesItsGroupsTogetherThenInvalidatesTheirLists)
{
    refresh("task_completed");
    EXPECT_EQ(events, (QStringList{"fetch tasks", "fetch completedTasks", "fetch goals", "fetch gamification"}))
        << "all at once, nothing invalidated while they run";
    release();
    // The first four events are the fetches checked above, so the rest came after the release.
    const QStringList invalidated = events.mid(4);
    EXPECT_FALSE(invalidated.isEmpty());
    for (const QString &name : changedCollectionsInvalidationTargets({tasks, completedTasks, goals, gamification}))
        EXPECT_TRUE(invalidated.contains(QStringLiteral("invalidate ") + name)) << name.toStdString();

    events.clear();
    // These need no release: with no groups to refetch, nothing would wait at the gate.
    for (const char *type : {"weather", "task_list", "unknown"})
        refresh(type);
    EXPECT_TRUE(events.isEmpty()) << events.join(u',').toStdString();
}

TEST_F(ChatResultInvalidatorTest, ResultsRefreshInTheirOrderAndAFailureLetsTheNextRun)
{
    LogCapture log;
    // Only the second of the three results refetches notes, so the failure has one result before
    // it and one after it.
    failing = notes;
    refresh("task_created");
    refresh("note_updated");
    refresh("goal_created");
    EXPECT_EQ(fetchesIn(events), QStringList{"fetch tasks"}) << "the second waits for the first";
    release();
    EXPECT_EQ(fetchesIn(events), (QStringList{"fetch tasks", "fetch notes"}));
    // This release makes the notes refetch throw. The failure is logged, and the goals refetch
    // starts in the same run of microtasks.
    release();
    EXPECT_TRUE(log.contains(QStringLiteral("[ChatResultInvalidator] note_updated refresh failed: boom")))
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(fetchesIn(events), (QStringList{"fetch tasks", "fetch notes", "fetch goals"}));
    release();
    EXPECT_TRUE(events.last().startsWith(QStringLiteral("invalidate "))) << "the third ran to its end";
}

TEST_F(ChatResultInvalidatorTest, ARefreshEndingAfterTheContainerWentChangesNothing)
{
    refresh("task_created");
    refresh("note_created");
    // Drops the "fetch tasks" recorded before the disposal, so what remains was caused by the
    // releases.
    events.clear();
    container->dispose();
    release();
    // The first release ends the refetch that was waiting. The second would let the note result
    // finish and invalidate, had it started after all.
    release();
    EXPECT_TRUE(events.filter(QStringLiteral("invalidate ")).isEmpty()) << events.join(u',').toStdString();
    EXPECT_FALSE(events.contains(QStringLiteral("fetch notes"))) << "the next one never starts";
}

} // namespace
} // namespace quellory
