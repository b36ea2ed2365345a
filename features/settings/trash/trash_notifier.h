#pragma once

// The trash list shown by the trash page: loaded afresh whenever a page starts watching it, changed in
// place by restores and deletions, emptied by "Empty trash".

#include "features/settings/public/trash_repository.h"
#include "platform/async/alive_flag.h"

#include <QString>

#include <exception>
#include <memory>

namespace quellory {

class TrashNotifier final : public Notifier<AsyncValue<TrashList>> {
public:
    using State = AsyncValue<TrashList>;

    State build(Ref &ref) override;

    // Drops the items of that kind and id from a loaded list; does nothing otherwise.
    void removeItem(const QString &kind, const QString &id);
    // Each of these changes the list only once its service call succeeded; a failure reaches the caller.
    QCoro::Task<> deleteForever(TrashItem item);
    QCoro::Task<> restore(TrashItem item);
    QCoro::Task<> emptyTrash();

private:
    static QCoro::Task<> load(TrashNotifier *self, AliveToken alive, std::shared_ptr<TrashRepository> repository,
                              quint64 generation);
    static QCoro::Task<> sendDelete(TrashNotifier *self, AliveToken alive,
                                    std::shared_ptr<TrashRepository> repository, TrashItem item);
    static QCoro::Task<> sendRestore(TrashNotifier *self, AliveToken alive, ProviderContainer *container,
                                     TrashItem item);
    static QCoro::Task<> sendEmpty(TrashNotifier *self, AliveToken alive,
                                   std::shared_ptr<TrashRepository> repository);
    static bool live(const TrashNotifier *self, const AliveToken &alive) { return alive && self->mounted(); }

    std::shared_ptr<TrashRepository> m_repository;
    quint64 m_generation = 0;
    AliveFlag m_alive;
};

// Disposed when no view watches it, so each visit of the page loads the list again.
extern const NotifierProvider<TrashNotifier> trashProvider;

// Brings a trashed item back through the owner of its kind: tasks through the task mutations; notes,
// people, organizations and tags by withdrawing a delete still waiting in the outbox, else by asking
// the service, and then refreshing the lists that show them. Any other kind fails with the
// unreadable-response ApiError "Trash.restore: unknown kind <kind>".
QCoro::Task<> restoreTrashedItem(ProviderContainer *container, QString kind, QString id);

// The time left before the service purges the item, counted in calendar days from `today` (a local
// midnight) to the purge day: "less than a day", "a day", or "<n> days".
QString trashRemainingText(const TrashItem &item, const DateTime &today);

// The question before emptying, given the number of items the page lists. The list stops at the
// service's limit while emptying takes everything, so a full list does not claim a count.
QString emptyTrashConfirmMessage(int listed);

// "Untitled <kind label in lower case>" for a title that is absent or blank.
QString trashItemTitle(const TrashItem &item);
// "<kind label>, deleted <short relative time>".
QString trashItemSubtitle(const TrashItem &item);
// The kind's label, or "Link" for a kind without one.
QString entityKindLabelOrLink(const QString &kind);

} // namespace quellory
