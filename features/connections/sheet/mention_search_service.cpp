/*
 * Answers a mention search from two sources: items already listed on the device, scored here, and
 * the service. The candidates provider gathers the local items from the list providers, and the
 * search provider builds a service object around them; both are rebuilt when something they watch
 * changes. A search takes its local matches first, then asks the service and merges the two,
 * falling back to the local ones on an API error. Excluded kinds are removed from both sources.
 */
#include "features/connections/sheet/mention_search_service.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "features/goals/public/goal_providers.h"
#include "core/items/organisation/organisation_data.h"
#include "features/people/public/people_lists.h"
#include "features/tasks/public/detail_seams.h"
#include "features/tasks/public/mention_search.h"

#include <algorithm>
#include <exception>

namespace quellory {

namespace {

SearchResult candidate(const QString &kind, const QString &id, const QString &name, bool archived)
{
    SearchResult result;
    result.id = id;
    result.entityType = kind;
    result.name = name;
    result.archived = archived;
    return result;
}

// Every listed row of one kind; with `skipFlagged` the rows `flag` marks are left out, else they
// are kept as archived (never a local match).
template <class T, class Name, class Flag>
void addCandidates(std::vector<SearchResult> &candidates, QStringView kind, const AsyncValue<DecodedList<T>> &list,
                   Name name, Flag flag, bool skipFlagged = false)
{
    // A list that has no value yet adds nothing; since the caller watches it, the candidates are
    // built again when it changes.
    const DecodedList<T> *rows = list.valueOrNull();
    if (!rows)
        return;
    for (const auto &row : *rows) {
        if (skipFlagged && flag(*row))
            continue;
        // With `skipFlagged` the flagged rows are already gone here, so archived is false for the
        // rest. Without it, an archived habit is added with archived set, and localMatches passes
        // over it.
        candidates.push_back(candidate(kind.toString(), row->id, name(*row), !skipFlagged && flag(*row)));
    }
}

} // namespace

MentionSearchService::MentionSearchService(std::shared_ptr<HttpClient> client, std::vector<SearchResult> candidates,
                                           QSet<QString> excluded)
    : m_client(std::move(client)), m_excluded(std::move(excluded))
{
    for (SearchResult &result : candidates) {
        // Dropped once here, so localMatches needs no check of its own; the service's answers are
        // filtered after each search.
        if (!m_excluded.contains(result.entityType))
            m_candidates.push_back(std::move(result));
    }
}

std::vector<SearchResult> MentionSearchService::localMatches(const QString &query, const QStringList &kinds) const
{
    // Blank means no local matches, but search still sends the blank query to the service, as
    // happens when the sheet opens.
    if (query.trimmed().isEmpty())
        return {};
    // Points into m_candidates to avoid copying every scored item; the list doesn't change while
    // this runs.
    std::vector<std::pair<int, const SearchResult *>> scored;
    for (const SearchResult &result : m_candidates) {
        if (result.archived || (!kinds.isEmpty() && !kinds.contains(result.entityType)))
            continue;
        const int score = mentionMatchScore(result.name, query);
        if (score >= 1)
            scored.emplace_back(score, &result);
    }
    // Stable, so equal scores keep candidate order: a person and a task that both score 2 stay in
    // that order, behind a note that scores 3.
    std::ranges::stable_sort(scored, [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<SearchResult> matches;
    for (const auto &[score, result] : scored) {
        // The limit is applied after sorting, so it keeps the best eight and not the first eight
        // found.
        if (matches.size() == std::size_t(kMentionMatchLimit))
            break;
        matches.push_back(*result);
    }
    return matches;
}

QCoro::Task<std::vector<SearchResult>> MentionSearchService::search(QString query, CancelToken cancel,
                                                                    QStringList kinds) const
{
    std::vector<SearchResult> local = localMatches(query, kinds);
    // Copied into the coroutine frame, like the local matches, so that nothing after the await
    // reads members.
    const QSet<QString> excluded = m_excluded;
    std::vector<SearchResult> service;
    try {
        service = co_await searchMentions(m_client, query, cancel, kinds);
    } catch (const ApiError &) {
        // A cancelled search must end as cancelled; answering with local matches would make it
        // look finished. Errors other than ApiError pass through to the caller as well.
        if (cancel.isCancelled())
            throw;
        co_return local;
    }
    std::erase_if(service, [&excluded](const SearchResult &match) { return excluded.contains(match.entityType); });
    // The limit applies to the merged list too, so both sources together give at most eight.
    co_return mergeMentionResults(service, local, {}, kMentionMatchLimit);
}

const Provider<std::vector<SearchResult>> mentionCandidatesProvider(
    QStringLiteral("mentionCandidatesProvider"), [](Ref &ref) {
        std::vector<SearchResult> candidates;
        // Watched once for all notes and used below by id; a note without an entry there keeps its
        // own title.
        const QHash<QString, QString> noteTitles = ref.watch(noteTitlesByIdProvider);
        const auto archived = [](const auto &row) { return row.archivedAt.has_value(); };
        const auto never = [](const auto &) { return false; };
        const auto named = [](const auto &row) { return row.name; };
        const auto titled = [](const auto &row) { return row.title; };
        // The order of these calls is the order among local matches with equal scores, so moving
        // one changes what the user sees first.
        addCandidates(candidates, u"person", ref.watch(peopleProvider), named, archived);
        addCandidates(candidates, u"organization", ref.watch(organizationsProvider), named, archived);
        addCandidates(candidates, u"note", ref.watch(notesProvider),
                      [&noteTitles](const Note &note) { return noteTitles.value(note.id, note.title); }, archived);
        addCandidates(candidates, u"task", ref.watch(tasksProvider), titled, never);
        addCandidates(candidates, u"project", ref.watch(projectsProvider), named, archived);
        // The system areas are no place to link to.
        addCandidates(candidates, u"area", ref.watch(areasWithProjectsProvider), named,
                      [](const AreaWithProjects &area) { return area.isSystem; }, true);
        addCandidates(candidates, u"goal", ref.watch(goalsProvider), titled, archived);
        addCandidates(candidates, u"habit", ref.watch(habitsProvider), titled, archived);
        return candidates;
    });

const Provider<std::shared_ptr<MentionSearchService>> mentionSearchProvider(
    QStringLiteral("mentionSearchProvider"), [](Ref &ref) {
        // A rebuild makes a new service object; a search already running keeps the one it started
        // with through its shared pointer.
        return std::make_shared<MentionSearchService>(ref.watch(apiClientProvider), ref.watch(mentionCandidatesProvider));
    });

} // namespace quellory
