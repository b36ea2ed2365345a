#include "features/knowledge/public/knowledge_providers.h"

#include "core/store/collections/collection_descriptor.h"
#include "features/knowledge/memory_history.h"
#include "platform/async/detach.h"
#include "platform/log/log.h"

namespace quellory {

template <typename T> typename KnowledgeValueNotifier<T>::State KnowledgeValueNotifier<T>::build(Ref &ref)
{
    m_repository = ref.watch(knowledgeRepositoryProvider);
    detach(load(this, this->aliveToken(), m_repository, ++m_generation, false), QString::fromLatin1(m_name));
    return State::loading();
}

template <typename T> QCoro::Task<> KnowledgeValueNotifier<T>::refresh()
{
    this->setState(State::loading());
    return load(this, this->aliveToken(), m_repository, ++m_generation, false);
}

template <typename T> QCoro::Task<> KnowledgeValueNotifier<T>::silentRefresh()
{
    return load(this, this->aliveToken(), m_repository, m_generation, true);
}

template <typename T> T KnowledgeValueNotifier<T>::current() const
{
    const State &state = this->state();
    return state.hasValue() ? state.value() : T();
}

template <typename T>
QCoro::Task<> KnowledgeValueNotifier<T>::load(KnowledgeValueNotifier *self, ProviderAliveToken alive,
                                              std::shared_ptr<KnowledgeRepository> repository, quint64 generation,
                                              bool quiet)
{
    const QString name = QString::fromLatin1(self->m_name);
    const Fetch fetch = self->m_fetch;
    std::optional<T> value;
    std::exception_ptr failure;
    try {
        value = co_await ((*repository).*fetch)();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive.isAlive())
        co_return;
    if (quiet) {
        if (failure) {
            logLine(QLatin1Char('[') + name + QStringLiteral("] Silent refresh failed: ") + failureText(failure));
            co_return;
        }
        const State &state = self->state();
        if (!state.hasError() && state.hasValue() && !state.isLoading() && valueEquals(state.value(), *value))
            co_return;
        self->setState(State::data(std::move(*value)));
        co_return;
    }
    if (self->m_generation != generation)
        co_return; // a later refresh or build owns the state
    self->setState(failure ? State::fromError(failure) : State::data(std::move(*value)));
}

template class KnowledgeValueNotifier<ProfileSummaryResponse>;
template class KnowledgeValueNotifier<RecordList<KnowledgeEntity>>;
template class KnowledgeValueNotifier<RecordList<KnowledgePatch>>;

namespace {

template <typename T> RecordList<T> without(const RecordList<T> &list, const QString &id)
{
    RecordList<T> kept;
    for (const auto &item : list) {
        if (item->id != id)
            kept.append(item);
    }
    return kept;
}

} // namespace

void KnowledgeEntitiesNotifier::replaceEntity(const KnowledgeEntity &entity)
{
    auto list = current();
    const auto replacement = std::make_shared<const KnowledgeEntity>(entity);
    for (auto &item : list) {
        if (item->id == entity.id)
            item = replacement;
    }
    setState(State::data(std::move(list)));
}

void KnowledgeEntitiesNotifier::removeEntity(const QString &id)
{
    setState(State::data(without(current(), id)));
}

void KnowledgeEntitiesNotifier::addEntity(const KnowledgeEntity &entity)
{
    auto list = current();
    list.append(std::make_shared<const KnowledgeEntity>(entity));
    setState(State::data(std::move(list)));
}

void PendingPatchesNotifier::removePatch(const QString &id)
{
    setState(State::data(without(current(), id)));
}

const NotifierProvider<ProfileSummaryNotifier> profileSummaryProvider(QStringLiteral("profileSummaryProvider"),
                                                                      KeepAlive::yes);
const NotifierProvider<KnowledgeEntitiesNotifier> knowledgeEntitiesProvider(QStringLiteral("knowledgeEntitiesProvider"),
                                                                            KeepAlive::yes);
const NotifierProvider<PendingPatchesNotifier> pendingPatchesProvider(QStringLiteral("pendingPatchesProvider"),
                                                                      KeepAlive::yes);

namespace {

QCoro::Task<PatchStatsResponse> fetchPatchStats(Ref ref)
{
    const auto repository = ref.watch(knowledgeRepositoryProvider);
    PatchStatsResponse stats = co_await repository->patchStats();
    co_return stats;
}

void logFailure(const char *what, const std::exception_ptr &failure)
{
    logLine(QStringLiteral("[KnowledgeMutations] ") + QString::fromLatin1(what) + failureText(failure));
}

QCoro::Task<KnowledgeEntity> runTogglePin(ProviderContainer *container, ProviderAliveToken alive,
                                          KnowledgeEntity entity)
{
    const auto repository = container->read(knowledgeRepositoryProvider);
    KnowledgeEntity updated;
    std::exception_ptr failure;
    try {
        if (entity.isPinned)
            updated = co_await repository->unpin(entity.id);
        else
            updated = co_await repository->pin(entity.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logFailure("Failed to toggle pin: ", failure);
        std::rethrow_exception(failure);
    }
    if (alive.isAlive()) {
        container->notifier(knowledgeEntitiesProvider).replaceEntity(updated);
        co_await container->notifier(profileSummaryProvider).refresh();
    }
    co_return updated;
}

QCoro::Task<> runDelete(ProviderContainer *container, ProviderAliveToken alive, QString id)
{
    container->notifier(knowledgeEntitiesProvider).removeEntity(id);
    std::exception_ptr failure;
    try {
        co_await container->read(knowledgeRepositoryProvider)->deleteEntity(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (alive.isAlive())
        detach(container->notifier(knowledgeEntitiesProvider).refresh(), QStringLiteral("KnowledgeEntitiesNotifier"));
    std::rethrow_exception(failure);
}

QCoro::Task<std::optional<KnowledgeEntity>> runReview(ProviderContainer *container, ProviderAliveToken alive,
                                                      QString patchId, ReviewAction action)
{
    std::optional<KnowledgeEntity> answer;
    std::exception_ptr failure;
    try {
        answer = co_await container->read(knowledgeRepositoryProvider)->reviewPatch(patchId, action);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logFailure("Failed to review patch: ", failure);
        std::rethrow_exception(failure);
    }
    if (alive.isAlive()) {
        container->notifier(pendingPatchesProvider).removePatch(patchId);
        if (action == ReviewAction::approve && answer)
            container->notifier(knowledgeEntitiesProvider).addEntity(*answer);
    }
    co_return answer;
}

QCoro::Task<qint64> runClearAll(ProviderContainer *container, ProviderAliveToken alive)
{
    qint64 count = 0;
    std::exception_ptr failure;
    try {
        count = co_await container->read(knowledgeRepositoryProvider)->clearAll();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        logFailure("Failed to clear knowledge: ", failure);
        std::rethrow_exception(failure);
    }
    if (alive.isAlive())
        co_await container->notifier(knowledgeEntitiesProvider).refresh();
    if (alive.isAlive())
        co_await container->notifier(pendingPatchesProvider).refresh();
    if (alive.isAlive())
        co_await container->notifier(profileSummaryProvider).refresh();
    co_return count;
}

} // namespace

const FutureProvider<PatchStatsResponse> patchStatsProvider(QStringLiteral("patchStatsProvider"), fetchPatchStats);

std::monostate KnowledgeMutations::build(Ref &)
{
    return {};
}

QCoro::Task<KnowledgeEntity> KnowledgeMutations::togglePin(KnowledgeEntity entity)
{
    return runTogglePin(&ref().container(), aliveToken(), std::move(entity));
}

QCoro::Task<> KnowledgeMutations::deleteEntity(QString id)
{
    return runDelete(&ref().container(), aliveToken(), std::move(id));
}

QCoro::Task<std::optional<KnowledgeEntity>> KnowledgeMutations::reviewPatch(QString patchId, ReviewAction action)
{
    return runReview(&ref().container(), aliveToken(), std::move(patchId), action);
}

QCoro::Task<qint64> KnowledgeMutations::clearAll()
{
    return runClearAll(&ref().container(), aliveToken());
}

const NotifierProvider<KnowledgeMutations> knowledgeMutationsProvider(QStringLiteral("knowledgeMutationsProvider"),
                                                                      KeepAlive::yes);

QString clearedKnowledgeMessage(qint64 count)
{
    return QStringLiteral("Cleared ") + QString::number(count) + QStringLiteral(" knowledge ") +
           (count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"));
}

namespace {

QCoro::Task<bool> doneAsTrue(QCoro::Task<> step)
{
    co_await std::move(step);
    co_return true;
}

QCoro::Task<bool> nothingToRefresh()
{
    co_return true;
}

template <class N> void registerMountedList(RefreshRegistry &registry, const NotifierProvider<N> &provider)
{
    registry.addGroupRefresher(InvalidationGroup::memories,
                               [list = &provider](ProviderContainer &container, RequestContext) {
                                   if (!container.exists(*list))
                                       return nothingToRefresh();
                                   return doneAsTrue(container.notifier(*list).silentRefresh());
                               });
    registry.addFailureProbe(InvalidationGroup::memories, retryableFailureOf(provider));
}

} // namespace

void registerKnowledgeLists(RefreshRegistry &registry)
{
    registerMountedList(registry, knowledgeEntitiesProvider);
    registerMountedList(registry, profileSummaryProvider);
    registerMountedList(registry, pendingPatchesProvider);
    addInvalidators(registry, patchStatsProvider, memoriesHistoryProvider);
}

} // namespace quellory
