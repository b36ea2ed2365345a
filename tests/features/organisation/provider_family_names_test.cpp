/*
 * Checks the text that name() gives for members of several provider families, with keys ranging
 * from a plain string to structs holding enums, an absent optional or a date. The providers are
 * only built and named, never read, so the test needs no container and no service.
 */
#include "features/organisation/public/favorites_notifier.h"
#include "ui/actions/task_action_seams.h"
#include "features/organisation/public/entity_tags_cache.h"
#include "core/items/lookups/item_lookups.h"
#include "features/tasks/public/task_detail_providers.h"
#include "core/items/lists/task_list_providers.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// The names the container prints in diagnostics and logs, from the application's own families: a
// single argument is wrapped in parentheses, a key of several values prints its own.
TEST(ProviderFamilyNames, MembersOfTheAppsFamiliesPrintTheirArgumentOnce)
{
    struct Case {
        QString name;
        const char *expected;
    };
    // An absent optional prints as "null", an enum value with its type in front, and a date with a
    // midnight time: QDate(2024, 3, 7) becomes "2024-03-07 00:00:00.000".
    const Case cases[] = {
        {projectTasksProvider(QStringLiteral("p1")).name(), "projectTasksProvider(p1)"},
        {isFavoritedProvider(FavoriteKey{QStringLiteral("p1"), FavoriteType::project}).name(),
         "isFavoritedProvider(p1, FavoriteType.project)"},
        {sectionTasksProvider(SectionTasksKey{QStringLiteral("p1"), QStringLiteral("s1")}).name(),
         "sectionTasksProvider(p1, s1)"},
        {taskParentProvider(TaskParentKey{QStringLiteral("t1"), std::nullopt}).name(),
         "taskParentProvider(t1, null)"},
        {cachedEntityTagIdsProvider(TaggedEntity{TaggableEntityType::note, QStringLiteral("n1")}).name(),
         "cachedEntityTagIdsProvider(TaggableEntityType.note, n1)"},
        {suggestionsCountProvider(EntityReference{QStringLiteral("task"), QStringLiteral("t1")}).name(),
         "suggestionsCountProvider(task, t1)"},
        {tasksForDateRangeProvider(DateRangeKey{QDate(2024, 3, 7), 7}).name(),
         "tasksForDateRangeProvider(2024-03-07 00:00:00.000, 7)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.name.toStdString(), c.expected);
}

} // namespace
} // namespace quellory
