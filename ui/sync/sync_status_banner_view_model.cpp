/*
 * Works out which banner rows to show and keeps them current. State changes and a one-shot timer
 * both lead to refresh, which recomputes the rows, arms the next timer and signals only when the
 * rows differ. The texts and insets that QML reads come from that last stored result.
 */
#include "ui/sync/sync_status_banner_view_model.h"

#include "ui/sync/sync_status_texts.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_data.h"

namespace quellory {

SyncBannerRows computeSyncBannerRows(const SyncStatusState &state, TimePoint now)
{
    // Labels and texts of hidden rows stay empty, so two results with the same hidden row compare
    // equal whatever its data was.
    SyncBannerRows rows;
    rows.customServerVisible = isCustomServer(state.serviceBaseUrl(), state.defaultServiceBaseUrl());
    if (rows.customServerVisible)
        rows.serverLabel = serverLabel(state.serviceBaseUrl());
    rows.offlineVisible = isStaleOffline(state.effectiveStatus(), state.lastSyncedAt(), now);
    if (rows.offlineVisible)
        rows.offlineText = offlineBannerText(state.lastSyncedAt(), state.queuedOperationCount());
    return rows;
}

SyncStatusBannerViewModel::SyncStatusBannerViewModel(SyncStatusState &state, Scheduler &scheduler,
                                                     QObject *parent)
    : QObject(parent), m_state(state), m_scheduler(scheduler)
{
    m_subscription = m_state.changes().listen([this](SyncStatusField field) { onStateChange(field); });
    // Fills the first rows and arms the first timer; without it the banner would stay empty until
    // some field changed.
    refresh();
}

void SyncStatusBannerViewModel::setTopInset(qreal inset)
{
    // qFuzzyCompare works relative to its operands and is unsuitable near zero, so both sides are
    // shifted by one; 0 is a usual inset here.
    if (qFuzzyCompare(inset + 1, m_topInset + 1))
        return;
    m_topInset = inset;
    emit changed();
}

QString SyncStatusBannerViewModel::customServerText() const
{
    return m_rows.customServerVisible ? customServerBannerText(m_rows.serverLabel) : QString();
}

QString SyncStatusBannerViewModel::customServerTooltip() const
{
    return m_rows.customServerVisible ? customServerBannerTooltip(m_rows.serverLabel) : QString();
}

QString SyncStatusBannerViewModel::offlineTooltip() const
{
    return offlineBannerTooltip();
}

QString SyncStatusBannerViewModel::customServerIcon() const
{
    return materialIconText(customServerIconCodePoint);
}

QString SyncStatusBannerViewModel::offlineIcon() const
{
    return materialIconText(offlineIconCodePoint);
}

QString SyncStatusBannerViewModel::iconFontFamily() const
{
    return kMaterialIconsFamily;
}

namespace {

QColor amberAt(double opacity)
{
    // The same colour as the dark palette's warning, used in light windows too.
    QColor amber(0xD9, 0x9C, 0x3B);
    amber.setAlphaF(float(opacity));
    return amber;
}

} // namespace

QColor SyncStatusBannerViewModel::warningBackground() const
{
    return amberAt(0.14);
}

QColor SyncStatusBannerViewModel::warningBorder() const
{
    return amberAt(0.35);
}

void SyncStatusBannerViewModel::setWarningForeground(QColor color)
{
    if (color == m_warningForeground)
        return;
    m_warningForeground = color;
    emit warningForegroundChanged();
}

void SyncStatusBannerViewModel::onStateChange(SyncStatusField field)
{
    // The queued count shows only in the offline row.
    if (field == SyncStatusField::queuedOperations && !m_rows.offlineVisible)
        return;
    refresh();
}

void SyncStatusBannerViewModel::refresh()
{
    const TimePoint now = m_scheduler.now();
    SyncBannerRows rows = computeSyncBannerRows(m_state, now);
    // Armed before the comparison, since unchanged rows must still lead to a later refresh;
    // returning first would end the chain of timers. Both steps share one reading of the clock.
    scheduleNextRefresh(now);
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    emit changed();
}

// Offline with a known last sync, the rows change with time alone: the offline row appears just
// after the last sync gets stale, and its relative time moves on at each whole minute since then.
void SyncStatusBannerViewModel::scheduleNextRefresh(TimePoint now)
{
    // Dropping the old timer first leaves at most one pending, and none once the status is no
    // longer offline.
    m_refreshTimer.cancel();
    const auto lastSyncedAt = m_state.lastSyncedAt();
    if (m_state.effectiveStatus() != ConnectivityStatus::offline || !lastSyncedAt)
        return;
    const Duration elapsed = now - *lastSyncedAt;
    Duration delay;
    if (elapsed <= staleOfflineAfter) {
        // Staleness needs strictly more than the limit, so one extra tick is added. With 590 s
        // elapsed the delay is 10 s and a tick; firing at exactly 600 s would find the row still
        // hidden.
        delay = staleOfflineAfter - elapsed + Duration(1);
    } else {
        const Duration minute = std::chrono::minutes(1);
        // Waits for the next whole minute since the last sync: 12 min 20 s elapsed gives 40 s. On
        // an exact minute the remainder is 0 and the delay a full minute, so it is never zero.
        delay = minute - elapsed % minute;
    }
    m_refreshTimer = m_scheduler.singleShot(delay, [this] { refresh(); });
}

QFont SyncStatusBannerViewModel::textFont() const
{
    QFont font = AppTextStyles::caption().font();
    font.setWeight(QFont::Bold);
    return font;
}

} // namespace quellory
