#pragma once

// The saved filters as a list: their cached collection and the service's default set. The single
// filter's writes are in filter_record_repository.h.

#include "core/model/organisation.h"
#include "core/store/collections/collection_descriptor.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quellory {

class HttpClient;

using PinnedFilterList = DecodedList<PinnedFilter>;

inline constexpr auto kFilterListUnreadable = "Invalid response format: expected list of filters";

// The rows of a GET "/filters" answer: none for no data, a list, or the list under "filters". Any
// other answer (also {"filters": null}) is the ApiError kFilterListUnreadable with the answer
// attached; a row that is not an object is unreadable.
std::vector<Json> filterListRows(const Json &answer);
// GET "/filters" (the collection's fetch); failures are ApiError.
QCoro::Task<std::vector<Json>> fetchFilters(std::shared_ptr<HttpClient> client, RequestContext context);

class FilterRepository {
public:
    static constexpr auto defaultsPath = "/filters/defaults";

    virtual ~FilterRepository() = default;
    // "FilterRepository.filters" (kind "filter", fetched from "/filters").
    virtual std::shared_ptr<const CollectionDescriptor<PinnedFilter>> filters() const = 0;
    // POST "/filters/defaults" without the applied-answer header: the default saved filters, created
    // on the service when missing. No data answers none; anything but a list is the ApiError
    // kFilterListUnreadable. Nothing is stored (the next fetch brings them).
    virtual QCoro::Task<PinnedFilterList> seedDefaultFilters() = 0;
};
// Over the signed-in user's cache (collectionReadContextProvider) and apiClientProvider.
extern const Provider<std::shared_ptr<FilterRepository>> filterRepositoryProvider;
std::shared_ptr<FilterRepository> makeServiceFilterRepository(std::shared_ptr<HttpClient> client,
                                                              CollectionReadContext context);

} // namespace quellory
