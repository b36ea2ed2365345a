/*
 * Looks up which provider groups a collection's rows affect, in a table built on the first call
 * and shared afterwards. Names must match exactly, including case.
 */
#include "core/sync/refresh/change_groups.h"

#include <map>

namespace quellory {

const std::vector<InvalidationGroup> &changeGroupsOf(const QString &collection)
{
    using enum InvalidationGroup;
    // Groups may appear under several names: "habits" and "habit_checkins" both give habits and
    // gamification, and the set-building overload merges them.
    static const std::map<QString, std::vector<InvalidationGroup>> table{
        {QStringLiteral("tasks"), {tasks, completedTasks, gamification}},
        {QStringLiteral("goals"), {goals, gamification}},
        {QStringLiteral("habits"), {habits, gamification}},
        {QStringLiteral("habit_checkins"), {habits, gamification}},
        {QStringLiteral("notes"), {notes, journal}},
        {QStringLiteral("people"), {people}},
        {QStringLiteral("organizations"), {organizations}},
        {QStringLiteral("projects"), {projects}},
        {QStringLiteral("areas"), {areas}},
        {QStringLiteral("tags"), {tags, entityTags}},
        {QStringLiteral("entity_tags"), {entityTags}},
        {QStringLiteral("filters"), {filters}},
        {QStringLiteral("favorites"), {favorites}},
        {QStringLiteral("sections"), {sections}},
        {QStringLiteral("attachments"), {attachments}},
        {QStringLiteral("links"), {links}},
    };
    // The function returns a reference, so the empty answer must outlive the call too.
    static const std::vector<InvalidationGroup> none;
    const auto found = table.find(collection);
    return found == table.end() ? none : found->second;
}

} // namespace quellory
