#pragma once

// The Looking Back history as its screen lists it: pages of past memories, newest first as the
// service sends them, paged on with a cursor; one memory or all of them removed at once and put
// back when the service refuses. MemoryActions records feedback given on a history card and
// applies it to every live copy of that memory (the history and today's memory).

#include "features/knowledge/memory_repository.h"

#include <variant>

namespace quellory {

class MemoriesHistoryNotifier final : public Notifier<AsyncValue<MemoriesHistoryState>> {
public:
    using State = AsyncValue<MemoriesHistoryState>;

    State build(Ref &ref) override;

    // Loading, then the first page again (or its failure).
    QCoro::Task<> refresh();
    // The next page, when data is shown, no page is loading and there is a cursor. Memories the
    // list already holds are skipped; a failure is logged and ends the paging until a refresh.
    QCoro::Task<> loadMore();
    // Gone at once; put back at its place when the service refuses (an offline write counts as
    // done). False when there was no such memory or the service refused.
    QCoro::Task<bool> remove(QString id);
    // Every memory gone at once; put back when the service refuses, unless the list changed since.
    QCoro::Task<bool> clearAll();
    // The memory of that id, in its place, becomes `memory`.
    void replaceItem(const Memory &memory);

private:
    static QCoro::Task<> loadFirst(MemoriesHistoryNotifier *self, ProviderAliveToken alive,
                                   std::shared_ptr<MemoryRepository> repository, quint64 generation);
    static QCoro::Task<> loadNext(MemoriesHistoryNotifier *self, ProviderAliveToken alive,
                                  std::shared_ptr<MemoryRepository> repository, MemoriesHistoryState start);
    static QCoro::Task<bool> sendRemove(MemoriesHistoryNotifier *self, ProviderAliveToken alive,
                                        std::shared_ptr<MemoryRepository> repository, QString id);
    static QCoro::Task<bool> sendClear(MemoriesHistoryNotifier *self, ProviderAliveToken alive,
                                       std::shared_ptr<MemoryRepository> repository);
    const MemoriesHistoryState *data() const;

    std::shared_ptr<MemoryRepository> m_repository;
    quint64 m_generation = 0;
};

extern const NotifierProvider<MemoriesHistoryNotifier> memoriesHistoryProvider;

class MemoryActions final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // A positive value drops the reason. Shown at once; the service's memory replaces it; a refusal
    // puts back what was there where nothing newer was written, and is thrown on (an offline write
    // is kept quietly).
    QCoro::Task<> setFeedback(QString id, MemoryFeedbackValue value, std::optional<MemoryFeedbackReason> reason);
    QCoro::Task<> clearFeedback(QString id);
};

extern const NotifierProvider<MemoryActions> memoryActionsProvider;

} // namespace quellory
