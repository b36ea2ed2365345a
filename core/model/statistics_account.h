/*
 * Describes the service's answers as plain value records that can be read and printed from one
 * table each. A struct lists its members first and then two compile-time constants: typeName, its
 * name as text, and fields, which ties a key to a member and adds a fallback or a masked printed
 * form where one is needed. Nothing here computes or checks a value, so related numbers agree only
 * as far as the answer makes them agree. Larger answers nest the smaller records, which therefore
 * stand above them.
 */
#pragma once

// Records of the statistics screens and the year in review, levels, XP and achievements, usage
// events, the signed-in account and its sign-in answers, onboarding and the update check.
//
// Statistics fields without a default are required in the service's answer.

#include "core/model/record.h"
#include "core/model/record_json.h"
#include "core/types/enums.h"

#include <QString>

#include <optional>
#include <string_view>
#include <tuple>

namespace quellory {

// ---- Statistics

struct DateRange {
    // Neither end is optional, so an open range can't be expressed. The record itself does not put
    // the two ends in order.
    DateTime start;
    DateTime end;

    static constexpr std::string_view typeName = "DateRange";
    // Has to follow the members: a static initializer inside the class can only name members
    // declared above it, so &DateRange::start would not compile if the table came first. The key
    // is separate text, so renaming a member leaves the key as it is, while changing the key
    // changes what is looked up in the answer.
    static constexpr auto fields = FieldTable{
        field("start", &DateRange::start),
        field("end", &DateRange::end),
    };
};

// All five numbers start at 0, so a default-constructed record holds defined values. The zeros
// serve new objects only: no field has a fallback in the table, so they don't stand in for a key
// that the answer leaves out.
struct TaskStats {
    qint64 created = 0;
    qint64 completed = 0;
    double completionRate = 0;
    double onTimeRate = 0;
    double avgPerDay = 0;

    static constexpr std::string_view typeName = "TaskStats";
    static constexpr auto fields = FieldTable{
        field("created", &TaskStats::created),
        field("completed", &TaskStats::completed),
        field("completionRate", &TaskStats::completionRate),
        field("onTimeRate", &TaskStats::onTimeRate),
        field("avgPerDay", &TaskStats::avgPerDay),
    };
};

struct NoteStats {
    qint64 created = 0;
    qint64 updated = 0;

    static constexpr std::string_view typeName = "NoteStats";
    static constexpr auto fields = FieldTable{
        field("created", &NoteStats::created),
        field("updated", &NoteStats::updated),
    };
};

struct EngagementStats {
    qint64 activeDays = 0;
    qint64 pagesViewed = 0;
    qint64 aiMessagesSent = 0;

    static constexpr std::string_view typeName = "EngagementStats";
    static constexpr auto fields = FieldTable{
        field("activeDays", &EngagementStats::activeDays),
        field("pagesViewed", &EngagementStats::pagesViewed),
        field("aiMessagesSent", &EngagementStats::aiMessagesSent),
    };
};

// Nests four records, each under its own key, so "created" can occur under both "tasks" and
// "notes" without a clash. The members are held by value, which needs the four types to be
// complete at this point. None has a fallback, so all four blocks are required.
struct AnalyticsStats {
    DateRange period;
    TaskStats tasks;
    NoteStats notes;
    EngagementStats engagement;

    static constexpr std::string_view typeName = "AnalyticsStats";
    static constexpr auto fields = FieldTable{
        field("period", &AnalyticsStats::period),
        field("tasks", &AnalyticsStats::tasks),
        field("notes", &AnalyticsStats::notes),
        field("engagement", &AnalyticsStats::engagement),
    };
};

// The two lengths are separate values: raising current in a copy does not raise longest.
// lastActivity is optional, so the lack of a date stays distinct from a real one.
struct StreakInfo {
    qint64 current = 0;
    qint64 longest = 0;
    std::optional<DateTime> lastActivity;

    static constexpr std::string_view typeName = "StreakInfo";
    static constexpr auto fields = FieldTable{
        field("current", &StreakInfo::current),
        field("longest", &StreakInfo::longest),
        field("lastActivity", &StreakInfo::lastActivity),
    };
};

struct StreaksData {
    StreakInfo dailyCompletion;
    std::optional<DateTime> bestDayDate;
    // Zero is given twice, for two cases: this initializer covers an object made in code, and
    // orDefault(0) in the table covers an answer without the key. The count can therefore be 0
    // while bestDayDate holds a date, so test the date itself to learn whether there is one.
    qint64 bestDayCount = 0;

    static constexpr std::string_view typeName = "StreaksData";
    static constexpr auto fields = FieldTable{
        field("dailyCompletion", &StreaksData::dailyCompletion),
        field("bestDayDate", &StreaksData::bestDayDate),
        field("bestDayCount", &StreaksData::bestDayCount).orDefault(0),
    };
};

// The two counts are independent of each other. A point with 2 created and 5 completed is valid,
// so a difference between them can be negative.
struct TaskHistoryPoint {
    DateTime date;
    qint64 created = 0;
    qint64 completed = 0;

    static constexpr std::string_view typeName = "TaskHistoryPoint";
    static constexpr auto fields = FieldTable{
        field("date", &TaskHistoryPoint::date),
        field("created", &TaskHistoryPoint::created),
        field("completed", &TaskHistoryPoint::completed),
    };
};

struct TaskHistoryData {
    // Wrapped in a record because the answer is an object with the key "data", not a bare array.
    // The key is required, so an empty history has to arrive as an empty list.
    RecordList<TaskHistoryPoint> data;

    static constexpr std::string_view typeName = "TaskHistoryData";
    static constexpr auto fields = FieldTable{
        field("data", &TaskHistoryData::data),
    };
};

// Carries its own hour, so take the hour from the field and not from the entry's position in
// TimePatternsData::hourly. An hour left out of the list then doesn't shift the ones after it.
struct HourlyDataPoint {
    qint64 hour = 0;
    qint64 tasksCompleted = 0;
    qint64 tasksCreated = 0;

    static constexpr std::string_view typeName = "HourlyDataPoint";
    static constexpr auto fields = FieldTable{
        field("hour", &HourlyDataPoint::hour),
        field("tasksCompleted", &HourlyDataPoint::tasksCompleted),
        field("tasksCreated", &HourlyDataPoint::tasksCreated),
    };
};

struct DayOfWeekDataPoint {
    qint64 dayOfWeek = 0;
    // Delivered next to the number and not derived from it, so changing dayOfWeek in a copy leaves
    // the old name in place.
    QString dayName;
    qint64 tasksCompleted = 0;
    qint64 tasksCreated = 0;

    static constexpr std::string_view typeName = "DayOfWeekDataPoint";
    static constexpr auto fields = FieldTable{
        field("dayOfWeek", &DayOfWeekDataPoint::dayOfWeek),
        field("dayName", &DayOfWeekDataPoint::dayName),
        field("tasksCompleted", &DayOfWeekDataPoint::tasksCompleted),
        field("tasksCreated", &DayOfWeekDataPoint::tasksCreated),
    };
};

// One cell of the weekday-by-hour grid.
struct RhythmCell {
    // Weekday and hour together place the cell, whatever its position in the list: dayOfWeek 2,
    // hour 9 and tasksCompleted 4 mean four completions where day 2 and hour 9 cross. Unlike the
    // hourly and daily points, a cell has no count of created tasks.
    qint64 dayOfWeek = 0;
    qint64 hour = 0;
    qint64 tasksCompleted = 0;

    static constexpr std::string_view typeName = "RhythmCell";
    static constexpr auto fields = FieldTable{
        field("dayOfWeek", &RhythmCell::dayOfWeek),
        field("hour", &RhythmCell::hour),
        field("tasksCompleted", &RhythmCell::tasksCompleted),
    };
};

struct TimePatternsData {
    DateRange period;
    RecordList<HourlyDataPoint> hourly;
    RecordList<DayOfWeekDataPoint> daily;
    // The only list here with a fallback: an answer without "rhythm" gives an empty grid, while
    // "hourly" and "daily" are required.
    RecordList<RhythmCell> rhythm;
    // Optional because 0 is a value an hour can have and so can't also mean that there is none.
    // Test whether the optional holds a value, not whether the number is non-zero; the same goes
    // for the day below.
    std::optional<qint64> mostProductiveHour;
    std::optional<qint64> mostProductiveDay;
    std::optional<QString> peakProductivityWindow;

    static constexpr std::string_view typeName = "TimePatternsData";
    static constexpr auto fields = FieldTable{
        field("period", &TimePatternsData::period),
        field("hourly", &TimePatternsData::hourly),
        field("daily", &TimePatternsData::daily),
        field("rhythm", &TimePatternsData::rhythm).orDefault(),
        field("mostProductiveHour", &TimePatternsData::mostProductiveHour),
        field("mostProductiveDay", &TimePatternsData::mostProductiveDay),
        field("peakProductivityWindow", &TimePatternsData::peakProductivityWindow),
    };
};

struct ProjectAnalyticsSummary {
    QString projectId;
    QString projectName;
    qint64 tasksCreated = 0;
    qint64 tasksCompleted = 0;
    double completionRate = 0;
    qint64 notesCount = 0;
    std::optional<DateTime> lastActivityDate;
    // Delivered as a finished verdict. No threshold is applied here to daysSinceActivity, so
    // changing that number does not change the flag.
    bool isNeglected = false;
    // Always holds a number, even when lastActivityDate is empty. A 0 on its own is therefore no
    // proof of recent activity; look at the date first.
    qint64 daysSinceActivity = 0;

    static constexpr std::string_view typeName = "ProjectAnalyticsSummary";
    static constexpr auto fields = FieldTable{
        field("projectId", &ProjectAnalyticsSummary::projectId),
        field("projectName", &ProjectAnalyticsSummary::projectName),
        field("tasksCreated", &ProjectAnalyticsSummary::tasksCreated),
        field("tasksCompleted", &ProjectAnalyticsSummary::tasksCompleted),
        field("completionRate", &ProjectAnalyticsSummary::completionRate),
        field("notesCount", &ProjectAnalyticsSummary::notesCount),
        field("lastActivityDate", &ProjectAnalyticsSummary::lastActivityDate),
        field("isNeglected", &ProjectAnalyticsSummary::isNeglected),
        field("daysSinceActivity", &ProjectAnalyticsSummary::daysSinceActivity),
    };
};

// Uses one summary type for three lists that are separate fields, so the same project may stand in
// more than one of them. Match entries across lists by projectId, not by position. The totals are
// fields of their own and are not taken from the size of any list.
struct ProjectsAnalyticsData {
    DateRange period;
    RecordList<ProjectAnalyticsSummary> projects;
    RecordList<ProjectAnalyticsSummary> topByCompletions;
    RecordList<ProjectAnalyticsSummary> neglectedProjects;
    qint64 totalProjects = 0;
    qint64 activeProjects = 0;

    static constexpr std::string_view typeName = "ProjectsAnalyticsData";
    static constexpr auto fields = FieldTable{
        field("period", &ProjectsAnalyticsData::period),
        field("projects", &ProjectsAnalyticsData::projects),
        field("topByCompletions", &ProjectsAnalyticsData::topByCompletions),
        field("neglectedProjects", &ProjectsAnalyticsData::neglectedProjects),
        field("totalProjects", &ProjectsAnalyticsData::totalProjects),
        field("activeProjects", &ProjectsAnalyticsData::activeProjects),
    };
};

struct AreaAnalyticsSummary {
    QString areaId;
    QString areaName;
    // Colour and icon are optional independently of each other, so code that shows an area needs a
    // substitute for either one.
    std::optional<QString> areaColor;
    std::optional<QString> areaIcon;
    qint64 tasksCompleted = 0;
    qint64 tasksCreated = 0;
    qint64 projectsCount = 0;
    std::optional<DateTime> lastActivityDate;
    qint64 daysSinceActivity = 0;

    static constexpr std::string_view typeName = "AreaAnalyticsSummary";
    static constexpr auto fields = FieldTable{
        field("areaId", &AreaAnalyticsSummary::areaId),
        field("areaName", &AreaAnalyticsSummary::areaName),
        field("areaColor", &AreaAnalyticsSummary::areaColor),
        field("areaIcon", &AreaAnalyticsSummary::areaIcon),
        field("tasksCompleted", &AreaAnalyticsSummary::tasksCompleted),
        field("tasksCreated", &AreaAnalyticsSummary::tasksCreated),
        field("projectsCount", &AreaAnalyticsSummary::projectsCount),
        field("lastActivityDate", &AreaAnalyticsSummary::lastActivityDate),
        field("daysSinceActivity", &AreaAnalyticsSummary::daysSinceActivity),
    };
};

struct AreasAnalyticsData {
    DateRange period;
    RecordList<AreaAnalyticsSummary> areas;
    // Read from its own required key, not counted from areas; adding an entry to the list leaves
    // it unchanged.
    qint64 totalAreas = 0;

    static constexpr std::string_view typeName = "AreasAnalyticsData";
    static constexpr auto fields = FieldTable{
        field("period", &AreasAnalyticsData::period),
        field("areas", &AreasAnalyticsData::areas),
        field("totalAreas", &AreasAnalyticsData::totalAreas),
    };
};

// A short form of ProjectAnalyticsSummary under the same three keys. The longer record could not
// take its place in the year in review, because its further fields, such as tasksCreated, have no
// fallback and would be required in every entry.
struct TopProjectSummary {
    QString projectId;
    QString projectName;
    qint64 tasksCompleted = 0;

    static constexpr std::string_view typeName = "TopProjectSummary";
    static constexpr auto fields = FieldTable{
        field("projectId", &TopProjectSummary::projectId),
        field("projectName", &TopProjectSummary::projectName),
        field("tasksCompleted", &TopProjectSummary::tasksCompleted),
    };
};

// The year in review. Holds the most productive hour and day as text, where TimePatternsData
// holds them as integers.
struct YearlySummaryData {
    qint64 year = 0;
    qint64 totalTasksCompleted = 0;
    qint64 totalTasksCreated = 0;
    qint64 totalNotesCreated = 0;
    double completionRate = 0;
    double onTimeRate = 0;
    // This and the next three are optional texts, so a missing result stays distinct from an empty
    // string. They can't be assigned from the integer fields of TimePatternsData without a
    // conversion to text.
    std::optional<QString> bestMonth;
    std::optional<QString> bestDay;
    std::optional<QString> mostProductiveHour;
    std::optional<QString> mostProductiveDay;
    // Completion and login streaks are two separate lengths; neither limits the other here.
    qint64 longestCompletionStreak = 0;
    qint64 longestLoginStreak = 0;
    RecordList<TopProjectSummary> topProjects;
    qint64 totalActiveDays = 0;
    qint64 totalAiInteractions = 0;
    DateTime computedAt;

    static constexpr std::string_view typeName = "YearlySummaryData";
    static constexpr auto fields = FieldTable{
        field("year", &YearlySummaryData::year),
        field("totalTasksCompleted", &YearlySummaryData::totalTasksCompleted),
        field("totalTasksCreated", &YearlySummaryData::totalTasksCreated),
        field("totalNotesCreated", &YearlySummaryData::totalNotesCreated),
        field("completionRate", &YearlySummaryData::completionRate),
        field("onTimeRate", &YearlySummaryData::onTimeRate),
        field("bestMonth", &YearlySummaryData::bestMonth),
        field("bestDay", &YearlySummaryData::bestDay),
        field("mostProductiveHour", &YearlySummaryData::mostProductiveHour),
        field("mostProductiveDay", &YearlySummaryData::mostProductiveDay),
        field("longestCompletionStreak", &YearlySummaryData::longestCompletionStreak),
        field("longestLoginStreak", &YearlySummaryData::longestLoginStreak),
        field("topProjects", &YearlySummaryData::topProjects),
        field("totalActiveDays", &YearlySummaryData::totalActiveDays),
        field("totalAiInteractions", &YearlySummaryData::totalAiInteractions),
        field("computedAt", &YearlySummaryData::computedAt),
    };
};

// ---- Levels, XP and achievements

struct Achievement {
    QString key;
    QString name;
    QString description;
    QString category;
    QString icon;
    // Held independently of earnedAt: setting one does not set the other. Test this flag for the
    // state and treat the date as additional detail that may be empty.
    bool earned = false;
    std::optional<DateTime> earnedAt;

    static constexpr std::string_view typeName = "Achievement";
    static constexpr auto fields = FieldTable{
        field("key", &Achievement::key),
        field("name", &Achievement::name),
        field("description", &Achievement::description),
        field("category", &Achievement::category),
        field("icon", &Achievement::icon),
        field("earned", &Achievement::earned),
        field("earnedAt", &Achievement::earnedAt),
    };
};

// Shares the keys "tasksCompleted" and "onTimeRate" with other statistics records, but has no
// DateRange beside it in GamificationProgress. Don't expect its figures to equal those of a record
// that covers a period.
struct GamificationStats {
    qint64 currentStreak = 0;
    qint64 tasksCompleted = 0;
    double onTimeRate = 0;
    qint64 achievementsEarned = 0;
    qint64 achievementsTotal = 0;

    static constexpr std::string_view typeName = "GamificationStats";
    static constexpr auto fields = FieldTable{
        field("currentStreak", &GamificationStats::currentStreak),
        field("tasksCompleted", &GamificationStats::tasksCompleted),
        field("onTimeRate", &GamificationStats::onTimeRate),
        field("achievementsEarned", &GamificationStats::achievementsEarned),
        field("achievementsTotal", &GamificationStats::achievementsTotal),
    };
};

struct GamificationProgress {
    qint64 totalXp = 0;
    qint64 level = 0;
    QString levelName;
    qint64 xpForCurrentLevel = 0;
    // The only optional number in this record: a level can come without a next one. Code that
    // works out the share of a level already reached has to handle the empty case before it uses
    // this as a bound or a divisor.
    std::optional<qint64> xpForNextLevel;
    // Not recalculated when totalXp or level changes in a copy; the XP fields have to be replaced
    // together to stay consistent.
    qint64 xpProgressInLevel = 0;
    RecordList<Achievement> achievements;
    GamificationStats stats;

    static constexpr std::string_view typeName = "GamificationProgress";
    static constexpr auto fields = FieldTable{
        field("totalXp", &GamificationProgress::totalXp),
        field("level", &GamificationProgress::level),
        field("levelName", &GamificationProgress::levelName),
        field("xpForCurrentLevel", &GamificationProgress::xpForCurrentLevel),
        field("xpForNextLevel", &GamificationProgress::xpForNextLevel),
        field("xpProgressInLevel", &GamificationProgress::xpProgressInLevel),
        field("achievements", &GamificationProgress::achievements),
        field("stats", &GamificationProgress::stats),
    };
};

// The "gamification" block of an answer that awards XP.
struct XpAwardResult {
    qint64 xpEarned = 0;
    qint64 totalXp = 0;
    qint64 level = 0;
    QString levelName;
    // Needed because the block carries only one level and not the one before it. From level 4
    // alone, a reader couldn't tell a rise from 3 to 4 from an award that left the level at 4.
    bool leveledUp = false;
    // Uses the same record as GamificationProgress::achievements. It has no fallback, so an award
    // without a new achievement is expressed by an empty list.
    RecordList<Achievement> newAchievements;

    static constexpr std::string_view typeName = "XpAwardResult";
    static constexpr auto fields = FieldTable{
        field("xpEarned", &XpAwardResult::xpEarned),
        field("totalXp", &XpAwardResult::totalXp),
        field("level", &XpAwardResult::level),
        field("levelName", &XpAwardResult::levelName),
        field("leveledUp", &XpAwardResult::leveledUp),
        field("newAchievements", &XpAwardResult::newAchievements),
    };
};

// ---- Usage events

struct AnalyticsEvent {
    // The braces give the zero value. Without them, a default-constructed event would hold an
    // indeterminate type. It is only a starting value, so whoever creates an event has to set the
    // real one.
    AnalyticsEventType eventType = AnalyticsEventType{};
    // Type and id are two separate optionals, and nothing here forces them to be set together.
    // Code that needs to find the entity has to test both.
    std::optional<QString> entityType;
    std::optional<QString> entityId;
    // Starts as an empty object, so an event without details still holds a map to which keys can
    // be added.
    Json metadata = Json::object(); // map from text to any value
    // Has no initializer that takes the current time; the code that creates the event has to set
    // it.
    DateTime clientTimestamp;

    static constexpr std::string_view typeName = "AnalyticsEvent";
    static constexpr auto fields = FieldTable{
        field("eventType", &AnalyticsEvent::eventType),
        field("entityType", &AnalyticsEvent::entityType),
        field("entityId", &AnalyticsEvent::entityId),
        field("metadata", &AnalyticsEvent::metadata),
        field("clientTimestamp", &AnalyticsEvent::clientTimestamp),
    };
};

// ---- Account and sign-in

// The signed-in account. Every key is written, absent optional values as null.
struct User {
    QString id;
    QString email;
    QString displayName;
    std::optional<QString> avatarUrl;
    QString timezone; // a time-zone name
    // Falls back to false, so an answer without the key does not count as proof that the address
    // was confirmed.
    bool emailVerified = false;
    std::optional<QString> pendingEmail; // an address waiting for confirmation
    // This flag and the five below state their default twice, here for objects made in code and in
    // orDefault for answers without the key. The pairs agree, so both ways give the same account
    // settings; change the two places together.
    bool hasPassword = true;
    bool aiIncludeTasks = true;
    bool aiIncludeNotes = true;
    bool aiIncludeKnowledge = true;
    // The one AI flag that is off by default. An answer without the key therefore leaves people
    // out, while tasks, notes, knowledge and calendar are included.
    bool aiIncludePeople = false;
    bool aiIncludeCalendar = true;
    DateTime createdAt;
    DateTime updatedAt;
    std::optional<DateTime> lastLoginAt;

    static constexpr std::string_view typeName = "User";
    static constexpr auto fields = FieldTable{
        field("id", &User::id),
        field("email", &User::email),
        field("displayName", &User::displayName),
        field("avatarUrl", &User::avatarUrl),
        field("timezone", &User::timezone),
        field("emailVerified", &User::emailVerified).orDefault(false),
        field("pendingEmail", &User::pendingEmail),
        field("hasPassword", &User::hasPassword).orDefault(true),
        field("aiIncludeTasks", &User::aiIncludeTasks).orDefault(true),
        field("aiIncludeNotes", &User::aiIncludeNotes).orDefault(true),
        field("aiIncludeKnowledge", &User::aiIncludeKnowledge).orDefault(true),
        field("aiIncludePeople", &User::aiIncludePeople).orDefault(false),
        field("aiIncludeCalendar", &User::aiIncludeCalendar).orDefault(true),
        field("createdAt", &User::createdAt),
        field("updatedAt", &User::updatedAt),
        field("lastLoginAt", &User::lastLoginAt),
    };
};

// One signed-in session of the account.
struct SessionSummary {
    QString id;
    std::optional<QString> userAgent;
    std::optional<QString> ipAddress;
    DateTime createdAt;
    // Empty when no use is recorded, whereas createdAt and expiresAt are present in every session.
    std::optional<DateTime> lastUsedAt;
    DateTime expiresAt;
    // Falls back to false, so a list of sessions read without this key marks none as the current
    // one. Code that looks for the current session has to allow for finding none.
    bool isCurrent = false;

    static constexpr std::string_view typeName = "SessionSummary";
    static constexpr auto fields = FieldTable{
        field("id", &SessionSummary::id),
        field("userAgent", &SessionSummary::userAgent),
        field("ipAddress", &SessionSummary::ipAddress),
        field("createdAt", &SessionSummary::createdAt),
        field("lastUsedAt", &SessionSummary::lastUsedAt),
        field("expiresAt", &SessionSummary::expiresAt),
        field("isCurrent", &SessionSummary::isCurrent).orDefault(false),
    };
};

// The answer to a sign-in or sign-up. Tokens print as "hidden".
struct AuthResponse {
    User user;
    // Both tokens are plain QStrings next to each other, so swapping them in a positional
    // initializer still compiles. Assigning them by name avoids depending on the order of the
    // members.
    QString accessToken;
    QString refreshToken;

    static constexpr std::string_view typeName = "AuthResponse";
    // The mask belongs to the single field, not to the record or the type. A further secret added
    // here needs its own printed(FieldText::masked), or it prints like an ordinary field. The
    // members themselves keep the full tokens.
    static constexpr auto fields = FieldTable{
        field("user", &AuthResponse::user),
        field("accessToken", &AuthResponse::accessToken).printed(FieldText::masked),
        field("refreshToken", &AuthResponse::refreshToken).printed(FieldText::masked),
    };
};

// The answer to an Apple or Google sign-in. Tokens print as "hidden".
struct FederatedSignInResult {
    User user;
    QString accessToken;
    QString refreshToken;
    // An answer without "outcome" reads as "signed_in", the same as a new object. The table is
    // constexpr, so its fallback is a plain literal, while this one builds a QString; keep both
    // spellings equal. As the member is text and not an enum, it can hold a value that the reading
    // code does not know.
    QString outcome = QStringLiteral("signed_in");

    static constexpr std::string_view typeName = "FederatedSignInResult";
    static constexpr auto fields = FieldTable{
        field("user", &FederatedSignInResult::user),
        field("accessToken", &FederatedSignInResult::accessToken).printed(FieldText::masked),
        field("refreshToken", &FederatedSignInResult::refreshToken).printed(FieldText::masked),
        field("outcome", &FederatedSignInResult::outcome).orDefault("signed_in"),
    };
};

// A refreshed token pair. Tokens print as "hidden".
struct TokenResponse {
    // Carries no user, unlike the two sign-in answers, so code that handles a refresh has to keep
    // the User it already holds.
    QString accessToken;
    QString refreshToken;

    static constexpr std::string_view typeName = "TokenResponse";
    static constexpr auto fields = FieldTable{
        field("accessToken", &TokenResponse::accessToken).printed(FieldText::masked),
        field("refreshToken", &TokenResponse::refreshToken).printed(FieldText::masked),
    };
};

// No user and completed false while nobody is signed in.
struct OnboardingState {
    bool completed = false;
    // Says whose state completed describes. The flag alone is not enough: it is false both when
    // nobody is signed in and when a signed-in user has not finished. An empty id marks the first
    // case, and comparing the id with the current user's shows whether the state belongs to
    // another account.
    std::optional<QString> forUserId;

    static constexpr std::string_view typeName = "OnboardingState";
    static constexpr auto fields = FieldTable{
        field("completed", &OnboardingState::completed),
        field("forUserId", &OnboardingState::forUserId),
    };
};

// ---- Application updates

struct ReleaseNotes {
    // Versions are text here and in AppVersionInfo. Comparing them as strings would place "1.10"
    // before "1.9", so an order has to be worked out part by part as numbers.
    QString version;
    QString notes;

    static constexpr std::string_view typeName = "ReleaseNotes";
    static constexpr auto fields = FieldTable{
        field("version", &ReleaseNotes::version),
        field("notes", &ReleaseNotes::notes),
    };
};

struct AppVersionInfo {
    QString latestVersion;
    QString minSupportedVersion;
    QString downloadUrl;
    std::optional<QString> sha256; // the download's digest
    std::optional<QString> notes;
    // Falls back to an empty list, so an answer without release entries is still usable. The notes
    // field above is a separate text and is not filled from this list.
    RecordList<ReleaseNotes> releases;
    // The fallback is 100 and not 0, so an answer that doesn't mention a rollout counts as
    // released to everyone. A default of 0 would turn the same answer into a release for nobody.
    qint64 rolloutPercentage = 100;

    static constexpr std::string_view typeName = "AppVersionInfo";
    static constexpr auto fields = FieldTable{
        field("latestVersion", &AppVersionInfo::latestVersion),
        field("minSupportedVersion", &AppVersionInfo::minSupportedVersion),
        field("downloadUrl", &AppVersionInfo::downloadUrl),
        field("sha256", &AppVersionInfo::sha256),
        field("notes", &AppVersionInfo::notes),
        field("releases", &AppVersionInfo::releases).orDefault(),
        field("rolloutPercentage", &AppVersionInfo::rolloutPercentage).orDefault(100),
    };
};

// The access token a Todoist connection returns. Its text form never shows the token.
struct TodoistToken {
    QString accessToken;

    // Reads nothing from accessToken, not even whether it is empty. The text is the same for every
    // token, so it can't serve to tell two of them apart.
    QString toString() const { return QStringLiteral("TodoistToken(hidden)"); }

    static constexpr std::string_view typeName = "TodoistToken";
    // Marked as masked as well, so that text built from this table instead of toString() doesn't
    // show the token either.
    static constexpr auto fields = FieldTable{
        field("accessToken", &TodoistToken::accessToken).printed(FieldText::masked),
    };
};

template <> struct ValueText<TodoistToken> {
    static void append(QString &out, const TodoistToken &token) { out += token.toString(); }
};

// Every record of this family; their generated functions are compiled in statistics_account.cpp.
#define QUELLORY_STATISTICS_ACCOUNT_RECORDS(X) X(DateRange) X(TaskStats) X(NoteStats) X(EngagementStats) \
    X(AnalyticsStats) X(StreakInfo) X(StreaksData) X(TaskHistoryPoint) X(TaskHistoryData) X(HourlyDataPoint) \
    X(DayOfWeekDataPoint) X(RhythmCell) X(TimePatternsData) X(ProjectAnalyticsSummary) \
    X(ProjectsAnalyticsData) X(AreaAnalyticsSummary) X(AreasAnalyticsData) X(TopProjectSummary) \
    X(YearlySummaryData) X(Achievement) X(GamificationStats) X(GamificationProgress) X(XpAwardResult) \
    X(AnalyticsEvent) X(User) X(SessionSummary) X(AuthResponse) X(FederatedSignInResult) X(TokenResponse) \
    X(OnboardingState) X(ReleaseNotes) X(AppVersionInfo) X(TodoistToken)
QUELLORY_STATISTICS_ACCOUNT_RECORDS(QUELLORY_EXTERN_RECORD)

} // namespace quellory
