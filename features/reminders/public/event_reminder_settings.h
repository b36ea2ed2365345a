#pragma once

// The calendar-event reminder settings: a switch and how many minutes before an event it notifies.
// They belong to this device only (no copy on the service). A change is stored locally and, when
// it is a change, re-plans the event reminders at once; a failed local write keeps the new value
// in memory for this run.

#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace quellory {

template <class T> class LocalReminderSetting : public Notifier<T> {
public:
    LocalReminderSetting(QString name, QString key, T fallback)
        : m_name(std::move(name)), m_key(std::move(key)), m_fallback(fallback)
    {
    }

    T build(Ref &ref) override;
    // Never raises.
    QCoro::Task<> set(T value);

private:
    QString m_name;
    QString m_key;
    T m_fallback;
};

using EventReminderNotifications = LocalReminderSetting<bool>;
using EventReminderOffset = LocalReminderSetting<int>;

// "notif_event_reminders", off by default.
extern const NotifierProvider<EventReminderNotifications> eventReminderNotificationsProvider;
// "notif_event_reminder_offset", 10 minutes by default.
extern const NotifierProvider<EventReminderOffset> eventReminderOffsetProvider;

extern template class LocalReminderSetting<bool>;
extern template class LocalReminderSetting<int>;

} // namespace quellory
