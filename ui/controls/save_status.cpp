/*
 * Reduces the save inputs to one line of text, where a failure message outranks a running save and
 * that outranks the last save time. Each setter that changes something ends in update, which
 * starts or stops the refresh timer and emits changed. The text is worked out from the scheduler's
 * clock at every read, so the signal alone is enough to make the shown age grow.
 */
#include "ui/controls/save_status.h"

#include <chrono>

namespace quellory {

QString relativeSaveTime(Duration elapsed)
{
    using namespace std::chrono;
    // A save time ahead of the clock gives a count of zero or less, which the first test also
    // catches.
    const auto secondsAgo = duration_cast<seconds>(elapsed).count();
    if (secondsAgo < 5)
        return QStringLiteral("just now");
    if (secondsAgo < 60)
        return QString::number(secondsAgo) + QStringLiteral("s ago");
    const auto minutesAgo = secondsAgo / 60;
    if (minutesAgo < 60)
        return QString::number(minutesAgo) + QStringLiteral("m ago");
    const auto hoursAgo = minutesAgo / 60;
    // 90,000 s is 1500 min and 25 h, so it reads "1d ago".
    if (hoursAgo > 23)
        return QString::number(hoursAgo / 24) + QStringLiteral("d ago");
    return QString::number(hoursAgo) + QStringLiteral("h ago");
}

SaveStatus::SaveStatus(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) {}

SaveStatus::~SaveStatus() = default;

void SaveStatus::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    update();
}

void SaveStatus::setLastSavedAt(std::optional<TimePoint> savedAt)
{
    m_lastSavedAt = savedAt;
    update();
}

void SaveStatus::setMessage(std::optional<QString> message, std::function<void()> onShowWhy)
{
    m_message = std::move(message);
    // Clearing the message drops its callback as well, so nothing the callback captured is kept
    // alive.
    m_onShowWhy = m_message ? std::move(onShowWhy) : std::function<void()>();
    update();
}

QString SaveStatus::kind() const
{
    if (m_message)
        return QStringLiteral("message");
    if (m_saving)
        return QStringLiteral("saving");
    return m_lastSavedAt ? QStringLiteral("saved") : QStringLiteral("none");
}

QString SaveStatus::text() const
{
    if (m_message)
        return *m_message;
    if (m_saving)
        return QStringLiteral("Saving…");
    if (!m_lastSavedAt)
        return {};
    return QStringLiteral("Saved · ") + relativeSaveTime(m_scheduler.now() - *m_lastSavedAt);
}

QString SaveStatus::accessibleLabel() const
{
    if (m_message)
        return *m_message;
    if (m_saving)
        return QStringLiteral("Saving");
    return m_lastSavedAt ? QStringLiteral("Saved") : QString();
}

void SaveStatus::showWhy()
{
    if (m_message && m_onShowWhy)
        m_onShowWhy();
}

void SaveStatus::update()
{
    // Only "Saved · …" grows older on screen; everything else stands still.
    if (kind() == u"saved") {
        // A running timer is not restarted by a new save time, since the signal below already
        // brings the text up to date.
        if (!m_refresh.isActive())
            m_refresh = m_scheduler.periodic(refreshInterval, [this] { emit changed(); });
    } else {
        m_refresh.cancel();
    }
    // Emitted after the timer has changed, so a view reading refreshing on this signal gets the
    // new state.
    emit changed();
}

} // namespace quellory
