#pragma once

// Quick find's search state: the typed query, the kind filter and the two include switches, turned
// into a debounced, cancellable result list. All are released when quick find stops watching them.

#include "app/search/local_search.h"
#include "app/search/search_repository.h"
#include "platform/providers/providers.h"

#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quellory {

// A run waits this long for typing to pause before it asks the service.
inline constexpr std::chrono::milliseconds kSearchDebounce{300};
// Trimmed queries shorter than this go to the keyword search, longer ones to the hybrid search.
inline constexpr int kHybridSearchMinLength = 3;

// The failure of a run whose query changed while it waited; a newer run replaces it, so it is never
// shown.
class SearchQueryChanged : public std::runtime_error {
public:
    SearchQueryChanged() : std::runtime_error("Query changed") {}
};

extern const StateProvider<QString> searchQueryProvider;
// One entity kind word ("task", "note", ...), or none for every kind.
extern const StateProvider<std::optional<QString>> searchFilterProvider;
extern const StateProvider<bool> includeCompletedTasksProvider;
extern const StateProvider<bool> includeArchivedProvider;
extern const Provider<std::shared_ptr<SearchRepository>> searchRepositoryProvider;
// The items the device holds, as far as they are loaded: what a run answers from when the service
// cannot be reached (no network, no answer, or the client stopped asking after failures).
extern const Provider<LocalSearchItems> storedSearchItemsProvider;
extern const FutureProvider<SearchResponse> searchResultsProvider;
extern const FutureProvider<RecordList<SearchResult>> filteredSearchResultsProvider;

} // namespace quellory
