#include "features/settings/trash/trash_notifier.h"

#include "core/api/api_error.h"
#include "core/api/api_providers.h"
#include "core/api/api_request.h"
#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/store/collections/refresh_groups.h"
#include "core/time/calendar_dates.h"
#include "core/time/date_labels.h"
#include "core/types/entity_kind.h"
#include "core/types/small_helpers.h"
#include "features/tasks/public/task_mutations.h"
#include "platform/async/detach.h"
#include "platform/http/http_client.h"

#include <algorithm>
#include <array>

namespace quellory {

namespace {

// The kinds whose restore withdraws a queued delete or asks the service, with their path root and
// the lists that show them.
struct KeptKind {
    QStringView kind;
    QStringView root;
    RefreshCollection lists;
};

constexpr std::array keptKinds = {
    KeptKind{EntityKinds::note, u"notes", RefreshCollection::notes},
    KeptKind{EntityKinds::person, u"people", RefreshCollection::people},
    KeptKind{EntityKinds::organization, u"organizations", RefreshCollection::organizations},
    KeptKind{EntityKinds::tag, u"tags", RefreshCollection::tags},
};

const KeptKind *keptKindOf(const QString &kind)
{
    const auto found = std::find_if(keptKinds.begin(), keptKinds.end(),
                                    [&](const KeptKind &entry) { return entry.kind == kind; });
    return found == keptKinds.end() ? nullptr : &*found;
}

QCoro::Task<> restoreKept(ProviderContainer *container, KeptKind kept, QString id)
{
    const QString root = kept.root.toString();
    const DropQueuedDelete dropQueuedDelete = container->read(dropQueuedDeleteProvider);
    bool withdrawn = false;
    if (dropQueuedDelete)
        withdrawn = co_await dropQueuedDelete(root, id);
    if (withdrawn) {
        // The row never left this device: the lists read it back from the cache.
        co_await allSucceeded(refreshFromCache(*container, {kept.kind.toString()}));
        co_return;
    }
    RequestOptions options = offlineQueueRequestOptions(true);
    options.method = HttpMethod::post;
    options.path = QLatin1Char('/') + root + QLatin1Char('/') + encodePathSegment(id) + QStringLiteral("/restore");
    co_await sendApiRequest(container->read(apiClientProvider), std::move(options));
    co_await allSucceeded(refreshGroups(*container, {kept.lists}));
    invalidateListsForChangedCollections(*container, {kept.lists});
}

QCoro::Task<> restoreTask(ProviderContainer *container, QString id)
{
    co_await container->notifier(taskMutationsProvider).restoreTask(std::move(id));
}

bool matches(const TrashItem &item, const QString &kind, const QString &id)
{
    return item.kind == kind && item.id == id;
}

} // namespace

TrashNotifier::State TrashNotifier::build(Ref &ref)
{
    m_repository = ref.watch(trashRepositoryProvider);
    detach(load(this, m_alive.token(), m_repository, ++m_generation), QStringLiteral("TrashNotifier"));
    return State::loading();
}

void TrashNotifier::removeItem(const QString &kind, const QString &id)
{
    const State &current = state();
    if (current.isLoading() || current.hasError() || !current.hasValue())
        return;
    TrashList kept;
    for (const TrashItem &item : current.value()) {
        if (!matches(item, kind, id))
            kept.push_back(item);
    }
    setState(State::data(std::move(kept)));
}

QCoro::Task<> TrashNotifier::deleteForever(TrashItem item)
{
    return sendDelete(this, m_alive.token(), m_repository, std::move(item));
}

QCoro::Task<> TrashNotifier::restore(TrashItem item)
{
    return sendRestore(this, m_alive.token(), &ref().container(), std::move(item));
}

QCoro::Task<> TrashNotifier::emptyTrash()
{
    return sendEmpty(this, m_alive.token(), m_repository);
}

QCoro::Task<> TrashNotifier::load(TrashNotifier *self, AliveToken alive, std::shared_ptr<TrashRepository> repository,
                                  quint64 generation)
{
    State state;
    try {
        state = State::data(co_await repository->list());
    } catch (...) {
        state = State::fromError(std::current_exception());
    }
    if (live(self, alive) && self->m_generation == generation)
        self->setState(std::move(state));
}

QCoro::Task<> TrashNotifier::sendDelete(TrashNotifier *self, AliveToken alive,
                                        std::shared_ptr<TrashRepository> repository, TrashItem item)
{
    co_await repository->deleteForever(item.kind, item.id);
    if (live(self, alive))
        self->removeItem(item.kind, item.id);
}

QCoro::Task<> TrashNotifier::sendRestore(TrashNotifier *self, AliveToken alive, ProviderContainer *container,
                                         TrashItem item)
{
    co_await restoreTrashedItem(container, item.kind, item.id);
    if (live(self, alive))
        self->removeItem(item.kind, item.id);
}

QCoro::Task<> TrashNotifier::sendEmpty(TrashNotifier *self, AliveToken alive,
                                       std::shared_ptr<TrashRepository> repository)
{
    co_await repository->emptyTrash();
    if (live(self, alive))
        self->setState(State::data({}));
}

const NotifierProvider<TrashNotifier> trashProvider(QStringLiteral("trashProvider"));

QCoro::Task<> restoreTrashedItem(ProviderContainer *container, QString kind, QString id)
{
    if (kind == EntityKinds::task) {
        co_await restoreTask(container, std::move(id));
        co_return;
    }
    const KeptKind *kept = keptKindOf(kind);
    if (!kept)
        throw ApiError::unreadableResponse(QStringLiteral("Trash.restore: unknown kind ") + kind);
    co_await restoreKept(container, *kept, std::move(id));
}

QString trashRemainingText(const TrashItem &item, const DateTime &today)
{
    const std::int64_t days = daysBetween(today, userLocalDate(item.purgeAt));
    if (days < 1)
        return QStringLiteral("less than a day");
    if (days == 1)
        return QStringLiteral("a day");
    return QString::number(days) + QStringLiteral(" days");
}

QString emptyTrashConfirmMessage(int listed)
{
    if (listed == 1)
        return QStringLiteral("The one item in it is deleted for good.");
    if (listed >= TrashRepository::kListLimit)
        return QStringLiteral("Everything in the trash is deleted for good.");
    return QStringLiteral("All ") + QString::number(listed) + QStringLiteral(" items in it are deleted for good.");
}

QString entityKindLabelOrLink(const QString &kind)
{
    return entityKindLabel(kind).value_or(QStringLiteral("Link"));
}

QString trashItemTitle(const TrashItem &item)
{
    const QString title = trimText(item.title.value_or(QString()));
    if (!title.isEmpty())
        return *item.title;
    return QStringLiteral("Untitled ") + entityKindLabelOrLink(item.kind).toLower();
}

QString trashItemSubtitle(const TrashItem &item)
{
    return entityKindLabelOrLink(item.kind) + QStringLiteral(", deleted ") + relativeTimeShort(item.deletedAt);
}

} // namespace quellory
