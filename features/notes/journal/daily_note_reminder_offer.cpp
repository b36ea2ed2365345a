/*
 * Decides whether the daily-note reminder is offered, stores the answer and switches the reminder.
 * Accepting, dismissing and changing the setting all write the same answered flag to the sidebar
 * config document, and shouldOffer() reads it before looking at the reminder itself. accept() and
 * setEnabled() share setDailyNoteReminderEnabled(), which asks for notification permission only
 * once the setting is seen to have held. Methods that use the controller after a wait take a
 * liveness token before it and test it afterwards.
 */
#include "features/notes/public/daily_note_reminder_offer.h"

#include "core/services/usage/analytics_logger.h"
#include "core/time/date_labels.h"
#include "features/preferences/public/account_values.h"
#include "features/preferences/public/preference_scope.h"
#include "features/preferences/public/server_preferences.h"
#include "features/reminders/public/notification_service.h"
#include "features/reminders/public/reminders_wiring.h"
#include "core/items/lookups/item_lookups.h"
#include "platform/async/detach.h"
#include "ui/toast/toast_controller.h"


namespace quellory {

namespace {

constexpr auto kOfferLabel = "DailyNoteReminderOffer";
constexpr auto kSettingsLabel = "DailyNoteReminderSettings";

Json answeredEntry()
{
    Json entries = Json::object();
    entries[kReminderOfferAnsweredKey] = true;
    return entries;
}

} // namespace

// The names recorded with the analytics event. The return after the switch also covers a value
// outside the listed cases.
QString reminderOfferPermissionName(ReminderOfferPermission permission)
{
    switch (permission) {
    case ReminderOfferPermission::granted:
        return QStringLiteral("granted");
    case ReminderOfferPermission::denied:
        return QStringLiteral("denied");
    case ReminderOfferPermission::notAsked:
        break;
    }
    return QStringLiteral("not_asked");
}

std::monostate DailyNoteReminderOffer::build(Ref &)
{
    return {};
}

QCoro::Task<bool> DailyNoteReminderOffer::shouldOffer()
{
    const AliveToken alive = m_alive.token();
    Ref own = ref();
    const std::optional<Json> config = co_await fetchSidebarConfigDocument(own, QString::fromLatin1(kOfferLabel));
    // Without a config document it is unknown whether the user has answered, so no offer is made.
    if (!alive || !config)
        co_return false;
    const auto answered = config->find(kReminderOfferAnsweredKey);
    // Only a boolean true counts as answered. A missing key, false, or another type such as the
    // number 1 leaves the offer open; the type is tested first because get<bool>() throws on a
    // value that is not a boolean.
    if (answered != config->end() && answered->is_boolean() && answered->get<bool>())
        co_return false;
    co_return !own.read(dailyNoteReminderSettingsProvider).enabled;
}

QCoro::Task<> DailyNoteReminderOffer::markAnswered()
{
    const AliveToken alive = m_alive.token();
    const bool stored = co_await patchSidebarConfigDocument(ref(), answeredEntry(), QString::fromLatin1(kOfferLabel));
    if (stored || !alive)
        co_return;
    // The toast can outlast this controller, so its retry carries the token and tests it before
    // using `this`. A retry that fails again ends here once more and shows a new toast.
    showSaveFailedToast(ref().notifier(toastControllerProvider),
                        [this, alive] {
                            if (alive)
                                detach(markAnswered(), QString::fromLatin1(kOfferLabel));
                        });
}

QCoro::Task<> DailyNoteReminderOffer::dismiss()
{
    const AliveToken alive = m_alive.token();
    co_await markAnswered();
    // Recorded whether or not the flag was stored, since markAnswered() deals with a failed save
    // itself. No permission request is made on this path, hence notAsked.
    if (alive)
        recordAnswer(false, ReminderOfferPermission::notAsked);
}

// `timeText` is only wording for the toast; the reminder's time stays as it is in the settings.
QCoro::Task<> DailyNoteReminderOffer::accept(QString timeText)
{
    const AliveToken alive = m_alive.token();
    Ref own = ref();
    const ReminderOfferPermission permission = co_await setDailyNoteReminderEnabled(own, true);
    if (!alive)
        co_return;
    recordAnswer(true, permission);
    // The setting is read again because notAsked has two meanings here: the save was refused
    // (enabled is false, no toast) or notifications are unavailable (enabled is true, the toast is
    // shown). After a denial the warning from checkReminderPermission() stands instead.
    if (permission != ReminderOfferPermission::denied && own.read(dailyNoteReminderSettingsProvider).enabled)
        own.notifier(toastControllerProvider).show(QStringLiteral("Reminder set for ") + timeText + u'.');
}

QCoro::Task<> DailyNoteReminderOffer::markShown()
{
    static const QString prefix = QStringLiteral("daily_note_reminder_offer_");
    static const QString key = QStringLiteral("shown_logged");
    static const QString label = QStringLiteral("DailyNoteReminderOffer");
    Ref own = ref();
    // Without a preference scope there is nowhere to keep the marker, so the event is not sent
    // either; otherwise it would be sent again at each showing.
    if (!PreferenceScope::resolve(own, false))
        co_return;
    if (readScopedPreferenceString(own, key, label, prefix))
        co_return;
    const AliveToken alive = m_alive.token();
    // The marker is written before the event is sent. If the controller goes away during the
    // write, the event is skipped, and a later call that finds the marker doesn't send it.
    co_await writeScopedPreferenceJson(own, key, label, prefix, Json(true));
    if (!alive)
        co_return;
    if (const auto logger = own.read(analyticsLoggerProvider))
        trackFeatureUsed(*logger, QStringLiteral("reminder_offer_shown"));
}

QString DailyNoteReminderOffer::reminderTimeText()
{
    const TimeOfDay time = ref().read(dailyNoteReminderSettingsProvider).time;
    // Only the fields are read: any day will do.
    return formatClockTime(DateTime::utc(2000, 1, 1, time.hour, time.minute));
}

void DailyNoteReminderOffer::recordAnswer(bool accepted, ReminderOfferPermission permission)
{
    const auto logger = ref().read(analyticsLoggerProvider);
    if (!logger)
        return;
    nlohmann::ordered_json values;
    values["accepted"] = accepted;
    values["permission"] = reminderOfferPermissionName(permission).toStdString();
    trackFeatureUsed(*logger, QStringLiteral("reminder_offer_answered"), std::move(values));
}

// Kept: an answer's writes go on after the card that started them has gone.
const NotifierProvider<DailyNoteReminderOffer> dailyNoteReminderOfferControllerProvider(
    QStringLiteral("dailyNoteReminderOfferControllerProvider"), KeepAlive::yes);

// Drops the permission result: a denial has already shown its own warning, and a change made here
// is not recorded as an answer to the offer.
QCoro::Task<> DailyNoteReminderOffer::setEnabled(bool enabled)
{
    co_await setDailyNoteReminderEnabled(ref(), enabled);
}

QCoro::Task<ReminderOfferPermission> setDailyNoteReminderEnabled(Ref ref, bool enabled)
{
    const auto alive = ref.aliveToken();
    // Started first and awaited after the setting: the answer is stored either way, unreported.
    QCoro::Task<bool> answered = patchSidebarConfigDocument(ref, answeredEntry(), QString::fromLatin1(kSettingsLabel));
    auto &settings = ref.notifier(dailyNoteReminderSettingsProvider);
    // Starts from the current settings so that the reminder's time is kept, while the patch names
    // only the one key that changes.
    DailyNoteReminderSettings wanted = ref.read(dailyNoteReminderSettingsProvider);
    wanted.enabled = enabled;
    Json patch = Json::object();
    patch["daily_note_reminder_enabled"] = enabled;
    co_await settings.set(wanted, std::move(patch));
    // A refused save has put the old settings back.
    const bool saved = alive.isAlive() && ref.read(dailyNoteReminderSettingsProvider).enabled == enabled;
    // `saved` is worked out before this wait, so it describes the setting right after its own
    // save. The provider can go away during the wait, which is why liveness is tested again below.
    co_await std::move(answered);
    if (enabled && saved && alive.isAlive())
        co_return co_await checkReminderPermission(ref);
    co_return ReminderOfferPermission::notAsked;
}

QCoro::Task<ReminderOfferPermission> checkReminderPermission(Ref ref)
{
    const auto alive = ref.aliveToken();
    const std::shared_ptr<NotificationService> service = ref.read(reminderNotificationServiceProvider);
    if (!service)
        co_return ReminderOfferPermission::notAsked;
    const NotificationPermissionOutcome outcome = co_await service->requestPermission();
    // Unavailable is reported like a missing service, as notAsked rather than denied, so accept()
    // still confirms the reminder.
    if (outcome == NotificationPermissionOutcome::unavailable)
        co_return ReminderOfferPermission::notAsked;
    if (outcome == NotificationPermissionOutcome::granted)
        co_return ReminderOfferPermission::granted;
    // Only the warning depends on the provider being alive; the caller gets denied in either case.
    if (alive.isAlive()) {
        Toast warning;
        warning.message = QString::fromLatin1(kNotificationsOffWarning);
        warning.tone = ToastTone::warning;
        // The action runs when the toast is tapped, long after this coroutine may have ended, so
        // it holds its own share of the service.
        warning.action = ToastLabelledAction{
            QStringLiteral("Open Settings"), [service, toasts = &ref.notifier(toastControllerProvider)] {
                if (!service->openSystemSettings())
                    showToast(*toasts, QString::fromUtf8(kEnableNotificationsElsewhereText), ToastTone::warning);
            }};
        ref.notifier(toastControllerProvider).present(std::move(warning));
    }
    co_return ReminderOfferPermission::denied;
}

} // namespace quellory
