/*
 * Exposes the sync button's values to QML from the shared sync state. The queued count and the
 * syncing flag are cached here, and the badge and tooltip texts are derived from the cached count
 * on each read. A tap goes the other way, through the state's request function.
 */
#include "ui/sync/sync_button_view_model.h"

#include "ui/sync/sync_status_texts.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_data.h"

namespace quellory {

SyncButtonViewModel::SyncButtonViewModel(SyncStatusState &state, QObject *parent)
    : QObject(parent), m_state(state), m_queuedCount(state.queuedOperationCount()),
      m_syncing(state.isSyncing())
{
    m_subscription = m_state.changes().listen([this](SyncStatusField field) { onStateChange(field); });
}

QString SyncButtonViewModel::badgeText() const
{
    return syncBadgeText(m_queuedCount);
}

QString SyncButtonViewModel::tooltip() const
{
    return syncButtonTooltip(m_queuedCount);
}

QString SyncButtonViewModel::icon() const
{
    return materialIconText(syncIconCodePoint);
}

QFont SyncButtonViewModel::badgeFont() const
{
    return AppTextStyles::badgeLabel().font();
}

QColor SyncButtonViewModel::badgeFill() const
{
    return ThemeColors::strongFill;
}

QColor SyncButtonViewModel::badgeInk() const
{
    return ThemeColors::onColor;
}

QString SyncButtonViewModel::iconFontFamily() const
{
    return kMaterialIconsFamily;
}

void SyncButtonViewModel::sync()
{
    // True asks for calendar events to be invalidated as well.
    m_state.requestSync(true);
}

void SyncButtonViewModel::onStateChange(SyncStatusField field)
{
    // The cache is updated before the signal, because bindings read the properties again in
    // response to it.
    if (field == SyncStatusField::queuedOperations && m_queuedCount != m_state.queuedOperationCount()) {
        m_queuedCount = m_state.queuedOperationCount();
        emit queuedCountChanged();
    } else if (field == SyncStatusField::syncing && m_syncing != m_state.isSyncing()) {
        m_syncing = m_state.isSyncing();
        emit syncingChanged();
    }
}

} // namespace quellory
