#pragma once

#include "core/types/enums.h"
#include "platform/async/clock.h"
#include "platform/providers/stream.h"

#include <QString>

#include <functional>
#include <optional>

namespace quellory {

// Which reading of SyncStatusState changed.
enum class SyncStatusField { connectivity, lastSynced, queuedOperations, syncing, server };

// What the sync banner and the sync button know of the window: fed by the window's wiring from the
// connectivity service, the entity cache's collection meta, the offline queue's pending list and
// the sync service, and read by the view models. Each setter publishes only a real change.
class SyncStatusState {
public:
    using SyncRequest = std::function<void(bool invalidateCalendarEvents)>;

    ConnectivityStatus effectiveStatus() const { return m_status; }
    // The latest fetched time over the collection meta of every cached kind; none when no kind was
    // ever fetched.
    std::optional<TimePoint> lastSyncedAt() const { return m_lastSyncedAt; }
    // Queued outbox operations; 0 while the queue's list is not yet known.
    int queuedOperationCount() const { return m_queuedOperationCount; }
    bool isSyncing() const { return m_syncing; }
    const QString &serviceBaseUrl() const { return m_serviceBaseUrl; }
    const QString &defaultServiceBaseUrl() const { return m_defaultServiceBaseUrl; }

    void setEffectiveStatus(ConnectivityStatus status);
    void setLastSyncedAt(std::optional<TimePoint> lastSyncedAt);
    // A negative count (an unknown list) reads as 0.
    void setQueuedOperationCount(int count);
    void setSyncing(bool syncing);
    void setServer(QString baseUrl, QString defaultBaseUrl);

    // Where the sync button's request goes: the sync service's spaced request.
    void setSyncRequest(SyncRequest request) { m_syncRequest = std::move(request); }
    // Does nothing while no request is wired.
    void requestSync(bool invalidateCalendarEvents) const;

    Stream<SyncStatusField> changes() const { return m_changes; }

private:
    template <class T> void assign(T &member, T value, SyncStatusField field);

    ConnectivityStatus m_status = ConnectivityStatus::unknown;
    std::optional<TimePoint> m_lastSyncedAt;
    int m_queuedOperationCount = 0;
    bool m_syncing = false;
    QString m_serviceBaseUrl;
    QString m_defaultServiceBaseUrl;
    SyncRequest m_syncRequest;
    Stream<SyncStatusField> m_changes;
};

} // namespace quellory
