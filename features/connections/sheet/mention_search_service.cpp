#include "features/connections/sheet/mention_search_service.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "features/goals/goal_providers.h"
#include "features/organisation/areas/organisation_data.h"
#include "features/people/people_lists.h"
#include "features/tasks/detail/detail_seams.h"
#include "features/tasks/pickers/mention_search.h"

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

template <class T> const DecodedList<T> *listOf(const AsyncValue<DecodedList<T>> &value)
{
    return value.valueOrNull();
}

} // namespace

int mentionMatchScore(const QString &name, const QString &query)
{
    const QString wanted = query.trimmed().toLower();
    const QString named = name.toLower();
    if (wanted.isEmpty() || named.isEmpty())
        return 0;
    if (named == wanted)
        return 3;
    if (named.startsWith(wanted))
        return 2;
    return named.contains(wanted) ? 1 : 0;
}

std::vector<SearchResult> mergeMentionMatches(const std::vector<SearchResult> &service,
                                              const std::vector<SearchResult> &local)
{
    std::vector<SearchResult> merged;
    QSet<QString> named;
    for (const SearchResult &match : service) {
        merged.push_back(match);
        named.insert(match.entityType + QLatin1Char(':') + match.id);
    }
    for (const SearchResult &match : local) {
        if (!named.contains(match.entityType + QLatin1Char(':') + match.id))
            merged.push_back(match);
    }
    if (merged.size() > std::size_t(kMentionMatchLimit))
        merged.resize(std::size_t(kMentionMatchLimit));
    return merged;
}

MentionSearchService::MentionSearchService(std::shared_ptr<HttpClient> client, std::vector<SearchResult> candidates,
                                           QSet<QString> excluded)
    : m_client(std::move(client)), m_excluded(std::move(excluded))
{
    for (SearchResult &result : candidates) {
        if (!m_excluded.contains(result.entityType))
            m_candidates.push_back(std::move(result));
    }
}

std::vector<SearchResult> MentionSearchService::localMatches(const QString &query, const QStringList &kinds) const
{
    if (query.trimmed().isEmpty())
        return {};
    std::vector<std::pair<int, const SearchResult *>> scored;
    for (const SearchResult &result : m_candidates) {
        if (result.archived || (!kinds.isEmpty() && !kinds.contains(result.entityType)))
            continue;
        const int score = mentionMatchScore(result.name, query);
        if (score >= 1)
            scored.emplace_back(score, &result);
    }
    std::ranges::stable_sort(scored, [](const auto &a, const auto &b) { return a.first > b.first; });
    std::vector<SearchResult> matches;
    for (const auto &[score, result] : scored) {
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
    const QSet<QString> excluded = m_excluded;
    std::vector<SearchResult> service;
    try {
        service = co_await searchMentions(m_client, query, cancel, kinds);
    } catch (const ApiError &) {
        if (cancel.isCancelled())
            throw;
        co_return local;
    }
    std::erase_if(service, [&excluded](const SearchResult &match) { return excluded.contains(match.entityType); });
    co_return mergeMentionMatches(service, local);
}

const Provider<std::vector<SearchResult>> mentionCandidatesProvider(
    QStringLiteral("mentionCandidatesProvider"), [](Ref &ref) {
        std::vector<SearchResult> candidates;
        const auto peopleState = ref.watch(peopleProvider);
        if (const auto *people = listOf(peopleState)) {
            for (const auto &person : *people)
                candidates.push_back(candidate(QStringLiteral("person"), person->id, person->name, person->archivedAt.has_value()));
        }
        const auto organisationsState = ref.watch(organizationsProvider);
        if (const auto *organisations = listOf(organisationsState)) {
            for (const auto &organisation : *organisations)
                candidates.push_back(candidate(QStringLiteral("organization"), organisation->id, organisation->name,
                                               organisation->archivedAt.has_value()));
        }
        const QHash<QString, QString> noteTitles = ref.watch(noteTitlesByIdProvider);
        const auto notesState = ref.watch(notesProvider);
        if (const auto *notes = listOf(notesState)) {
            for (const auto &note : *notes)
                candidates.push_back(candidate(QStringLiteral("note"), note->id, noteTitles.value(note->id, note->title),
                                               note->archivedAt.has_value()));
        }
        const auto tasksState = ref.watch(tasksProvider);
        if (const auto *tasks = listOf(tasksState)) {
            for (const auto &task : *tasks)
                candidates.push_back(candidate(QStringLiteral("task"), task->id, task->title, false));
        }
        const auto projectsState = ref.watch(projectsProvider);
        if (const auto *projects = listOf(projectsState)) {
            for (const auto &project : *projects)
                candidates.push_back(candidate(QStringLiteral("project"), project->id, project->name,
                                               project->archivedAt.has_value()));
        }
        const auto areasState = ref.watch(areasWithProjectsProvider);
        if (const auto *areas = listOf(areasState)) {
            for (const auto &area : *areas) {
                if (!area->isSystem)
                    candidates.push_back(candidate(QStringLiteral("area"), area->id, area->name, false));
            }
        }
        const auto goalsState = ref.watch(goalsProvider);
        if (const auto *goals = listOf(goalsState)) {
            for (const auto &goal : *goals)
                candidates.push_back(candidate(QStringLiteral("goal"), goal->id, goal->title, goal->archivedAt.has_value()));
        }
        const auto habitsState = ref.watch(habitsProvider);
        if (const auto *habits = listOf(habitsState)) {
            for (const auto &habit : *habits)
                candidates.push_back(candidate(QStringLiteral("habit"), habit->id, habit->title, habit->archivedAt.has_value()));
        }
        return candidates;
    });

const Provider<std::shared_ptr<MentionSearchService>> mentionSearchProvider(
    QStringLiteral("mentionSearchProvider"), [](Ref &ref) {
        return std::make_shared<MentionSearchService>(ref.watch(apiClientProvider), ref.watch(mentionCandidatesProvider));
    });

} // namespace quellory
