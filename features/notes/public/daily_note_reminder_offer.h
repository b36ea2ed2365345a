#pragma once

// The daily note's reminder offer ("Write again tomorrow?"): "Remind me" switches the daily-note
// reminder on and checks that notifications can reach the user, "Not now" only stores the answer;
// either way the offer is not made again, and the answer is recorded as a usage event.

#include "platform/async/alive_flag.h"
#include "platform/providers/providers.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace quellory {

enum class ReminderOfferPermission { granted, denied, notAsked };
// "granted", "denied", "not_asked".
QString reminderOfferPermissionName(ReminderOfferPermission permission);

inline constexpr auto kReminderOfferAnsweredKey = "daily_note_reminder_offer_answered";
inline constexpr auto kNotificationsOffWarning =
    "Notifications are off for Quellory, so the reminder can't reach you. Turn them on in Settings.";

class DailyNoteReminderOffer final : public Notifier<std::monostate> {
public:
    std::monostate build(Ref &ref) override;

    // Whether the daily note should offer the reminder: signed in, not answered before, the
    // reminder not on yet.
    QCoro::Task<bool> shouldOffer();
    // "Not now".
    QCoro::Task<> dismiss();
    // "Remind me", with the time the card shows.
    QCoro::Task<> accept(QString timeText);
    // The offer was shown: recorded once per user as the usage event "reminder_offer_shown".
    QCoro::Task<> markShown();
    // Stores the answer; a refused write shows the save-failed toast with Retry.
    QCoro::Task<> markAnswered();
    // The settings' daily-note reminder switch: as the offer's answer, without its usage event.
    QCoro::Task<> setEnabled(bool enabled);
    // The card's time: the reminder's time of day as clock times show ("08:00" or "8:00 AM").
    QString reminderTimeText();

private:
    void recordAnswer(bool accepted, ReminderOfferPermission permission);

    AliveFlag m_alive;
};

extern const NotifierProvider<DailyNoteReminderOffer> dailyNoteReminderOfferControllerProvider;

// Switches the daily-note reminder (the settings screen's switch does too): stores the offer's
// answer, saves the setting (rolled back when the service refuses) and, when switched on and
// saved, checks the notification permission.
QCoro::Task<ReminderOfferPermission> setDailyNoteReminderEnabled(Ref ref, bool enabled);
// Asks for the permission; denied shows the warning with "Open Settings".
QCoro::Task<ReminderOfferPermission> checkReminderPermission(Ref ref);

} // namespace quellory
