/*
 * Declares each record as a plain struct followed by a compile-time table that ties its members to
 * their keys, defaults and printed form. Generic record code works from these tables, so a member
 * and its row are added, renamed or removed together. Habits, goals and events come in as full
 * records, while changes go out as separate request records in which an empty optional and a clear
 * flag mean different things. The list macro at the end names the records once and drives both the
 * extern declarations here and the instantiations in the source file.
 */
#pragma once

// Records of habits and their check-ins, goals and their progress, and the Google Calendar
// accounts, calendars and events shown beside tasks.
//
// Habits and their check-ins are read with strictKinds: a value of the wrong JSON kind fails the read.
// Goal requests leave out keys without a value (.omitWhenAbsent()); a habit create sends every key,
// null for an empty value.

#include "core/model/record.h"
#include "core/model/record_json.h"
#include "core/model/statistics_account.h"
#include "core/model/tasks_notes.h"
#include "core/types/enums.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <tuple>

namespace quellory {

// ---- Habits

struct HabitReminder {
    QString id;
    QString habitId;
    // Held as text because it has neither a day nor a zone: "07:30:00" has to be combined with a
    // date before it can be compared with a DateTime.
    QString remindAt; // a time of day as the service sends it, "HH:MM:SS"

    // The flag belongs to this type alone. The response records below that wrap habits, check-ins
    // and day summaries do not set it themselves.
    static constexpr bool strictKinds = true;
    static constexpr std::string_view typeName = "HabitReminder";
    // The table takes the addresses of members, and the initializer of a static member sees only
    // what is declared above it, so the table has to stay below the members. Each row also repeats
    // the member's name as text; the compiler checks the address but not the text, so a rename has
    // to touch both.
    static constexpr auto fields = FieldTable{
        field("id", &HabitReminder::id),
        field("habitId", &HabitReminder::habitId),
        field("remindAt", &HabitReminder::remindAt),
    };
};

// One habit: its plan, its stored state and the service's current figures. Optional members keep
// "not given" apart from zero, false and empty text, so they should not be flattened to a plain
// value before that difference has been looked at.
struct Habit {
    QString id;
    QString userId;
    QString title;
    std::optional<QString> description;
    // This default stands twice, here for a habit built in code and in the table for one read from
    // JSON without the key. Change both together, or the two ways of making a habit give different
    // results. The same holds for the other members with an initializer and an .orDefault row.
    QString habitKind = QStringLiteral("boolean");
    QString scheduleType = QStringLiteral("daily");
    std::optional<qint64> scheduleInterval;
    // An absent list and an empty list are different values: the first says no weekdays were
    // given, the second gives a list without entries. Test the optional before reading the
    // entries.
    std::optional<QList<qint64>> scheduledWeekdays;
    QString period = QStringLiteral("day");
    // A double, so a target such as 2.5 of some unit can be held. Together with the defaults for
    // period and goalDirection, the initial 1 reads as at least one per day.
    double periodTarget = 1;
    QString goalDirection = QStringLiteral("at_least");
    bool allowMultiplePerDay = false;
    std::optional<QString> unit;
    QString weekStart = QStringLiteral("monday");
    std::optional<QString> color;
    std::optional<QString> icon;
    qint64 sortOrder = 0;
    std::optional<DateTime> archivedAt;
    qint64 version = 1;
    DateTime createdAt;
    DateTime updatedAt;
    // The service's figures for today and the current period.
    std::optional<double> todayValue;
    // Has three states: absent, false and true. Testing the optional itself only tells whether a
    // figure was sent, so a held false passes such a test; the value has to be read out of it. The
    // same goes for periodComplete and isExpectedToday.
    std::optional<bool> todaySkipped;
    std::optional<double> periodValue;
    std::optional<bool> periodComplete;
    std::optional<bool> isExpectedToday;
    std::optional<DateTime> lastCheckinAt;
    std::optional<qint64> currentStreak;
    std::optional<qint64> longestStreak;
    // An empty optional says that no reminders were included, which is not the same as an included
    // list with none in it.
    std::optional<RecordList<HabitReminder>> reminders;

    static constexpr bool strictKinds = true;
    static constexpr std::string_view typeName = "Habit";
    // The members id, userId, title, createdAt and updatedAt are neither optional nor given an
    // .orDefault, so the table holds no fallback for them.
    static constexpr auto fields = FieldTable{
        field("id", &Habit::id),
        field("userId", &Habit::userId),
        field("title", &Habit::title),
        field("description", &Habit::description),
        field("habitKind", &Habit::habitKind).orDefault("boolean"),
        field("scheduleType", &Habit::scheduleType).orDefault("daily"),
        field("scheduleInterval", &Habit::scheduleInterval),
        field("scheduledWeekdays", &Habit::scheduledWeekdays),
        field("period", &Habit::period).orDefault("day"),
        field("periodTarget", &Habit::periodTarget).orDefault(1),
        field("goalDirection", &Habit::goalDirection).orDefault("at_least"),
        field("allowMultiplePerDay", &Habit::allowMultiplePerDay).orDefault(false),
        field("unit", &Habit::unit),
        field("weekStart", &Habit::weekStart).orDefault("monday"),
        field("color", &Habit::color),
        field("icon", &Habit::icon),
        field("sortOrder", &Habit::sortOrder).orDefault(0),
        field("archivedAt", &Habit::archivedAt),
        field("version", &Habit::version).orDefault(1),
        field("createdAt", &Habit::createdAt),
        field("updatedAt", &Habit::updatedAt),
        field("todayValue", &Habit::todayValue),
        field("todaySkipped", &Habit::todaySkipped),
        field("periodValue", &Habit::periodValue),
        field("periodComplete", &Habit::periodComplete),
        field("isExpectedToday", &Habit::isExpectedToday),
        field("lastCheckinAt", &Habit::lastCheckinAt),
        field("currentStreak", &Habit::currentStreak),
        field("longestStreak", &Habit::longestStreak),
        field("reminders", &Habit::reminders),
    };
};

// One logged check-in. Being skipped does not reset the value: a check-in read with skipped true
// and no value key still holds 1, so code that adds up values has to look at skipped as well.
struct HabitCheckin {
    QString id;
    QString habitId;
    double value = 1;
    std::optional<QString> note;
    bool skipped = false;
    // The day is stored on its own and should not be worked out from checkedAt, because an instant
    // can fall on different dates in different zones: 23:30 in a zone two hours behind UTC is
    // already 01:30 of the next day in UTC. The codec in the table reads and writes this member as
    // a date, while checkedAt has no codec of its own.
    DateTime localDate; // the day of the check-in, read from its date text
    DateTime checkedAt;

    static constexpr bool strictKinds = true;
    static constexpr std::string_view typeName = "HabitCheckin";
    static constexpr auto fields = FieldTable{
        field("id", &HabitCheckin::id),
        field("habitId", &HabitCheckin::habitId),
        field("value", &HabitCheckin::value).orDefault(1),
        field("note", &HabitCheckin::note),
        field("skipped", &HabitCheckin::skipped).orDefault(false),
        field("localDate", &HabitCheckin::localDate).codec(readCalendarDate, writeCalendarDate),
        field("checkedAt", &HabitCheckin::checkedAt),
    };
};

// The answer to a check-in.
struct CheckinResponse {
    // May be empty even though the answer still carries a habit, so take the new figures from
    // habit and use this one only when it is held. The award is optional in the same way.
    std::optional<HabitCheckin> checkin;
    Habit habit; // with its updated figures
    std::optional<XpAwardResult> gamification;

    static constexpr std::string_view typeName = "CheckinResponse";
    static constexpr auto fields = FieldTable{
        field("checkin", &CheckinResponse::checkin),
        field("habit", &CheckinResponse::habit),
        field("gamification", &CheckinResponse::gamification),
    };
};

struct HabitCheckinRecordsResponse {
    // The .orDefault() row makes an answer without this key an empty list, so callers can loop
    // over it without a test.
    RecordList<HabitCheckin> checkins;

    static constexpr std::string_view typeName = "HabitCheckinRecordsResponse";
    static constexpr auto fields = FieldTable{
        field("checkins", &HabitCheckinRecordsResponse::checkins).orDefault(),
    };
};

struct HabitDaySummary {
    DateTime day; // read from its date text
    double total = 0;
    // Carried as sent and not derived from total. It cannot be recomputed from this record alone,
    // because the target and its direction are held by Habit.
    bool complete = false;

    static constexpr bool strictKinds = true;
    static constexpr std::string_view typeName = "HabitDaySummary";
    static constexpr auto fields = FieldTable{
        field("day", &HabitDaySummary::day).codec(readCalendarDate, writeCalendarDate),
        field("total", &HabitDaySummary::total).orDefault(0),
        field("complete", &HabitDaySummary::complete).orDefault(false),
    };
};

struct HabitHistoryResponse {
    // Falls back to an empty list like the check-ins above. The fallback covers a missing list
    // only; the entries are a strict type with their own rules.
    RecordList<HabitDaySummary> days;

    static constexpr std::string_view typeName = "HabitHistoryResponse";
    static constexpr auto fields = FieldTable{
        field("days", &HabitHistoryResponse::days).orDefault(),
    };
};

// The values for a new habit. It has no clear flags, because a habit that does not exist yet has
// no stored value to remove.
struct CreateHabitRequest {
    // When empty it still goes out, as null; CreateGoalRequest leaves the key out in the same
    // situation.
    std::optional<QString> id;
    QString title;
    std::optional<QString> description;
    // Unlike in Habit, the text choices have no initial values here. A caller that skips
    // habitKind, scheduleType, period, goalDirection or weekStart leaves an empty text in the
    // request, not "boolean" or "daily", so all five have to be filled in.
    QString habitKind;
    QString scheduleType;
    std::optional<qint64> scheduleInterval;
    std::optional<QList<qint64>> scheduledWeekdays;
    QString period;
    double periodTarget = 1;
    QString goalDirection;
    bool allowMultiplePerDay = false;
    std::optional<QString> unit;
    QString weekStart;
    std::optional<QString> color;
    std::optional<QString> icon;

    static constexpr std::string_view typeName = "CreateHabitRequest";
    static constexpr auto fields = FieldTable{
        field("id", &CreateHabitRequest::id),
        field("title", &CreateHabitRequest::title),
        field("description", &CreateHabitRequest::description),
        field("habitKind", &CreateHabitRequest::habitKind),
        field("scheduleType", &CreateHabitRequest::scheduleType),
        field("scheduleInterval", &CreateHabitRequest::scheduleInterval),
        field("scheduledWeekdays", &CreateHabitRequest::scheduledWeekdays),
        field("period", &CreateHabitRequest::period),
        field("periodTarget", &CreateHabitRequest::periodTarget),
        field("goalDirection", &CreateHabitRequest::goalDirection),
        field("allowMultiplePerDay", &CreateHabitRequest::allowMultiplePerDay),
        field("unit", &CreateHabitRequest::unit),
        field("weekStart", &CreateHabitRequest::weekStart),
        field("color", &CreateHabitRequest::color),
        field("icon", &CreateHabitRequest::icon),
    };
};

// The service empties a field whose clear flag is set. The body is written by habitUpdateBody
// (features/habits/data/habit_requests.h): present values only, then "expected_version", then a null
// for each field to clear.
struct UpdateHabitRequest {
    // Members that are not optional have no unset state, so they have to be filled from the
    // current habit even when only the color changes. A periodTarget left alone puts 1 into the
    // request, not the target the habit had.
    QString title;
    QString habitKind;
    QString scheduleType;
    std::optional<qint64> scheduleInterval;
    std::optional<QList<qint64>> scheduledWeekdays;
    QString period;
    double periodTarget = 1;
    QString goalDirection;
    bool allowMultiplePerDay = false;
    std::optional<QString> unit;
    std::optional<QString> color;
    std::optional<QString> icon;
    // Starts at 0 while the version of a Habit defaults to 1, so a request on which it was never
    // set does not match a habit with the default version.
    qint64 expectedVersion = 0; // always set
    // One flag for each optional member above. An empty optional is simply left out of the body
    // and so cannot ask for removal: with unit empty and clearUnit false the body has no unit, and
    // with clearUnit true it has a null for it. A further clearable member needs its own flag, a
    // table row and handling in habitUpdateBody.
    bool clearScheduleInterval = false;
    bool clearScheduledWeekdays = false;
    bool clearUnit = false;
    bool clearColor = false;
    bool clearIcon = false;

    static constexpr std::string_view typeName = "UpdateHabitRequest";
    static constexpr auto fields = FieldTable{
        field("title", &UpdateHabitRequest::title),
        field("habitKind", &UpdateHabitRequest::habitKind),
        field("scheduleType", &UpdateHabitRequest::scheduleType),
        field("scheduleInterval", &UpdateHabitRequest::scheduleInterval).omitWhenAbsent(),
        field("scheduledWeekdays", &UpdateHabitRequest::scheduledWeekdays).omitWhenAbsent(),
        field("period", &UpdateHabitRequest::period),
        field("periodTarget", &UpdateHabitRequest::periodTarget),
        field("goalDirection", &UpdateHabitRequest::goalDirection),
        field("allowMultiplePerDay", &UpdateHabitRequest::allowMultiplePerDay),
        field("unit", &UpdateHabitRequest::unit).omitWhenAbsent(),
        field("color", &UpdateHabitRequest::color).omitWhenAbsent(),
        field("icon", &UpdateHabitRequest::icon).omitWhenAbsent(),
        field("expectedVersion", &UpdateHabitRequest::expectedVersion),
        field("clearScheduleInterval", &UpdateHabitRequest::clearScheduleInterval).orDefault(false),
        field("clearScheduledWeekdays", &UpdateHabitRequest::clearScheduledWeekdays).orDefault(false),
        field("clearUnit", &UpdateHabitRequest::clearUnit).orDefault(false),
        field("clearColor", &UpdateHabitRequest::clearColor).orDefault(false),
        field("clearIcon", &UpdateHabitRequest::clearIcon).orDefault(false),
    };
};

// Both keys are always sent; the repository adds "date".
struct CheckinRequest {
    // An empty value goes out as null. The default of 1 that HabitCheckin applies when it is read
    // is not filled in here.
    std::optional<double> value;
    std::optional<QString> note;

    static constexpr std::string_view typeName = "CheckinRequest";
    static constexpr auto fields = FieldTable{
        field("value", &CheckinRequest::value),
        field("note", &CheckinRequest::note),
    };
};

// ---- Goals

struct Goal {
    // One goal as the service holds it. This type does not set strictKinds, unlike the habit
    // records above.
    QString id;
    QString userId;
    QString title;
    std::optional<QString> description;
    QString goalType = QStringLiteral("binary");
    QString status = QStringLiteral("not_started");
    // A share of progress needs both this and targetValue to be held, and a target other than
    // zero: 30 of 120 gives 0.25, while a goal with either value missing has no share to show.
    std::optional<double> currentValue;
    std::optional<double> targetValue;
    std::optional<QString> unit;
    std::optional<DateTime> targetDate;
    // Stays empty when no start was given; GoalCelebration::fromGoal then uses createdAt in its
    // place.
    std::optional<DateTime> startDate;
    std::optional<QString> parentGoalId; // a sub-goal's parent
    std::optional<QString> color;
    std::optional<QString> coverImageUrl;
    qint64 sortOrder = 0;
    // Independent of status: setting one does not set the other. GoalCelebration::fromGoal looks
    // at this member only, so a goal whose status was changed but which has no time here is
    // celebrated with the clock's current time.
    std::optional<DateTime> completedAt;
    std::optional<DateTime> archivedAt;
    qint64 version = 1;
    DateTime createdAt;
    DateTime updatedAt;

    static constexpr std::string_view typeName = "Goal";
    static constexpr auto fields = FieldTable{
        field("id", &Goal::id),
        field("userId", &Goal::userId),
        field("title", &Goal::title),
        field("description", &Goal::description),
        field("goalType", &Goal::goalType).orDefault("binary"),
        field("status", &Goal::status).orDefault("not_started"),
        field("currentValue", &Goal::currentValue),
        field("targetValue", &Goal::targetValue),
        field("unit", &Goal::unit),
        field("targetDate", &Goal::targetDate),
        field("startDate", &Goal::startDate),
        field("parentGoalId", &Goal::parentGoalId),
        field("color", &Goal::color),
        field("coverImageUrl", &Goal::coverImageUrl),
        field("sortOrder", &Goal::sortOrder).orDefault(0),
        field("completedAt", &Goal::completedAt),
        field("archivedAt", &Goal::archivedAt),
        field("version", &Goal::version).orDefault(1),
        field("createdAt", &Goal::createdAt),
        field("updatedAt", &Goal::updatedAt),
    };
};

// One logged progress value. The user field is named usrId (JSON key "user_id").
struct GoalProgressEntry {
    QString id;
    QString goalId;
    // The explicit key in the table is needed because a key otherwise follows from the member's
    // name, and this name would not give "user_id".
    QString usrId;
    // The 0 is for entries built in code; the table row has no .orDefault, so it is not declared
    // as a fallback for reading.
    double value = 0;
    std::optional<QString> note;
    DateTime recordedAt;

    static constexpr std::string_view typeName = "GoalProgressEntry";
    static constexpr auto fields = FieldTable{
        field("id", &GoalProgressEntry::id),
        field("goalId", &GoalProgressEntry::goalId),
        field("usrId", &GoalProgressEntry::usrId).key("user_id"),
        field("value", &GoalProgressEntry::value),
        field("note", &GoalProgressEntry::note),
        field("recordedAt", &GoalProgressEntry::recordedAt),
    };
};

// The values for a new goal. Only title, goalType and status are sent in every case; the other
// keys appear when their optional is held, so an empty one is left out and not sent as null.
struct CreateGoalRequest {
    std::optional<QString> id;
    QString title;
    std::optional<QString> description;
    // Has no initial value here, and neither does status. The "binary" and "not_started" that Goal
    // starts with have to be set by the caller.
    QString goalType;
    QString status;
    std::optional<double> currentValue;
    std::optional<double> targetValue;
    std::optional<QString> unit;
    std::optional<DateTime> targetDate;
    std::optional<DateTime> startDate;
    std::optional<QString> parentGoalId;
    std::optional<QString> color;
    std::optional<QString> coverImageUrl;

    static constexpr std::string_view typeName = "CreateGoalRequest";
    static constexpr auto fields = FieldTable{
        field("id", &CreateGoalRequest::id).omitWhenAbsent(),
        field("title", &CreateGoalRequest::title),
        field("description", &CreateGoalRequest::description).omitWhenAbsent(),
        field("goalType", &CreateGoalRequest::goalType),
        field("status", &CreateGoalRequest::status),
        field("currentValue", &CreateGoalRequest::currentValue).omitWhenAbsent(),
        field("targetValue", &CreateGoalRequest::targetValue).omitWhenAbsent(),
        field("unit", &CreateGoalRequest::unit).omitWhenAbsent(),
        field("targetDate", &CreateGoalRequest::targetDate).omitWhenAbsent(),
        field("startDate", &CreateGoalRequest::startDate).omitWhenAbsent(),
        field("parentGoalId", &CreateGoalRequest::parentGoalId).omitWhenAbsent(),
        field("color", &CreateGoalRequest::color).omitWhenAbsent(),
        field("coverImageUrl", &CreateGoalRequest::coverImageUrl).omitWhenAbsent(),
    };
};

// A partial change of a goal: every member is optional and every row leaves out an absent value,
// so a request built without setting anything has no keys at all. Setting only title to "Run"
// sends that one key and leaves the other values unmentioned.
struct UpdateGoalRequest {
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QString> goalType;
    std::optional<QString> status;
    std::optional<double> currentValue;
    std::optional<double> targetValue;
    std::optional<QString> unit;
    std::optional<DateTime> targetDate;
    std::optional<DateTime> startDate;
    std::optional<QString> parentGoalId;
    std::optional<QString> color;
    std::optional<QString> coverImageUrl;
    std::optional<qint64> sortOrder;
    // Optional here, while UpdateHabitRequest holds a plain number. When it is empty the key is
    // left out, so a caller that wants the version taken into account has to set it.
    std::optional<qint64> expectedVersion;
    // The flags cover the members of this request that Goal holds as optional; title, goalType,
    // status and sortOrder have none. They are optional booleans so that untouched ones stay out
    // of the body: with only clearColor set to true, one key is sent. The record does not stop a
    // value and its flag from being set together, so callers choose one of the two.
    std::optional<bool> clearDescription;
    std::optional<bool> clearCurrentValue;
    std::optional<bool> clearTargetValue;
    std::optional<bool> clearUnit;
    std::optional<bool> clearTargetDate;
    std::optional<bool> clearStartDate;
    std::optional<bool> clearParentGoalId;
    std::optional<bool> clearColor;
    std::optional<bool> clearCoverImageUrl;

    static constexpr std::string_view typeName = "UpdateGoalRequest";
    static constexpr auto fields = FieldTable{
        field("title", &UpdateGoalRequest::title).omitWhenAbsent(),
        field("description", &UpdateGoalRequest::description).omitWhenAbsent(),
        field("goalType", &UpdateGoalRequest::goalType).omitWhenAbsent(),
        field("status", &UpdateGoalRequest::status).omitWhenAbsent(),
        field("currentValue", &UpdateGoalRequest::currentValue).omitWhenAbsent(),
        field("targetValue", &UpdateGoalRequest::targetValue).omitWhenAbsent(),
        field("unit", &UpdateGoalRequest::unit).omitWhenAbsent(),
        field("targetDate", &UpdateGoalRequest::targetDate).omitWhenAbsent(),
        field("startDate", &UpdateGoalRequest::startDate).omitWhenAbsent(),
        field("parentGoalId", &UpdateGoalRequest::parentGoalId).omitWhenAbsent(),
        field("color", &UpdateGoalRequest::color).omitWhenAbsent(),
        field("coverImageUrl", &UpdateGoalRequest::coverImageUrl).omitWhenAbsent(),
        field("sortOrder", &UpdateGoalRequest::sortOrder).omitWhenAbsent(),
        field("expectedVersion", &UpdateGoalRequest::expectedVersion).omitWhenAbsent(),
        field("clearDescription", &UpdateGoalRequest::clearDescription).omitWhenAbsent(),
        field("clearCurrentValue", &UpdateGoalRequest::clearCurrentValue).omitWhenAbsent(),
        field("clearTargetValue", &UpdateGoalRequest::clearTargetValue).omitWhenAbsent(),
        field("clearUnit", &UpdateGoalRequest::clearUnit).omitWhenAbsent(),
        field("clearTargetDate", &UpdateGoalRequest::clearTargetDate).omitWhenAbsent(),
        field("clearStartDate", &UpdateGoalRequest::clearStartDate).omitWhenAbsent(),
        field("clearParentGoalId", &UpdateGoalRequest::clearParentGoalId).omitWhenAbsent(),
        field("clearColor", &UpdateGoalRequest::clearColor).omitWhenAbsent(),
        field("clearCoverImageUrl", &UpdateGoalRequest::clearCoverImageUrl).omitWhenAbsent(),
    };
};

struct GoalProgressRequest {
    // Has no unset state, so an untouched request reports 0. An empty note is left out, whereas
    // CheckinRequest sends null for one.
    double value = 0;
    std::optional<QString> note;

    static constexpr std::string_view typeName = "GoalProgressRequest";
    static constexpr auto fields = FieldTable{
        field("value", &GoalProgressRequest::value),
        field("note", &GoalProgressRequest::note).omitWhenAbsent(),
    };
};

struct GoalTaskProgress {
    // Both counts fall back to 0, so a total of 0 is an ordinary value and has to be tested before
    // dividing by it. With 3 completed of 12 the share is a quarter.
    qint64 completed = 0;
    qint64 total = 0;

    static constexpr std::string_view typeName = "GoalTaskProgress";
    static constexpr auto fields = FieldTable{
        field("completed", &GoalTaskProgress::completed).orDefault(0),
        field("total", &GoalTaskProgress::total).orDefault(0),
    };
};

// The tasks linked to a goal.
struct GoalTasksResponse {
    RecordList<Task> tasks;
    // Holds counts of its own that are not computed from the task list here, so an empty list does
    // not by itself mean a total of 0. Its row has no fallback, although the tasks row has one.
    GoalTaskProgress progress;

    static constexpr std::string_view typeName = "GoalTasksResponse";
    static constexpr auto fields = FieldTable{
        field("tasks", &GoalTasksResponse::tasks).orDefault(),
        field("progress", &GoalTasksResponse::progress),
    };
};

// What the completion celebration shows.
struct GoalCelebration {
    QString goalId;
    QString goalTitle;
    QString goalType;
    std::optional<double> targetValue;
    std::optional<double> currentValue;
    std::optional<QString> unit;
    std::optional<DateTime> targetDate;
    // Not optional, unlike in Goal, because fromGoal always has the creation time to fall back on.
    // Code that shows the celebration can use it, and completedAt, without a test.
    DateTime startDate;
    DateTime completedAt;
    // Empty means that no award has been merged in yet, which is different from an award of 0. The
    // display has to allow for both, since the celebration can exist before the award.
    std::optional<qint64> xpEarned;
    bool leveledUp = false;

    // From the completed goal: its start date or else its creation time; its completion time or
    // else the clock's now; no XP and no level-up until the award arrives (withAward).
    static GoalCelebration fromGoal(const Goal &goal, const Clock &clock);
    // Returns a new celebration with xpEarned and leveledUp taken from the award and everything
    // else copied. Calling it and dropping the result loses the award.
    GoalCelebration withAward(const XpAwardResult &award) const;

    static constexpr std::string_view typeName = "GoalCelebration";
    static constexpr auto fields = FieldTable{
        field("goalId", &GoalCelebration::goalId),
        field("goalTitle", &GoalCelebration::goalTitle),
        field("goalType", &GoalCelebration::goalType),
        field("targetValue", &GoalCelebration::targetValue),
        field("currentValue", &GoalCelebration::currentValue),
        field("unit", &GoalCelebration::unit),
        field("targetDate", &GoalCelebration::targetDate),
        field("startDate", &GoalCelebration::startDate),
        field("completedAt", &GoalCelebration::completedAt),
        field("xpEarned", &GoalCelebration::xpEarned),
        field("leveledUp", &GoalCelebration::leveledUp).orDefault(false),
    };
};

// ---- Calendar. The event records keep the Google Calendar field names as their JSON keys and
// write every key, absent values as null (the form the event-window cache stores).

struct GoogleEventDateTime {
    // Tells an all-day event from a timed one by being held in place of dateTime. The record does
    // not enforce that exactly one of the two is set, so a reader has to test which one it got.
    std::optional<QString> date;     // an all-day date
    std::optional<QString> dateTime; // a timed instant
    // Stands beside the time text and is not applied to it. TimedEventSpan carries on the zone
    // found in an event's start.
    std::optional<QString> timeZone;

    static constexpr std::string_view typeName = "GoogleEventDateTime";
    static constexpr bool strictKinds = true;
    // Names made of several words get an explicit .key with the same spelling, which keeps the
    // Google form in place of the key derived from the member's name. One-word names need none.
    static constexpr auto fields = FieldTable{
        field("date", &GoogleEventDateTime::date),
        field("dateTime", &GoogleEventDateTime::dateTime).key("dateTime"),
        field("timeZone", &GoogleEventDateTime::timeZone).key("timeZone"),
    };
};

struct GoogleEventAttendee {
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::optional<QString> responseStatus;
    // A flag on the attendee, not to be confused with GoogleCalendarEvent::organizer, which is a
    // record with its own e-mail and name.
    std::optional<bool> organizer;
    // Stored under the key "self", so searching the JSON for the member's name finds nothing.
    std::optional<bool> isSelf;

    static constexpr std::string_view typeName = "GoogleEventAttendee";
    static constexpr bool strictKinds = true;
    static constexpr auto fields = FieldTable{
        field("email", &GoogleEventAttendee::email),
        field("displayName", &GoogleEventAttendee::displayName).key("displayName"),
        field("responseStatus", &GoogleEventAttendee::responseStatus).key("responseStatus"),
        field("organizer", &GoogleEventAttendee::organizer),
        field("isSelf", &GoogleEventAttendee::isSelf).key("self"),
    };
};

// The organizer as a separate record on the event. It shares three members with an attendee,
// including the "self" key, but has no response status.
struct GoogleEventOrganizer {
    std::optional<QString> email;
    std::optional<QString> displayName;
    std::optional<bool> isSelf;

    static constexpr std::string_view typeName = "GoogleEventOrganizer";
    static constexpr bool strictKinds = true;
    static constexpr auto fields = FieldTable{
        field("email", &GoogleEventOrganizer::email),
        field("displayName", &GoogleEventOrganizer::displayName).key("displayName"),
        field("isSelf", &GoogleEventOrganizer::isSelf).key("self"),
    };
};

// One calendar event, in the same form for reading and for the cache. Apart from id and the three
// plain flags, each member may be absent, including start and end, so test those before working
// out a length or a position. Status, transparency and visibility stay texts, which means that a
// value this program does not know is kept as it came.
struct GoogleCalendarEvent {
    QString id;
    std::optional<QString> status;
    std::optional<QString> htmlLink;
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> location;
    std::optional<GoogleEventDateTime> start;
    std::optional<GoogleEventDateTime> end;
    // The optional separates an event that carries no recurrence key from one with an empty list.
    // The lines are stored as they are and not interpreted here.
    std::optional<QStringList> recurrence; // recurrence rule lines
    std::optional<QString> recurringEventId;
    std::optional<RecordList<GoogleEventAttendee>> attendees;
    std::optional<GoogleEventOrganizer> organizer;
    std::optional<QString> created; // the service's text, unparsed
    std::optional<QString> updated; // the service's text, unparsed
    std::optional<QString> colorId;
    std::optional<QString> transparency;
    std::optional<QString> visibility;
    // Added by the service.
    std::optional<QString> calendarColor;
    // This flag, readOnly and canEdit read as false when their keys are missing, while the other
    // added members stay empty. As a result readOnly and canEdit are not opposites: an event
    // without either key has both false, so check the one that is meant.
    bool colorOverridden = false;
    bool readOnly = false;
    std::optional<QString> accountId;
    std::optional<QString> calendarId;
    bool canEdit = false;

    static constexpr std::string_view typeName = "GoogleCalendarEvent";
    // A cached or relayed event with a value of the wrong kind is refused whole.
    static constexpr bool strictKinds = true;
    // A further member with a name of several words needs a .key of the same spelling, or its JSON
    // key will not match the others of the event.
    static constexpr auto fields = FieldTable{
        field("id", &GoogleCalendarEvent::id),
        field("status", &GoogleCalendarEvent::status),
        field("htmlLink", &GoogleCalendarEvent::htmlLink).key("htmlLink"),
        field("summary", &GoogleCalendarEvent::summary),
        field("description", &GoogleCalendarEvent::description),
        field("location", &GoogleCalendarEvent::location),
        field("start", &GoogleCalendarEvent::start),
        field("end", &GoogleCalendarEvent::end),
        field("recurrence", &GoogleCalendarEvent::recurrence),
        field("recurringEventId", &GoogleCalendarEvent::recurringEventId).key("recurringEventId"),
        field("attendees", &GoogleCalendarEvent::attendees),
        field("organizer", &GoogleCalendarEvent::organizer),
        field("created", &GoogleCalendarEvent::created),
        field("updated", &GoogleCalendarEvent::updated),
        field("colorId", &GoogleCalendarEvent::colorId).key("colorId"),
        field("transparency", &GoogleCalendarEvent::transparency),
        field("visibility", &GoogleCalendarEvent::visibility),
        field("calendarColor", &GoogleCalendarEvent::calendarColor).key("calendarColor"),
        field("colorOverridden", &GoogleCalendarEvent::colorOverridden).key("colorOverridden").orDefault(false),
        field("readOnly", &GoogleCalendarEvent::readOnly).key("readOnly").orDefault(false),
        field("accountId", &GoogleCalendarEvent::accountId).key("accountId"),
        field("calendarId", &GoogleCalendarEvent::calendarId).key("calendarId"),
        field("canEdit", &GoogleCalendarEvent::canEdit).key("canEdit").orDefault(false),
    };
};

// One calendar of a connected account. It neither sets strictKinds nor overrides keys as the event
// records do, so members with the same name, such as colorId and accountId, are stored under
// different rules in the two types.
struct GoogleCalendar {
    QString id;
    std::optional<QString> summary;
    std::optional<QString> description;
    std::optional<QString> timeZone;
    std::optional<QString> colorId;
    std::optional<QString> backgroundColor;
    std::optional<QString> foregroundColor;
    // Absent, false and true are three separate states here and in primary. Testing the optional
    // alone would count a calendar that is explicitly not selected as selected.
    std::optional<bool> selected;
    std::optional<QString> accessRole;
    std::optional<bool> primary;
    std::optional<QString> accountId;
    std::optional<QString> accountEmail;

    static constexpr std::string_view typeName = "GoogleCalendar";
    static constexpr auto fields = FieldTable{
        field("id", &GoogleCalendar::id),
        field("summary", &GoogleCalendar::summary),
        field("description", &GoogleCalendar::description),
        field("timeZone", &GoogleCalendar::timeZone),
        field("colorId", &GoogleCalendar::colorId),
        field("backgroundColor", &GoogleCalendar::backgroundColor),
        field("foregroundColor", &GoogleCalendar::foregroundColor),
        field("selected", &GoogleCalendar::selected),
        field("accessRole", &GoogleCalendar::accessRole),
        field("primary", &GoogleCalendar::primary),
        field("accountId", &GoogleCalendar::accountId),
        field("accountEmail", &GoogleCalendar::accountEmail),
    };
};

struct GoogleAccount {
    QString id;
    QString email;
    DateTime connectedAt;
    bool readOnly = false;
    // Concerns this one account. GoogleSyncStatus holds a single state for the connection and
    // names the account to reconnect by its e-mail.
    bool needsReauth = false;

    static constexpr std::string_view typeName = "GoogleAccount";
    static constexpr auto fields = FieldTable{
        field("id", &GoogleAccount::id),
        field("email", &GoogleAccount::email),
        field("connectedAt", &GoogleAccount::connectedAt),
        field("readOnly", &GoogleAccount::readOnly).orDefault(false),
        field("needsReauth", &GoogleAccount::needsReauth).orDefault(false),
    };
};

// One calendar's display choice.
struct CalendarPreference {
    // The choice belongs to the pair of account and calendar, so look it up by both members and
    // not by calendarId alone.
    QString accountId;
    QString calendarId;
    // The true applies to a preference built in code. The table row has no .orDefault, so it is
    // not repeated there as a fallback.
    bool visible = true;
    std::optional<QString> color;

    static constexpr std::string_view typeName = "CalendarPreference";
    static constexpr auto fields = FieldTable{
        field("accountId", &CalendarPreference::accountId),
        field("calendarId", &CalendarPreference::calendarId),
        field("visible", &CalendarPreference::visible),
        field("color", &CalendarPreference::color),
    };
};

// The calendar connection state and, for needsReauth, the e-mail of the account to reconnect.
// Prints without field names: "GoogleSyncStatus(GoogleSyncState.ok, null)".
struct GoogleSyncStatus {
    // A status built without arguments reads as not connected and has no e-mail, a usable starting
    // value before the first check.
    GoogleSyncState state = GoogleSyncState::notConnected;
    std::optional<QString> email;

    static constexpr std::string_view typeName = "GoogleSyncStatus";
    // The rows stand in the order of the printed form, state before e-mail. Since the names are
    // not printed, position is all that tells the values apart in a log line.
    static constexpr auto fields = FieldTable{
        field("state", &GoogleSyncStatus::state).printed(FieldText::unnamed),
        field("email", &GoogleSyncStatus::email).printed(FieldText::unnamed),
    };
};

// The new time of a timed event being moved or resized; start and end in UTC, the zone taken
// from the event's start. Prints without field names.
struct TimedEventSpan {
    // Already an instant in UTC; timeZone only goes with it, so applying the zone's offset before
    // sending would shift the event twice. A start of 09:00 in a zone two hours ahead of UTC is
    // held as 07:00 with that zone beside it.
    DateTime start;
    DateTime end;
    std::optional<QString> timeZone;

    static constexpr std::string_view typeName = "TimedEventSpan";
    static constexpr auto fields = FieldTable{
        field("start", &TimedEventSpan::start).printed(FieldText::unnamed),
        field("end", &TimedEventSpan::end).printed(FieldText::unnamed),
        field("timeZone", &TimedEventSpan::timeZone).printed(FieldText::unnamed),
    };
};

// The new days of an all-day event being moved: the first day and the end (the first day plus
// the event's length in whole days, at least one). Prints without field names.
struct AllDayEventSpan {
    // With the end being this day plus the length, the end is the day after the last one covered:
    // an event of three days moved to the 10th ends on the 13th. The minimum of one day makes an
    // event with no length end on the 11th.
    DateTime firstDay;
    DateTime end;

    static constexpr std::string_view typeName = "AllDayEventSpan";
    static constexpr auto fields = FieldTable{
        field("firstDay", &AllDayEventSpan::firstDay).printed(FieldText::unnamed),
        field("end", &AllDayEventSpan::end).printed(FieldText::unnamed),
    };
};

// Every record of this family; their generated functions are compiled in habits_goals_calendar.cpp.
#define QUELLORY_HABITS_GOALS_CALENDAR_RECORDS(X) X(HabitReminder) X(Habit) X(HabitCheckin) \
    X(CheckinResponse) X(HabitCheckinRecordsResponse) X(HabitDaySummary) X(HabitHistoryResponse) \
    X(CreateHabitRequest) X(UpdateHabitRequest) X(CheckinRequest) X(Goal) X(GoalProgressEntry) \
    X(CreateGoalRequest) X(UpdateGoalRequest) X(GoalProgressRequest) X(GoalTaskProgress) \
    X(GoalTasksResponse) X(GoalCelebration) X(GoogleEventDateTime) X(GoogleEventAttendee) \
    X(GoogleEventOrganizer) X(GoogleCalendarEvent) X(GoogleCalendar) X(GoogleAccount) X(CalendarPreference) \
    X(GoogleSyncStatus) X(TimedEventSpan) X(AllDayEventSpan)
// Announces the record functions as compiled elsewhere, so files that include this header do not
// generate them again. The same list is expanded in the source file to generate them, which is why
// a new record has to be added to the list and not declared by hand. The line has to follow the
// structs it names.
QUELLORY_HABITS_GOALS_CALENDAR_RECORDS(QUELLORY_EXTERN_RECORD)

} // namespace quellory
