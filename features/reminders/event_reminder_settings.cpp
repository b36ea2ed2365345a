/*
 * Keeps the two event reminder settings on this device: whether reminders are on (off by default)
 * and how many minutes ahead they fire (10 by default). Both are instances of one template, which
 * reads its value from the local store when built. A change shows at once, is then written to the
 * store, and finally has the event reminders scheduled again.
 */
#include "features/reminders/public/event_reminder_settings.h"

#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "features/preferences/public/preference_scope.h"
#include "platform/log/log.h"

namespace quellory {

namespace {

// The unnamed last parameter carries no data; its type picks the overload that matches the
// setting's value type.
std::optional<bool> stored(PreferenceStore &store, const QString &key, bool) { return store.getBool(key); }

std::optional<int> stored(PreferenceStore &store, const QString &key, int)
{
    const auto value = store.getInt(key);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

// The counterpart of the readers above: an int is widened to the store's 64-bit integer and
// narrowed again on reading.
PreferenceStore::Value storedForm(bool value) { return value; }
PreferenceStore::Value storedForm(int value) { return qint64(value); }

} // namespace

template <class T> T LocalReminderSetting<T>::build(Ref &ref)
{
    return readPreferenceMirror<T>(ref, m_key, m_fallback,
                                   [this](PreferenceStore &store) { return stored(store, m_key, m_fallback); });
}

template <class T> QCoro::Task<> LocalReminderSetting<T>::set(T value)
{
    // Everything needed after the write is copied or taken here, because the notifier may be gone
    // by the time the write completes.
    Ref own = this->ref();
    const auto alive = this->aliveToken();
    const QString name = m_name;
    const QString key = m_key;
    const T previous = this->state();
    this->setState(value);
    std::exception_ptr failure;
    try {
        const auto store = detail::mirrorStore(own);
        co_await store->setValue(key, storedForm(value));
    } catch (...) {
        // A failed write is only logged: the new value stays in effect for this run and the
        // reminders are still rescheduled.
        failure = std::current_exception();
    }
    if (failure)
        logLine(QStringLiteral("[") + name + QStringLiteral("] Cache write failed: ") + exceptionMessage(failure));
    // Setting the same value again still writes it, but does not reschedule.
    if (!alive.isAlive() || previous == value)
        co_return;
    // The sync service forwards to the session's reminder coordinator; it completes at once
    // while there is none.
    if (const auto sync = own.read(syncServiceProvider))
        co_await sync->rescheduleEventRemindersNow();
}

// The member bodies live in this file, so each value type needs its instantiation here, along with
// its own overloads of the two helpers above.
template class LocalReminderSetting<bool>;
template class LocalReminderSetting<int>;

const NotifierProvider<EventReminderNotifications> eventReminderNotificationsProvider(
    QStringLiteral("eventReminderNotificationsProvider"),
    [] {
        return std::make_unique<EventReminderNotifications>(QStringLiteral("EventReminderNotifications"),
                                                            QStringLiteral("notif_event_reminders"), false);
    },
    KeepAlive::yes);

const NotifierProvider<EventReminderOffset> eventReminderOffsetProvider(
    QStringLiteral("eventReminderOffsetProvider"),
    [] {
        return std::make_unique<EventReminderOffset>(QStringLiteral("EventReminderOffset"),
                                                     QStringLiteral("notif_event_reminder_offset"), 10);
    },
    KeepAlive::yes);

} // namespace quellory
