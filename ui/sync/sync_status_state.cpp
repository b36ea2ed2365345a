/*
 * Holds the latest sync readings and announces which field changed, leaving listeners to read the
 * new value through the getters. The single-value setters share assign, which ignores equal
 * values.
 */
#include "ui/sync/sync_status_state.h"

#include <algorithm>

namespace quellory {

template <class T> void SyncStatusState::assign(T &member, T value, SyncStatusField field)
{
    if (member == value)
        return;
    // Stored before it is announced, so a listener that reads the state back gets the new value.
    member = std::move(value);
    m_changes.add(field);
}

void SyncStatusState::setEffectiveStatus(ConnectivityStatus status)
{
    assign(m_status, status, SyncStatusField::connectivity);
}

void SyncStatusState::setLastSyncedAt(std::optional<TimePoint> lastSyncedAt)
{
    assign(m_lastSyncedAt, lastSyncedAt, SyncStatusField::lastSynced);
}

void SyncStatusState::setQueuedOperationCount(int count)
{
    // Clamped before the comparison, so -1 on top of a stored 0 publishes nothing.
    assign(m_queuedOperationCount, std::max(count, 0), SyncStatusField::queuedOperations);
}

void SyncStatusState::setSyncing(bool syncing)
{
    assign(m_syncing, syncing, SyncStatusField::syncing);
}

void SyncStatusState::setServer(QString baseUrl, QString defaultBaseUrl)
{
    // Both addresses are stored before one shared event, so listeners never see a new address
    // paired with an old default.
    if (m_serviceBaseUrl == baseUrl && m_defaultServiceBaseUrl == defaultBaseUrl)
        return;
    m_serviceBaseUrl = std::move(baseUrl);
    m_defaultServiceBaseUrl = std::move(defaultBaseUrl);
    m_changes.add(SyncStatusField::server);
}

void SyncStatusState::requestSync(bool invalidateCalendarEvents) const
{
    if (m_syncRequest)
        m_syncRequest(invalidateCalendarEvents);
}

} // namespace quellory
