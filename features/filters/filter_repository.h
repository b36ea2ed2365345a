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

class FilterRepository {
public:
    static constexpr auto defaultsPath = "/filters/defaults";

    virtual ~FilterRepository() = default;
    // "FilterRepository.filters" (kind "filter", fetched from "/filters").
    virtual std::shared_ptr<const CollectionDescriptor<PinnedFilter>> filters() const = 0;
    // POST "/filters/defaults": the default saved filters, created on the service when missing.
    // Failures are ApiError.
    virtual QCoro::Task<PinnedFilterList> createDefaults() = 0;
};
// Over the signed-in user's cache (collectionReadContextProvider) and apiClientProvider.
extern const Provider<std::shared_ptr<FilterRepository>> filterRepositoryProvider;
std::shared_ptr<FilterRepository> makeServiceFilterRepository(std::shared_ptr<HttpClient> client,
                                                              CollectionReadContext context);

} // namespace quellory
