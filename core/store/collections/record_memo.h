#pragma once

// One result per record of a list, kept by the records' identity. A collection's next list shares
// every unchanged record object with the one before it, so bringing the results to the next list
// computes only the records that are new there (an edit, a create), instead of reading all of them
// again: with tens of thousands of records that read is what a change of one record costs.

#include "core/store/collections/collection_descriptor.h"
#include "platform/async/parallel_for.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace quellory {

// Which entries of two versions of a list hold the same record objects. An entry of the next list
// is looked for a few places past where the entry before it was found: an edit keeps its place, a
// create or a delete moves the rest of the list by one, a batch by a few. A record beyond that
// window counts as new (it is computed again, never mistaken).
template <typename T> struct IdentityMatch {
    static constexpr std::size_t kNew = std::size_t(-1);
    static constexpr std::size_t kWindow = 8;

    std::vector<std::size_t> lastOf; // per entry of next: its place in last, or kNew
    std::vector<bool> matched;       // per entry of last: found in next

    IdentityMatch(const DecodedList<T> &last, const DecodedList<T> &next)
        : lastOf(next.size(), kNew), matched(last.size(), false)
    {
        std::size_t cursor = 0;
        for (std::size_t i = 0; i < next.size(); ++i) {
            const T *record = next[i].get();
            if (!record)
                continue;
            const std::size_t end = std::min(last.size(), cursor + kWindow);
            for (std::size_t at = cursor; at < end; ++at) {
                if (last[at].get() == record && !matched[at]) {
                    matched[at] = true;
                    lastOf[i] = at;
                    cursor = at + 1;
                    break;
                }
            }
        }
    }
};

template <typename T, typename Result> class RecordMemo {
public:
    using List = DecodedList<T>;
    using Snapshot = std::shared_ptr<const List>;

    // Brings the results to `list`. compute(record) gives the result of a record the last list did
    // not hold; added(result, record) hears of each result so made and removed(result, record) of
    // each result of a record the last list held and this one does not (a changed record is one of
    // each), each in list order. Empty entries of the list get a value-initialised result and are
    // not reported.
    template <class Compute, class Added, class Removed>
    void update(Snapshot list, Compute compute, Added added, Removed removed)
    {
        bring(
            std::move(list),
            [&](const std::vector<std::size_t> &fresh, const List &next, std::vector<Result> &results) {
                for (const std::size_t at : fresh)
                    results[at] = compute(next[at]);
            },
            added, removed);
    }

    // The same, computing the results of many new records (the first list of a whole account) on
    // idle threads of the global pool besides the calling one: reading a hundred thousand records
    // is mostly waiting for memory, which several threads wait for at once. `compute` must be safe
    // to call on several threads at once.
    template <class Compute, class Added, class Removed>
    void updateComputingInParallel(Snapshot list, Compute compute, Added added, Removed removed)
    {
        bring(
            std::move(list),
            [&](const std::vector<std::size_t> &fresh, const List &next, std::vector<Result> &results) {
                parallelFor(fresh.size(), kParallelGrain, [&](std::size_t begin, std::size_t end) {
                    for (std::size_t k = begin; k < end; ++k)
                        results[fresh[k]] = compute(next[fresh[k]]);
                });
            },
            added, removed);
    }

    // The results, one per entry of the list last brought in.
    const std::vector<Result> &results() const { return m_results; }
    const Snapshot &list() const { return m_list; }

    // Forgets everything: the next update computes every record.
    void clear()
    {
        m_list.reset();
        m_results.clear();
    }

private:
    static constexpr std::size_t kParallelGrain = 8192;

    // `computeFresh(fresh, next, results)` fills the results of the entries of `next` at `fresh`.
    template <class ComputeFresh, class Added, class Removed>
    void bring(Snapshot list, ComputeFresh computeFresh, Added &added, Removed &removed)
    {
        if (list == m_list)
            return;
        static const List kNone;
        const List &last = m_list ? *m_list : kNone;
        const List &next = list ? *list : kNone;
        const IdentityMatch<T> match(last, next);
        std::vector<Result> results(next.size());
        std::vector<std::size_t> fresh;
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (!next[i])
                continue;
            if (match.lastOf[i] != IdentityMatch<T>::kNew)
                results[i] = std::move(m_results[match.lastOf[i]]);
            else
                fresh.push_back(i);
        }
        computeFresh(std::as_const(fresh), next, results);
        for (const std::size_t at : fresh)
            added(std::as_const(results[at]), next[at]);
        for (std::size_t i = 0; i < last.size(); ++i) {
            if (last[i] && !match.matched[i])
                removed(std::as_const(m_results[i]), last[i]);
        }
        m_results = std::move(results);
        m_list = std::move(list);
    }

    // Held so that the records compared by address stay alive: a freed record's address may be
    // reused by a new one.
    Snapshot m_list;
    std::vector<Result> m_results;
};

} // namespace quellory
