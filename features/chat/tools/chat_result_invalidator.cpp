/*
 * Maps a tool result's type to the groups of data it changed, then refetches those groups and
 * invalidates their lists. refresh() looks the type up and puts the work on a serial queue; run()
 * does it when its turn comes. The container may go while work waits or is suspended, so the alive
 * token is asked again before each use of the raw container pointer.
 */
#include "features/chat/tools/chat_result_invalidator.h"

#include "core/store/collections/refresh_groups.h"
#include "platform/log/log.h"

#include <map>

namespace quellory {

namespace {

// A type takes part in refreshing only by having an entry here, so a new tool result that changes
// data needs one. Effects on other lists are listed too: completing a task also refreshes goals
// and gamification, and deleting a section also refreshes tasks.
const std::map<QString, std::vector<InvalidationGroup>> &refreshTable()
{
    using enum InvalidationGroup;
    static const std::map<QString, std::vector<InvalidationGroup>> table{
        {QStringLiteral("task_created"), {tasks}},
        {QStringLiteral("task_updated"), {tasks, completedTasks}},
        {QStringLiteral("task_completed"), {tasks, completedTasks, goals, gamification}},
        {QStringLiteral("task_moved"), {tasks}},
        {QStringLiteral("task_restored"), {tasks, completedTasks}},
        {QStringLiteral("recurrence_set"), {tasks}},
        {QStringLiteral("recurrence_cleared"), {tasks}},
        {QStringLiteral("task_deleted"), {tasks, completedTasks}},
        {QStringLiteral("note_created"), {notes}},
        {QStringLiteral("note_updated"), {notes}},
        {QStringLiteral("note_restored"), {notes}},
        {QStringLiteral("note_deleted"), {notes}},
        {QStringLiteral("project_created"), {projects, areas}},
        {QStringLiteral("project_updated"), {projects, areas, tasks}},
        {QStringLiteral("area_created"), {areas}},
        {QStringLiteral("section_created"), {sections}},
        {QStringLiteral("section_updated"), {sections}},
        {QStringLiteral("section_deleted"), {sections, tasks}},
        {QStringLiteral("goal_created"), {goals}},
        {QStringLiteral("goal_updated"), {goals}},
        {QStringLiteral("calendar_event_created"), {calendarEvents}},
        {QStringLiteral("calendar_event_updated"), {calendarEvents}},
        {QStringLiteral("calendar_event_deleted"), {calendarEvents}},
        {QStringLiteral("tag_created"), {tags}},
        {QStringLiteral("tag_added"), {tags, entityTags}},
        {QStringLiteral("tag_removed"), {tags, entityTags}},
        {QStringLiteral("memory_saved"), {memories}},
        {QStringLiteral("memory_merged"), {memories}},
        {QStringLiteral("memory_updated"), {memories}},
        {QStringLiteral("memory_deleted"), {memories}},
    };
    return table;
}

} // namespace

std::vector<InvalidationGroup> toolResultRefreshSet(const std::optional<QString> &resultType)
{
    if (!resultType)
        return {};
    const auto &table = refreshTable();
    const auto found = table.find(*resultType);
    return found == table.end() ? std::vector<InvalidationGroup>{} : found->second;
}

ChatResultInvalidator::ChatResultInvalidator(ProviderContainer *container, ProviderAliveToken alive)
    : m_container(container), m_alive(std::move(alive)), m_queue(QStringLiteral("ChatResultInvalidator"))
{
}

QCoro::Task<> ChatResultInvalidator::refresh(std::optional<QString> resultType)
{
    std::vector<InvalidationGroup> groups = toolResultRefreshSet(resultType);
    // Non-empty groups also prove that `resultType` holds a value, which the dereference below
    // relies on.
    if (groups.empty() || !m_alive.isAlive())
        co_return;
    try {
        // The lambda captures copies and passes them to a static coroutine that takes its
        // parameters by value, so the running work depends on neither this object nor the lambda.
        co_await m_queue.enqueue([container = m_container, alive = m_alive, type = *resultType, groups] {
            return run(container, alive, type, groups);
        });
    } catch (const QueueClosed &) {
        // The window went before this refresh could start.
    }
}

QCoro::Task<> ChatResultInvalidator::run(ProviderContainer *container, ProviderAliveToken alive, QString resultType,
                                         std::vector<InvalidationGroup> groups)
{
    // The check in refresh() may be long past by now, since earlier refreshes ran in between.
    if (!alive.isAlive())
        co_return;
    try {
        // Refetching comes first, so that the lists are invalidated once the new data is there. An
        // exception from it skips the invalidation.
        co_await allSucceeded(refreshGroups(*container, groups));
        // The container may have gone while the refetch was suspended.
        if (alive.isAlive())
            invalidateListsForChangedCollections(*container, groups);
    } catch (...) {
        // The exception ends here, because refresh() catches only QueueClosed and would pass
        // anything else on to its caller.
        logLine(QStringLiteral("[ChatResultInvalidator] ") + resultType + QStringLiteral(" refresh failed: ") +
                exceptionMessage(std::current_exception()));
    }
}

const Provider<std::shared_ptr<ChatResultInvalidator>> chatResultInvalidatorProvider(
    QStringLiteral("chatResultInvalidatorProvider"),
    [](Ref &ref) { return std::make_shared<ChatResultInvalidator>(&ref.container(), ref.aliveToken()); },
    KeepAlive::yes);

} // namespace quellory
