// The catalogue's reading defaults, key orders and the records with behaviour of their own.

#include "core/model/habits_goals_calendar.h"
#include "core/model/knowledge_chat.h"
#include "core/model/organisation.h"
#include "core/model/people_links.h"
#include "core/model/statistics_account.h"
#include "core/model/tasks_notes.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace quellory {
namespace {

constexpr const char *kStamps = R"("created_at":"2024-03-09T07:05:00Z","updated_at":"2024-03-09T07:05:00Z")";

Json objectOf(const std::string &members)
{
    return parseJson(std::string_view("{" + members + "}"));
}

// The text of one field, "name: value", of the record read from `members`.
template <Record R> QString fieldText(const std::string &members, std::string_view name)
{
    const R record = fromJson<R>(objectOf(members));
    QString text;
    forEachField<R>([&](const auto &f, auto) {
        if (f.name == name) {
            text = QString::fromLatin1(f.name.data(), qsizetype(f.name.size())) + ": " +
                   textOf(fieldValue(f, record));
        }
    });
    return text;
}

std::string task(const std::string &extra = {})
{
    return std::string(R"("id":"t1","title":"T",)") + kStamps + extra;
}

std::string user(const std::string &extra = {})
{
    return std::string(R"("id":"u1","email":"a@example.com","display_name":"Ada","timezone":"UTC",)") +
           kStamps + extra;
}

struct DefaultCase {
    const char *what;
    std::function<QString()> actual;
    QString expected;
};

class CatalogueDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(CatalogueDefaults, ReadAsThePartsSay)
{
    EXPECT_EQ(GetParam().actual(), GetParam().expected);
}

const DefaultCase defaultCases[] = {
    // tasks and notes
    {"task without priority", [] { return fieldText<Task>(task(), "priority"); },
     "priority: TaskPriority.none"},
    {"task with an unknown priority",
     [] { return fieldText<Task>(task(R"(,"priority":"urgent")"), "priority"); },
     "priority: TaskPriority.none"},
    {"task without version", [] { return fieldText<Task>(task(), "version"); }, "version: 1"},
    {"null reminder offsets",
     [] { return fieldText<Task>(task(R"(,"reminder_offsets":null)"), "reminderOffsets"); },
     "reminderOffsets: []"},
    {"null recurrence weekdays",
     [] { return fieldText<Task>(task(R"(,"recurrence_weekdays":null)"), "recurrenceWeekdays"); },
     "recurrenceWeekdays: null"},
    {"absent recurrence weekdays", [] { return fieldText<Task>(task(), "recurrenceWeekdays"); },
     "recurrenceWeekdays: null"},
    {"a note with a null title",
     [] {
         return toString(fromJson<Note>(objectOf(std::string(R"("id":"n1","title":null,)") + kStamps)))
             .section(", areaId", 0, 0);
     },
     "Note(id: n1, title: , content: null, contentDelta: null"},
    {"a daily note's date from the first ten characters",
     [] {
         return fieldText<Note>(std::string(R"("id":"n1","daily_note_date":"2024-03-09T22:30:00Z",)") +
                                    kStamps,
                                "dailyNoteDate");
     },
     "dailyNoteDate: 2024-03-09 00:00:00.000"},
    // organisation
    {"area without default tab",
     [] { return fieldText<Area>(std::string(R"("id":"a","name":"A",)") + kStamps, "defaultTab"); },
     "defaultTab: tasks"},
    {"project without view mode",
     [] { return fieldText<Project>(std::string(R"("id":"p","name":"P",)") + kStamps, "viewMode"); },
     "viewMode: list"},
    {"criteria without completion status", [] { return fieldText<FilterCriteria>("", "completionStatus"); },
     "completionStatus: CompletionStatus.active"},
    {"criteria without a list", [] { return fieldText<FilterCriteria>("", "tagIds"); }, "tagIds: []"},
    {"criteria with a due-date preset",
     [] { return fieldText<FilterCriteria>(R"("due_date_preset":"this_week")", "dueDatePreset"); },
     "dueDatePreset: DueDatePreset.thisWeek"},
    {"tag with a null total usage",
     [] {
         const auto members = std::string(R"("id":"t","name":"N","total_usage_count":null,)") + kStamps;
         return fieldText<Tag>(members, "totalUsageCount") + " / " + fieldText<Tag>(members, "usageCount");
     },
     "totalUsageCount: null / usageCount: 0"},
    {"favourite type under its own key",
     [] {
         return fieldText<Favorite>(
             R"("entity_id":"e","entity_type":"filter","created_at":"2024-03-09T07:05:00Z")", "type");
     },
     "type: FavoriteType.filter"},
    // people, links, memories, chat
    {"linked entity without stack count, weight and source kind",
     [] {
         const std::string members = R"("id":"l","entity_type":"task","entity_id":"t","title":"T",)"
                                     R"("relationship_state":"established")";
         return fieldText<LinkedEntity>(members, "stackCount") + " / " +
                fieldText<LinkedEntity>(members, "weight") + " / " +
                fieldText<LinkedEntity>(members, "sourceKind");
     },
     "stackCount: 1 / weight: 0.0 / sourceKind: manual"},
    {"backlink without source kind",
     [] {
         return fieldText<Backlink>(
             R"("link_id":"l","source_type":"task","source_id":"t","canonical_id":"c",)"
             R"("stack_count":1,"title":"T","relationship_state":"inferred",)"
             R"("link_created_at":"2024-03-09T07:05:00Z")",
             "sourceKind");
     },
     "sourceKind: system"},
    {"memory with a tier outside the list",
     [] {
         return fieldText<Memory>(R"("id":"m","local_date":"2024-03-09","tier":"decades_ago","headline":"H",)"
                                  R"("body":"B","tone":"warm","hero":{"entity_type":"note","entity_id":"n",)"
                                  R"("title":"T","snippet":"S","occurred_at":"2020-03-09T07:05:00Z"})",
                                  "tier");
     },
     "tier: MemoryTier.monthsAgo"},
    {"person with null additional e-mails",
     [] {
         return fieldText<Person>(std::string(R"("id":"p","name":"P","additional_emails":null,)") + kStamps,
                                  "additionalEmails");
     },
     "additionalEmails: []"},
    {"approval event without expiry",
     [] {
         return fieldText<chat_stream::ToolApprovalsRequired>(R"("id":"x","calls":[{"id":"c","name":"n"}])",
                                                              "expiresInSeconds");
     },
     "expiresInSeconds: 120"},
    // habits, goals and calendar
    {"habit without period target and reminders",
     [] {
         const auto members = std::string(R"("id":"h","user_id":"u","title":"T",)") + kStamps;
         return fieldText<Habit>(members, "periodTarget") + " / " + fieldText<Habit>(members, "reminders");
     },
     "periodTarget: 1.0 / reminders: null"},
    {"check-in without value",
     [] {
         return fieldText<HabitCheckin>(R"("id":"c","habit_id":"h","local_date":"2024-03-09",)"
                                        R"("checked_at":"2024-03-09T07:05:00Z")",
                                        "value");
     },
     "value: 1.0"},
    {"history without days", [] { return fieldText<HabitHistoryResponse>("", "days"); }, "days: []"},
    {"goal without type and status",
     [] {
         const auto members = std::string(R"("id":"g","user_id":"u","title":"T",)") + kStamps;
         return fieldText<Goal>(members, "goalType") + " / " + fieldText<Goal>(members, "status");
     },
     "goalType: binary / status: not_started"},
    {"calendar event without canEdit",
     [] { return fieldText<GoogleCalendarEvent>(R"("id":"e")", "canEdit"); }, "canEdit: false"},
    {"attendee self under its Google key",
     [] { return fieldText<GoogleEventAttendee>(R"("self":true,"displayName":"D")", "isSelf"); },
     "isSelf: true"},
    // statistics, account and application
    {"update answer without rollout and releases",
     [] {
         const std::string members =
             R"("latest_version":"2.0","min_supported_version":"1.0","download_url":"u")";
         return fieldText<AppVersionInfo>(members, "rolloutPercentage") + " / " +
                fieldText<AppVersionInfo>(members, "releases");
     },
     "rolloutPercentage: 100 / releases: []"},
    {"user without privacy switches",
     [] {
         QStringList texts;
         for (const auto name : {"aiIncludeTasks", "aiIncludeNotes", "aiIncludeKnowledge",
                                 "aiIncludeCalendar", "aiIncludePeople", "hasPassword", "emailVerified"}) {
             texts << fieldText<User>(user(), name);
         }
         return texts.join(", ");
     },
     "aiIncludeTasks: true, aiIncludeNotes: true, aiIncludeKnowledge: true, aiIncludeCalendar: true, "
     "aiIncludePeople: false, hasPassword: true, emailVerified: false"},
    {"user with null flags",
     [] {
         const auto members = user(R"(,"email_verified":null,"has_password":null)");
         return fieldText<User>(members, "emailVerified") + " / " + fieldText<User>(members, "hasPassword");
     },
     "emailVerified: false / hasPassword: true"},
    {"sign-in answer without outcome",
     [] {
         return fieldText<FederatedSignInResult>(
             R"("user":{)" + user() + R"(},"access_token":"a","refresh_token":"r")", "outcome");
     },
     "outcome: signed_in"},
    {"progress with a null next-level XP",
     [] {
         return fieldText<GamificationProgress>(
             R"("total_xp":1,"level":1,"level_name":"L","xp_for_current_level":0,"xp_for_next_level":null,)"
             R"("xp_progress_in_level":1,"achievements":[],"stats":{"current_streak":0,"tasks_completed":0,)"
             R"("on_time_rate":0,"achievements_earned":0,"achievements_total":0})",
             "xpForNextLevel");
     },
     "xpForNextLevel: null"},
    {"progress entry's user under user_id",
     [] {
         return fieldText<GoalProgressEntry>(
             R"("id":"e","goal_id":"g","user_id":"u7","value":2,"recorded_at":"2024-03-09T07:05:00Z")",
             "usrId");
     },
     "usrId: u7"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueDefaults, ::testing::ValuesIn(defaultCases),
                         [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(CatalogueJson, UserWritesEveryKeyInOrder)
{
    User user;
    user.id = "u1";
    user.email = "ada@example.com";
    user.displayName = "Ada";
    user.timezone = "Europe/Berlin";
    user.createdAt = DateTime::utc(2024, 1, 2, 3, 4, 5);
    user.updatedAt = DateTime::utc(2024, 1, 2, 3, 4, 5, 6);
    EXPECT_EQ(
        dumpJson(toJson(user)),
        R"({"id":"u1","email":"ada@example.com","display_name":"Ada","avatar_url":null,)"
        R"("timezone":"Europe/Berlin","email_verified":false,"pending_email":null,"has_password":true,)"
        R"("ai_include_tasks":true,"ai_include_notes":true,"ai_include_knowledge":true,)"
        R"("ai_include_people":false,"ai_include_calendar":true,"created_at":"2024-01-02T03:04:05.000Z",)"
        R"("updated_at":"2024-01-02T03:04:05.006Z","last_login_at":null})");
    EXPECT_EQ(fromJson<User>(toJson(user)), user);
}

TEST(CatalogueJson, CalendarDaysTravelAsDateText)
{
    const DeviceTimeZoneOverride zone("America/New_York");
    HabitDaySummary summary;
    summary.day = DateTime::local(2024, 3, 10);
    summary.total = 2;
    const Json json = toJson(summary);
    EXPECT_EQ(dumpJson(json), R"({"day":"2024-03-10","total":2.0,"complete":false})");
    EXPECT_EQ(fromJson<HabitDaySummary>(json), summary);
    EXPECT_THROW(fromJson<HabitDaySummary>(objectOf(R"("day":"03/10/2024")")), RecordReadError);
}

Goal completedGoal()
{
    Goal goal;
    goal.id = "g1";
    goal.title = "Run";
    goal.goalType = "numeric";
    goal.targetValue = 10;
    goal.currentValue = 10;
    goal.createdAt = DateTime::utc(2024, 1, 1);
    return goal;
}

TEST(CatalogueGoalCelebration, FallsBackToCreationAndNowThenTakesTheAward)
{
    ManualClock clock;
    const auto celebration = GoalCelebration::fromGoal(completedGoal(), clock);
    EXPECT_EQ(celebration.startDate, DateTime::utc(2024, 1, 1));
    EXPECT_EQ(celebration.completedAt, DateTime::fromTimePoint(clock.now()));
    EXPECT_EQ(celebration.xpEarned, std::nullopt);
    EXPECT_FALSE(celebration.leveledUp);

    Goal withDates = completedGoal();
    withDates.startDate = DateTime::utc(2024, 2, 1);
    withDates.completedAt = DateTime::utc(2024, 3, 1);
    const auto dated = GoalCelebration::fromGoal(withDates, clock);
    EXPECT_EQ(dated.startDate, DateTime::utc(2024, 2, 1));
    EXPECT_EQ(dated.completedAt, DateTime::utc(2024, 3, 1));

    XpAwardResult award;
    award.xpEarned = 50;
    award.leveledUp = true;
    const auto awarded = celebration.withAward(award);
    EXPECT_EQ(awarded.xpEarned, 50);
    EXPECT_TRUE(awarded.leveledUp);
    EXPECT_EQ(awarded.goalTitle, "Run");
    EXPECT_NE(awarded, celebration);
}

TEST(CatalogueItemLocation, KeyPrefersTheProject)
{
    const struct {
        std::optional<QString> area;
        std::optional<QString> project;
        QString key;
    } cases[] = {
        {"a1", "p1", "project:p1"},
        {std::nullopt, "p1", "project:p1"},
        {"a1", std::nullopt, "area:a1"},
        {std::nullopt, std::nullopt, "inbox"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ItemLocation({c.area, c.project}).locationKey(), c.key);
    }
}

} // namespace
} // namespace quellory
