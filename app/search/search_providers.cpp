#include "app/search/search_providers.h"

#include "core/api/api_providers.h"
#include "core/types/small_helpers.h"

#include <utility>

namespace quellory {

namespace {

QCoro::Task<SearchResponse> runSearch(Ref ref)
{
    const QString query = ref.watch(searchQueryProvider);
    const bool includeCompleted = ref.watch(includeCompletedTasksProvider);
    const bool includeArchived = ref.watch(includeArchivedProvider);
    const QString trimmed = trimText(query);
    if (trimmed.isEmpty())
        co_return SearchResponse{};

    // Cancelled as soon as a newer run (or the provider's release) ends this build.
    const CancelToken cancel = ref.cancelToken();
    co_await ref.scheduler().sleep(kSearchDebounce, cancel);
    if (!ref.mounted() || ref.read(searchQueryProvider) != query)
        throw SearchQueryChanged();

    auto repository = ref.read(searchRepositoryProvider);
    const QString status = searchStatusWord(includeCompleted);
    if (trimmed.size() < kHybridSearchMinLength) {
        SearchResponse response = co_await repository->keywordSearch(query, cancel, includeArchived, status);
        co_return response;
    }
    HybridSearchResponse hybrid = co_await repository->search(query, cancel, includeArchived, status);
    SearchResponse response = toSearchResponse(hybrid);
    co_return response;
}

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
        return std::make_shared<SearchRepository>(ref.watch(apiClientProvider));
    });
const FutureProvider<SearchResponse> searchResultsProvider(QStringLiteral("searchResultsProvider"),
                                                           runSearch);
const FutureProvider<RecordList<SearchResult>>
    filteredSearchResultsProvider(QStringLiteral("filteredSearchResultsProvider"), filterResults);

} // namespace quellory
