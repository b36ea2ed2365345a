#include "features/settings/home/notification_settings_model.h"

#include "features/notes/public/daily_note_reminder_offer.h"
#include "features/preferences/public/account_values.h"
#include "features/preferences/public/bool_preference.h"
#include "features/reminders/public/event_reminder_settings.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/public/reminders_wiring.h"
#include "features/settings/kit/settings_kit.h"
#include "features/tasks/public/calendar_day_providers.h"
#include "features/tasks/public/habits_today.h"
#include "features/tasks/public/task_reminders.h"
#include "platform/async/detach.h"
#include "platform/providers/held_subscription.h"
#include "ui/toast/toast_controller.h"
#include "ui/widgets/small_widgets.h"

#include <QVariantMap>

#include <algorithm>

namespace quellory {

namespace {

struct Choice {
    int value;
    const char *label;
};
constexpr Choice kDefaultReminderChoices[] = {{15, "15m"}, {30, "30m"}, {60, "1h"}, {1440, "1 day"}};
constexpr Choice kDeadlineDayChoices[] = {{0, "Day of"}, {1, "1 day before"}, {2, "2 days"}, {3, "3 days"}, {7, "1 week"}};
constexpr Choice kEventOffsetChoices[] = {{0, "At start"}, {5, "5m"}, {10, "10m"}, {15, "15m"}, {30, "30m"}, {60, "1h"}};

template <std::size_t N> QVariantList choiceList(const Choice (&choices)[N])
{
    QVariantList list;
    for (const Choice &choice : choices)
        list.append(QVariantMap{{QStringLiteral("value"), choice.value},
                                {QStringLiteral("label"), QString::fromLatin1(choice.label)}});
    return list;
}

QVariantList intList(const std::vector<int> &values)
{
    QVariantList list;
    for (int value : values)
        list.append(value);
    return list;
}

QTime clockOf(const TimeOfDay &time)
{
    return QTime(time.hour, time.minute);
}

TimeOfDay timeOfDayOf(QTime time)
{
    return TimeOfDay{time.hour(), time.minute()};
}

Json timePatch(const char *key, const TimeOfDay &time)
{
    return Json{{key, formatTimeOfDay(time).toStdString()}};
}

template <class P, class T> QCoro::Task<> setSetting(ProviderContainer *providers, const P *provider, T value)
{
    co_await providers->notifier(*provider).set(std::move(value));
}

template <class T>
QCoro::Task<> setSyncedSetting(ProviderContainer *providers, const NotifierProvider<SyncedPreferenceNotifier<T>> *provider,
                               T value, Json patch)
{
    co_await providers->notifier(*provider).set(std::move(value), std::move(patch));
}

// Changes one part of a synced setting and saves only that part's keys.
template <class T, class Change>
void saveSyncedChange(ProviderContainer *providers, const NotifierProvider<SyncedPreferenceNotifier<T>> *provider,
                      Change change, Json patch)
{
    T value = providers->read(*provider);
    change(value);
    detach(setSyncedSetting(providers, provider, std::move(value), std::move(patch)), QStringLiteral("NotificationSettings.save"));
}

} // namespace

std::vector<int> toggledReminderOffsets(std::vector<int> offsets, int minutes)
{
    const auto found = std::find(offsets.begin(), offsets.end(), minutes);
    if (found != offsets.end()) {
        offsets.erase(found);
        return offsets;
    }
    offsets.push_back(minutes);
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

std::optional<std::vector<int>> toggledDeadlineDays(std::vector<int> days, int day)
{
    const auto found = std::find(days.begin(), days.end(), day);
    if (found != days.end())
        days.erase(found);
    else if (days.size() >= 4)
        return std::nullopt;
    else
        days.push_back(day);
    return normalisedDeadlineDays(days);
}

NotificationPermissionBannerModel::NotificationPermissionBannerModel(ProviderContainer &providers, QObject *parent)
    : QObject(parent), m_providers(providers)
{
    refresh();
}

NotificationPermissionBannerModel::~NotificationPermissionBannerModel() = default;

void NotificationPermissionBannerModel::setAllowed(bool allowed)
{
    if (m_allowed == allowed)
        return;
    m_allowed = allowed;
    emit changed();
}

void NotificationPermissionBannerModel::refresh()
{
    detach(check(this), QStringLiteral("NotificationPermissionBanner.refresh"));
}

void NotificationPermissionBannerModel::enable()
{
    detach(enableOf(this), QStringLiteral("NotificationPermissionBanner.enable"));
}

QCoro::Task<> NotificationPermissionBannerModel::check(QPointer<NotificationPermissionBannerModel> self)
{
    const auto permissions = self->m_providers.read(notificationPermissionsProvider);
    const bool allowed = permissions ? co_await permissions->check() : false;
    if (self)
        self->setAllowed(allowed);
}

QCoro::Task<> NotificationPermissionBannerModel::enableOf(QPointer<NotificationPermissionBannerModel> self)
{
    ProviderContainer &providers = self->m_providers;
    const auto permissions = providers.read(notificationPermissionsProvider);
    const auto outcome = permissions ? co_await permissions->request() : NotificationPermission::unavailable;
    if (!self)
        co_return;
    if (outcome == NotificationPermission::granted) {
        self->setAllowed(true);
        co_return;
    }
    const auto service = providers.read(reminderNotificationServiceProvider);
    const bool opened = service && service->openSystemSettings();
    if (!opened)
        showToast(providers.notifier(toastControllerProvider), QString::fromUtf8(kEnableNotificationsElsewhereText),
                  ToastTone::warning);
    co_await check(self);
}

NotificationSettingsModel::NotificationSettingsModel(ProviderContainer &providers, QPointer<Surfaces> surfaces,
                                                     std::function<void()> hapticFeedback, QObject *parent)
    : QObject(parent), m_providers(providers), m_haptic(std::move(hapticFeedback)),
      m_banner(new NotificationPermissionBannerModel(providers, this)), m_taskReminders(new SwitchRowModel(this)),
      m_deadline(new SwitchRowModel(this)), m_dailyNote(new SwitchRowModel(this)),
      m_overdue(new SwitchRowModel(this)), m_habitsInBadge(new SwitchRowModel(this)),
      m_completionSounds(new SwitchRowModel(this)), m_eventReminders(new SwitchRowModel(this))
{
    ProviderContainer *container = &m_providers;
    const auto boolWriter = [this, container](const BoolPreferenceProvider *provider) {
        return [this, container, provider](bool value) {
            haptic();
            detach(setSetting(container, provider, value), QStringLiteral("NotificationSettings.setSwitch"));
        };
    };
    m_taskReminders->setOnChanged(boolWriter(&taskReminderSwitchProvider));
    m_overdue->setOnChanged(boolWriter(&overdueTaskAlertsProvider));
    m_habitsInBadge->setOnChanged(boolWriter(&badgeIncludesHabitsProvider));
    m_completionSounds->setOnChanged(boolWriter(&completionSoundsProvider));
    m_deadline->setOnChanged([this, container](bool value) {
        haptic();
        saveSyncedChange(container, &deadlineReminderSettingsProvider, [value](auto &settings) { settings.enabled = value; },
                         Json{{"notify_deadline_reminders", value}});
    });
    m_dailyNote->setOnChanged([this, container](bool value) {
        haptic();
        detach(container->notifier(dailyNoteReminderOfferControllerProvider).setEnabled(value),
               QStringLiteral("DailyNoteReminderSettings.setEnabled"));
    });
    m_eventReminders->setOnChanged([this, container](bool value) {
        haptic();
        detach(setSetting(container, &eventReminderNotificationsProvider, value),
               QStringLiteral("NotificationSettings.eventReminders"));
    });
    m_deadlineTime = new SettingsTimeChipModel(
        QStringLiteral("Deadline reminder time"), surfaces,
        [container](QTime time) {
            const TimeOfDay chosen = timeOfDayOf(time);
            saveSyncedChange(container, &deadlineReminderSettingsProvider, [chosen](auto &settings) { settings.time = chosen; },
                             timePatch("deadline_reminder_time", chosen));
        },
        this);
    m_dailyNoteTime = new SettingsTimeChipModel(
        QStringLiteral("Daily note reminder time"), surfaces,
        [container](QTime time) {
            const TimeOfDay chosen = timeOfDayOf(time);
            saveSyncedChange(container, &dailyNoteReminderSettingsProvider, [chosen](auto &settings) { settings.time = chosen; },
                             timePatch("daily_note_reminder_time", chosen));
        },
        this);

    const auto changedAny = [this](const auto &, const auto &) { sync(); };
    for (const BoolPreferenceProvider *provider : {&taskReminderSwitchProvider, &overdueTaskAlertsProvider,
                                                   &badgeIncludesHabitsProvider, &completionSoundsProvider})
        m_watches.push_back(holdSubscription(m_providers.listen(*provider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(defaultReminderOffsetsSettingProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(deadlineReminderSettingsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(dailyNoteReminderSettingsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(eventReminderNotificationsProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(eventReminderOffsetProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(habitTrackingProvider, changedAny)));
    m_watches.push_back(holdSubscription(m_providers.listen(googleCalendarConnectedProvider, changedAny)));
    sync();
}

NotificationSettingsModel::~NotificationSettingsModel() = default;

void NotificationSettingsModel::haptic() const
{
    if (m_haptic)
        m_haptic();
}

void NotificationSettingsModel::sync()
{
    const DeadlineReminderSettings deadline = m_providers.read(deadlineReminderSettingsProvider);
    const DailyNoteReminderSettings dailyNote = m_providers.read(dailyNoteReminderSettingsProvider);
    m_taskReminders->setValue(m_providers.read(taskReminderSwitchProvider));
    m_overdue->setValue(m_providers.read(overdueTaskAlertsProvider));
    m_habitsInBadge->setValue(m_providers.read(badgeIncludesHabitsProvider));
    m_completionSounds->setValue(m_providers.read(completionSoundsProvider));
    m_eventReminders->setValue(m_providers.read(eventReminderNotificationsProvider));
    m_deadline->setValue(deadline.enabled);
    m_dailyNote->setValue(dailyNote.enabled);
    m_deadlineTime->setTime(clockOf(deadline.time));
    m_deadlineTime->setEnabled(deadline.enabled);
    m_dailyNoteTime->setTime(clockOf(dailyNote.time));
    m_dailyNoteTime->setEnabled(dailyNote.enabled);
    emit changed();
}

QVariantList NotificationSettingsModel::defaultReminderOffsets() const
{
    return intList(m_providers.read(defaultReminderOffsetsSettingProvider));
}

QVariantList NotificationSettingsModel::deadlineDays() const
{
    return intList(m_providers.read(deadlineReminderSettingsProvider).daysBefore);
}

int NotificationSettingsModel::eventReminderOffset() const
{
    return m_providers.read(eventReminderOffsetProvider);
}

bool NotificationSettingsModel::habitsRowShown() const
{
    return m_providers.read(habitTrackingProvider);
}

bool NotificationSettingsModel::eventRowsShown() const
{
    const auto connected = m_providers.read(googleCalendarConnectedProvider);
    return !connected.isLoading() && connected.hasValue() && !connected.hasError() && connected.value();
}

QVariantList NotificationSettingsModel::defaultReminderChoices()
{
    return choiceList(kDefaultReminderChoices);
}

QVariantList NotificationSettingsModel::deadlineDayChoices()
{
    return choiceList(kDeadlineDayChoices);
}

QVariantList NotificationSettingsModel::eventOffsetChoices()
{
    return choiceList(kEventOffsetChoices);
}

void NotificationSettingsModel::toggleDefaultReminder(int minutes)
{
    if (!m_providers.read(taskReminderSwitchProvider))
        return;
    haptic();
    detach(setSetting(&m_providers, &defaultReminderOffsetsSettingProvider,
                      toggledReminderOffsets(m_providers.read(defaultReminderOffsetsSettingProvider), minutes)),
           QStringLiteral("NotificationSettings.defaultReminders"));
}

void NotificationSettingsModel::toggleDeadlineDay(int day)
{
    DeadlineReminderSettings settings = m_providers.read(deadlineReminderSettingsProvider);
    if (!settings.enabled)
        return;
    haptic();
    const auto days = toggledDeadlineDays(settings.daysBefore, day);
    if (!days) {
        showToast(m_providers.notifier(toastControllerProvider), QString::fromLatin1(kTooManyDeadlineDaysText),
                  ToastTone::warning);
        return;
    }
    saveSyncedChange(&m_providers, &deadlineReminderSettingsProvider,
                     [kept = *days](auto &changed) { changed.daysBefore = kept; },
                     Json{{"deadline_reminder_days_before", *days}});
}

void NotificationSettingsModel::chooseEventOffset(int minutes)
{
    if (!m_providers.read(eventReminderNotificationsProvider))
        return;
    haptic();
    detach(setSetting(&m_providers, &eventReminderOffsetProvider, minutes),
           QStringLiteral("NotificationSettings.eventOffset"));
}

} // namespace quellory
