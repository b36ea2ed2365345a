#pragma once

// What the knowledge screens read: the profile summary, the knowledge items and the proposed
// changes, each as the service last answered it, and KnowledgeMutations, the one place where pin,
// delete, review and clear-all are carried out and the loaded lists brought up to date.

#include "core/store/collections/refresh_groups.h"
#include "features/knowledge/knowledge_repository.h"

#include <QString>

#include <memory>
#include <variant>

namespace quellory {

// One value fetched from the knowledge repository: loads on first watch, then changes only by
// refresh, silent refresh and the local edits. A new repository (a new HTTP client) loads it again.
template <typename T> class KnowledgeValueNotifier : public Notifier<AsyncValue<T>> {
public:
    using State = AsyncValue<T>;
    using Fetch = QCoro::Task<T> (KnowledgeRepository::*)() const;

    State build(Ref &ref) override;

    // Loading first (screens show their placeholders), then the fetched data or the error. Never throws.
    QCoro::Task<> refresh();
    // Fetches without passing through loading. An equal answer changes nothing (unless the state is
    // an error); a failure keeps the state and logs "[<notifier>] Silent refresh failed: ...".
    QCoro::Task<> silentRefresh();

    // The value of the data state, or the empty value when there is none.
    T current() const;

protected:
    KnowledgeValueNotifier(Fetch fetch, const char *name) : m_fetch(fetch), m_name(name) {}

private:
    static QCoro::Task<> load(KnowledgeValueNotifier *self, ProviderAliveToken alive,
                              std::shared_ptr<KnowledgeRepository> repository, quint64 generation, bool quiet);

    Fetch m_fetch;
    const char *m_name;
    std::shared_ptr<KnowledgeRepository> m_repository;
    quint64 m_generation = 0;
};

extern template class KnowledgeValueNotifier<ProfileSummaryResponse>;
extern template class KnowledgeValueNotifier<RecordList<KnowledgeEntity>>;
extern template class KnowledgeValueNotifier<RecordList<KnowledgePatch>>;

class ProfileSummaryNotifier final : public KnowledgeValueNotifier<ProfileSummaryResponse> {
public:
    ProfileSummaryNotifier() : KnowledgeValueNotifier(&KnowledgeRepository::profileSummary, "ProfileSummaryNotifier") {}
};

class KnowledgeEntitiesNotifier final : public KnowledgeValueNotifier<RecordList<KnowledgeEntity>> {
public:
    KnowledgeEntitiesNotifier() : KnowledgeValueNotifier(&KnowledgeRepository::entities, "KnowledgeEntitiesNotifier") {}

    // Local edits of the current list; each sets the data state at once, with no service call.
    void replaceEntity(const KnowledgeEntity &entity);
    void removeEntity(const QString &id);
    void addEntity(const KnowledgeEntity &entity);
};

class PendingPatchesNotifier final : public KnowledgeValueNotifier<RecordList<KnowledgePatch>> {
public:
    PendingPatchesNotifier() : KnowledgeValueNotifier(&KnowledgeRepository::patches, "PendingPatchesNotifier") {}

    void removePatch(const QString &id);
};

// The memories group: the knowledge screens' lists refresh silently, each only while mounted, and
// the counts and histories derived from the same memories are invalidated.
void registerKnowledgeLists(RefreshRegistry &registry);

// Kept for the life of the container.
extern const NotifierProvider<ProfileSummaryNotifier> profileSummaryProvider;
extern const NotifierProvider<KnowledgeEntitiesNotifier> knowledgeEntitiesProvider;
extern const NotifierProvider<PendingPatchesNotifier> pendingPatchesProvider;
// Released when nothing watches it, so a returning watcher fetches the count again.
extern const FutureProvider<PatchStatsResponse> patchStatsProvider;

class KnowledgeMutations final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // Pins an unpinned item, unpins a pinned one; on success the list takes the answer and the
    // summary is reloaded (its core facts change). A failure is logged and thrown on.
    QCoro::Task<KnowledgeEntity> togglePin(KnowledgeEntity entity);
    // The item leaves the list at once; a failure reloads the list and is thrown on.
    QCoro::Task<> deleteEntity(QString id);
    // On success the patch leaves the list and an approved item the service answers joins the
    // knowledge list. A failure keeps the patch, is logged and thrown on.
    QCoro::Task<std::optional<KnowledgeEntity>> reviewPatch(QString patchId, ReviewAction action);
    // Deletes everything, then reloads the items, the patches and the summary in turn; answers the
    // service's count. A failure is logged and thrown on, and nothing is reloaded.
    QCoro::Task<qint64> clearAll();
};

extern const NotifierProvider<KnowledgeMutations> knowledgeMutationsProvider;

// "Cleared <n> knowledge entry" for one, else "... entries".
QString clearedKnowledgeMessage(qint64 count);


} // namespace quellory
