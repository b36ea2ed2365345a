#pragma once

// Quick find's answer from the device's own copy of the user's items, for when the service cannot
// be reached: the stored items whose name holds the query.

#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/people_links.h"
#include "core/model/tasks_notes.h"

#include <QString>

#include <memory>
#include <vector>

namespace quellory {

// The lists as the store holds them; a list not loaded is empty.
struct LocalSearchItems {
    std::vector<std::shared_ptr<const Task>> tasks;
    std::vector<std::shared_ptr<const Note>> notes;
    std::vector<std::shared_ptr<const Project>> projects;
    std::vector<std::shared_ptr<const Habit>> habits;
    std::vector<std::shared_ptr<const Tag>> tags;
    std::vector<std::shared_ptr<const PersonWithOrg>> people;
    std::vector<std::shared_ptr<const Organization>> organizations;
};

// The items whose plain name holds the trimmed query in any letter case, tasks first, then notes,
// projects, habits, tags, people and organisations, each in its list's order, at most
// kSearchResultLimit. Completed tasks only with `includeCompleted`, archived items only with
// `includeArchived`; the scratch pad never. The answer's query is the query as typed.
SearchResponse localSearch(const LocalSearchItems &items, const QString &query, bool includeCompleted,
                           bool includeArchived);

} // namespace quellory
