#pragma once

// The tasks domain's side of conflict copies, and the window's conflict listener built over its
// offline queue, toasts and sync requests.

#include "core/sync/conflicts/sync_conflict_listener.h"
#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"
#include "ui/sync/conflict_notice_listener.h"

#include <memory>

namespace quellory {

class OfflineQueueService;

// The latest task conflict copy made in this container (none before the first); the window's
// conflict notice listener announces each one.
extern const StateProvider<std::optional<ConflictNotice>> taskConflictNoticesProvider;

// Creates a task conflict copy through the task mutations: never queued offline, so a copy that
// cannot reach the service fails (and the listener tries again later). A copy made is announced on
// taskConflictNoticesProvider. Notes answer false until the notes domain makes their copies.
class TaskConflictCopies final : public ConflictCopyMutations {
public:
    explicit TaskConflictCopies(ProviderContainer &container) : m_container(container) {}
    QCoro::Task<bool> createTaskCopy(TaskConflictCopyRequest request) override;
    QCoro::Task<bool> createNoteCopy(NoteConflictCopyRequest request) override;

private:
    ProviderContainer &m_container;
    AliveFlag m_alive;
};

// The main window's conflict listener: the window's offline queue, the task copies above, the
// toast controller and requestSync. Idle without an offline queue. Disposed with this object, which
// the window drops before its container.
class WindowConflictListener {
public:
    explicit WindowConflictListener(ProviderContainer &container);
    ~WindowConflictListener();
    WindowConflictListener(const WindowConflictListener &) = delete;
    WindowConflictListener &operator=(const WindowConflictListener &) = delete;

    // After the window's first frame: listens to the queue's failures and lost outboxes and to the
    // sync service's completed cycles, and schedules a first scan.
    void attach();
    // None without an offline queue.
    SyncConflictListener *listener() { return m_listener.get(); }

private:
    ProviderContainer &m_container;
    std::shared_ptr<OfflineQueueService> m_queue;
    std::unique_ptr<OfflineQueueConflicts> m_conflicts;
    TaskConflictCopies m_copies;
    std::unique_ptr<SyncConflictListener> m_listener;
};

} // namespace quellory
