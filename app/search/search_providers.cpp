/*
 * Turns the typed query and its switches into search results through a chain of providers.
 * runSearch() waits out the typing pause, asks the service through askService(), and falls back to
 * the items held on the device when the service cannot be reached. filterResults() then narrows
 * that answer by kind as a separate step, so changing the filter does not search again. What a
 * function watches makes it run again, while what it merely reads does not.
 */
#include "app/search/search_providers.h"

#include "app/search/local_search.h"
#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/store/collections/collection_providers.h"
#include "core/types/small_helpers.h"
#include "features/organisation/public/tag_collections.h"
#include "features/people/public/people_lists.h"

#include <utility>

namespace quellory {

namespace {

// A list without a value yet counts as empty, so local search can work with whichever lists are
// ready. The decay strips the const reference from the dereferenced type, so both branches yield a
// list by value.
template <typename List> auto loadedOrEmpty(const List &list)
{
    const auto *items = list.valueOrNull();
    return items ? *items : std::decay_t<decltype(*items)>();
}

LocalSearchItems watchStoredItems(Ref &ref)
{
    // The lists fill the struct by position, so their order here has to follow the order of its
    // fields.
    return {loadedOrEmpty(ref.watch(tasksProvider)),    loadedOrEmpty(ref.watch(notesProvider)),
            loadedOrEmpty(ref.watch(projectsProvider)), loadedOrEmpty(ref.watch(habitsProvider)),
            loadedOrEmpty(ref.watch(tagsProvider)),     loadedOrEmpty(ref.watch(peopleProvider)),
            loadedOrEmpty(ref.watch(organizationsProvider))};
}

QCoro::Task<SearchResponse> askService(Ref ref, QString query, CancelToken cancel, bool includeArchived,
                                       QString status)
{
    auto repository = ref.read(searchRepositoryProvider);
    // The trimmed length picks the call, but the query is sent as typed: " ab " counts as 2 and
    // goes to the keyword search, "abc" counts as 3 and goes to the hybrid one.
    if (trimText(query).size() < kHybridSearchMinLength) {
        SearchResponse response = co_await repository->keywordSearch(query, cancel, includeArchived, status);
        co_return response;
    }
    HybridSearchResponse hybrid = co_await repository->search(query, cancel, includeArchived, status);
    SearchResponse response = toSearchResponse(hybrid);
    co_return response;
}

QCoro::Task<SearchResponse> runSearch(Ref ref)
{
    // All three inputs are watched before the early return and before any wait, so a change to any
    // of them starts a new run even if this one ends early.
    const QString query = ref.watch(searchQueryProvider);
    const bool includeCompleted = ref.watch(includeCompletedTasksProvider);
    const bool includeArchived = ref.watch(includeArchivedProvider);
    const QString trimmed = trimText(query);
    if (trimmed.isEmpty())
        co_return SearchResponse{};

    // Cancelled as soon as a newer run (or the provider's release) ends this build.
    const CancelToken cancel = ref.cancelToken();
    // With "mi" typed at 0 ms and "mil" at 200 ms, the first run is cancelled during its wait and
    // the second asks the service at about 500 ms.
    co_await ref.scheduler().sleep(kSearchDebounce, cancel);
    // The mounted check comes first so that an ended build does not read a provider. Throwing here
    // means an outdated query neither reaches the service nor yields a result.
    if (!ref.mounted() || ref.read(searchQueryProvider) != query)
        throw SearchQueryChanged();

    // Only ApiError is handled here. An answer that arrives but cannot be read raises
    // RecordReadError, which passes through and does not start the local search.
    try {
        SearchResponse response =
            co_await askService(ref, query, cancel, includeArchived, searchStatusWord(includeCompleted));
        co_return response;
    } catch (const ApiError &error) {
        // No network, a service that does not answer, or one the client stopped asking after
        // failures: the answer comes from the store, so the items the device holds are found.
        if (!(error.isNetworkFailure || error.isCircuitOpen) || cancel.isCancelled() || !ref.mounted())
            throw;
    }
    // Read, not watched: a later change to the stored items does not run the search again.
    SearchResponse stored = localSearch(ref.read(storedSearchItemsProvider), query, includeCompleted, includeArchived);
    // Only part of the user's items are searched: some matches may be missing.
    stored.degraded = true;
    co_return stored;
}

// Without a kind the whole list passes; otherwise the matching entries keep their order.
RecordList<SearchResult> ofKind(const RecordList<SearchResult> &results, const std::optional<QString> &kind)
{
    if (!kind)
        return results;
    RecordList<SearchResult> kept;
    for (const auto &result : results) {
        if (result->entityType == *kind)
            kept.append(result);
    }
    return kept;
}

QCoro::Task<RecordList<SearchResult>> filterResults(Ref ref)
{
    // Watched before the wait, so a filter change during a running search is noticed as well.
    const std::optional<QString> kind = ref.watch(searchFilterProvider);
    SearchResponse response = co_await ref.watchFuture(searchResultsProvider);
    RecordList<SearchResult> kept = ofKind(response.results, kind);
    co_return kept;
}

} // namespace

const StateProvider<QString> searchQueryProvider(QStringLiteral("searchQueryProvider"),
                                                 [](Ref &) { return QString(); });
const StateProvider<std::optional<QString>> searchFilterProvider(QStringLiteral("searchFilterProvider"),
                                                                 [](Ref &) {
                                                                     return std::optional<QString>();
                                                                 });
const StateProvider<bool> includeCompletedTasksProvider(QStringLiteral("includeCompletedTasksProvider"),
                                                        [](Ref &) { return false; });
const StateProvider<bool> includeArchivedProvider(QStringLiteral("includeArchivedProvider"),
                                                  [](Ref &) { return false; });
const Provider<std::shared_ptr<SearchRepository>>
    searchRepositoryProvider(QStringLiteral("searchRepositoryProvider"), [](Ref &ref) {
        // Watching the client gives a new repository when the client is replaced. askService()
        // only reads the repository, so that alone does not repeat a search.
        return std::make_shared<SearchRepository>(ref.watch(apiClientProvider));
    });
const Provider<LocalSearchItems> storedSearchItemsProvider(QStringLiteral("storedSearchItemsProvider"),
                                                           watchStoredItems);
const FutureProvider<SearchResponse> searchResultsProvider(QStringLiteral("searchResultsProvider"),
                                                           runSearch);
const FutureProvider<RecordList<SearchResult>>
    filteredSearchResultsProvider(QStringLiteral("filteredSearchResultsProvider"), filterResults);

} // namespace quellory
