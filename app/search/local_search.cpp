/*
 * Offers the stored lists, one kind after another, to a single collector that tests each name,
 * applies the archive switch and stops accepting at a limit shared by all kinds. The order of the
 * calls in localSearch therefore decides both the order of the answer and which kinds lose out
 * when many items match. The collector is filled first and emptied once at the end, so it serves
 * one search.
 */
#include "app/search/local_search.h"

#include "app/search/search_repository.h"
#include "core/types/enum_table.h"
#include "features/editor/public/plain_text.h"
#include "core/items/tokens/title_tokens.h"

namespace quellory {

namespace {

class LocalMatches {
public:
    LocalMatches(const QString &query, bool includeArchived)
        : m_query(query.trimmed()), m_includeArchived(includeArchived)
    {
    }

    // Adds the item when its name holds the query; `archived` items only when they are asked for.
    void offer(SearchResult result, bool archived)
    {
        // The empty-query test matters because every string contains the empty one: a query of
        // blanks, trimmed to nothing, would otherwise match each name. Mention markup is stripped
        // for the comparison alone; the result keeps its name as stored.
        if (m_results.size() >= kSearchResultLimit || m_query.isEmpty() || (archived && !m_includeArchived) ||
            !plainTextFromMentionMarkup(result.name).contains(m_query, Qt::CaseInsensitive))
            return;
        result.archived = archived;
        m_results.append(std::make_shared<const SearchResult>(std::move(result)));
    }

    // T needs an id and an optional archivedAt. Notes, tasks and tags are offered by hand instead:
    // notes to skip the scratch pad, the other two because they are passed as never archived.
    template <typename T, typename Name>
    void offerAll(const std::vector<std::shared_ptr<const T>> &items, const QString &kind, Name name)
    {
        for (const auto &item : items)
            offer(SearchResult{.id = item->id, .entityType = kind, .name = name(*item)}, item->archivedAt.has_value());
    }

    // Moves the list out, so call it last, after all offers.
    RecordList<SearchResult> take() { return std::move(m_results); }

private:
    QString m_query;
    bool m_includeArchived;
    RecordList<SearchResult> m_results;
};

SearchResult taskResult(const Task &task)
{
    SearchResult result{.id = task.id, .entityType = QStringLiteral("task"), .name = task.title};
    result.dueDate = task.dueDate;
    result.hasDueTime = task.hasDueTime;
    result.priority = enumName(task.priority);
    result.completedAt = task.completedAt;
    return result;
}

} // namespace

SearchResponse localSearch(const LocalSearchItems &items, const QString &query, bool includeCompleted,
                           bool includeArchived)
{
    LocalMatches matches(query, includeArchived);
    for (const auto &task : items.tasks) {
        // Completion is tested here, before the collector, so a skipped task uses up none of the
        // limit.
        if (includeCompleted || !task->completedAt)
            matches.offer(taskResult(*task), false);
    }
    for (const auto &note : items.notes) {
        if (!note->isScratchPad)
            matches.offer({.id = note->id, .entityType = QStringLiteral("note"), .name = noteDisplayTitle(*note)},
                          note->archivedAt.has_value());
    }
    matches.offerAll(items.projects, QStringLiteral("project"), [](const Project &project) { return project.name; });
    matches.offerAll(items.habits, QStringLiteral("habit"), [](const Habit &habit) { return habit.title; });
    for (const auto &tag : items.tags)
        matches.offer({.id = tag->id, .entityType = QStringLiteral("tag"), .name = tag->name}, false);
    matches.offerAll(items.people, QStringLiteral("person"), [](const PersonWithOrg &person) { return person.name; });
    matches.offerAll(items.organizations, QStringLiteral("organization"),
                     [](const Organization &organization) { return organization.name; });
    SearchResponse response;
    response.results = matches.take();
    response.query = query;
    return response;
}

} // namespace quellory
