#pragma once

// The saved-filter mutations: each changes the sidebar's list (pinnedFiltersProvider) at once where
// that helps, sends the write, and keeps, adopts or undoes the local change by the answer. Errors
// reach the caller, which shows them as a toast.

#include "core/model/organisation.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "platform/providers/providers.h"
#include "features/filters/public/filter_repository.h"

#include <QCoro/QCoroTask>

#include <variant>

namespace quellory {

// The held filter with the request's name (kept when the request's is empty), colour and criteria;
// id, default flag, sort order, times and version stay.
PinnedFilter locallyUpdatedFilter(const PinnedFilter &held, const UpdatePinnedFilterRequest &request);

class FilterMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // Sends the create (never queued offline); the created filter is appended to the list.
    QCoro::Task<PinnedFilter> createFilter(CreatePinnedFilterRequest request);
    // A held filter shows the change at once; the service's copy replaces it on success, a queued
    // write keeps (and answers) the local copy, a conflict shows the service's current copy and a
    // failure the old one, both rethrowing. A filter not held is sent and then replaced.
    QCoro::Task<PinnedFilter> updateFilter(QString id, UpdatePinnedFilterRequest request);
    // Takes the filter out of the list at once and sends the delete. Queued offline it stays out;
    // refused, it is appended at the end of the list again and the failure is rethrown. Nothing is
    // sent for a filter the list does not hold.
    QCoro::Task<> deleteFilter(QString id);
    // Shows the new order at once (sort orders by position) and sends it after any earlier reorder
    // has its answer; after success the list is refetched quietly, a queued write keeps the new
    // order, and a refusal puts the previous list back and rethrows.
    QCoro::Task<> reorder(QStringList order);
};

// Not disposed while the container lives.
extern const NotifierProvider<FilterMutations> filterMutationsProvider;

} // namespace quellory
