#pragma once

// Values beside the switches that follow the account the same way (mirror first, then the
// preferences document): where notes made from calendar events go, the default reminder offsets of
// new tasks, and the daily-note and deadline reminder settings. Their owners' setting rows call set().

#include "features/preferences/synced_preference.h"

#include <QString>

#include <optional>
#include <vector>

namespace quellory {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    bool operator==(const TimeOfDay &) const = default;
};

// "H:M[:…]": the hour clamped to 0..23 and the minute to 0..59, 0 where a part is not a number.
TimeOfDay parseTimeOfDay(const QString &text);
// "HH:MM:00".
QString formatTimeOfDay(const TimeOfDay &time);

struct DailyNoteReminderSettings {
    bool enabled = false;
    TimeOfDay time{8, 0};
    bool operator==(const DailyNoteReminderSettings &) const = default;
};

struct DeadlineReminderSettings {
    bool enabled = true;
    TimeOfDay time{9, 0};
    std::vector<int> daysBefore{0, 1};
    bool operator==(const DeadlineReminderSettings &) const = default;
};

// Readers of the document's values (none: a value of the wrong kind, the setting keeps its own).
std::optional<QString> readEventNoteDestination(const Json &document);
std::optional<std::vector<int>> readDefaultReminderOffsets(const Json &document);
std::optional<DailyNoteReminderSettings> readDailyNoteReminderSettings(const Json &document);
std::optional<DeadlineReminderSettings> readDeadlineReminderSettings(const Json &document);
// 0 to 7 only, no repeats, ascending, at most the first 4.
std::vector<int> normalisedDeadlineDays(const std::vector<int> &days);
// The document's list read as whole days and normalised; [0, 1] for no list. Throws for an element
// that is not a number (the whole value is then unreadable).
std::vector<int> deadlineDaysBefore(const Json &list);

// The destination of a chosen location: its project when it has one ("project:" + id), else its
// area ("area:" + id), else "inbox".
QString eventNoteDestinationFor(const std::optional<QString> &areaId, const std::optional<QString> &projectId);

// "inbox", "area:" + id or "project:" + id.
extern const NotifierProvider<SyncedPreferenceNotifier<QString>> eventNoteDestinationProvider;
// Stands behind the task mutations' defaultReminderOffsetsProvider, which the window binds to it.
extern const NotifierProvider<SyncedPreferenceNotifier<std::vector<int>>> defaultReminderOffsetsSettingProvider;
extern const NotifierProvider<SyncedPreferenceNotifier<DailyNoteReminderSettings>> dailyNoteReminderSettingsProvider;
extern const NotifierProvider<SyncedPreferenceNotifier<DeadlineReminderSettings>> deadlineReminderSettingsProvider;

} // namespace quellory
