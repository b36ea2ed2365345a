/*
 * Checks the steps that turn a notification into a destination, apart from any window. A local
 * text is parsed into a target, a target or push payload becomes a route, and a route is then
 * tried on a real router to see which screen it reaches. An empty optional means refusal at each
 * step. Today's date is passed in as an argument, so the results do not depend on the clock.
 */
#include "app/navigation/notification_targets.h"

#include "test_router.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Habit days are measured against this date; one day before, the day itself and one day after all
// occur below.
const QDate today(2025, 3, 10);

TEST(NotificationTargetsTest, TargetsRouteToTheirPagesAndNeverElsewhere)
{
    // A habit's day goes into the route just when it is in the past: 2025-03-09 gives ?day=, while
    // today and 2025-03-11 give the plain page. An unknown kind such as anything is treated as a
    // task, and events and daily notes lead to a general page without their id.
    const struct {
        NotificationTarget target;
        std::optional<QString> route;
        QString screen; // where the router lands; empty when refused
    } cases[] = {
        {{"task", "t1", {}}, "/tasks/t1", "TaskDetailScreen"},
        {{"anything", "t1", {}}, "/tasks/t1", "TaskDetailScreen"},
        {{"habit", "h1", QDate(2025, 3, 9)}, "/habits/h1?day=2025-03-09", "HabitDetailScreen"},
        {{"habit", "h1", today}, "/habits/h1", "HabitDetailScreen"},
        {{"habit", "h1", QDate(2025, 3, 11)}, "/habits/h1", "HabitDetailScreen"},
        {{"habit", "h1", {}}, "/habits/h1", "HabitDetailScreen"},
        {{"event", "e1", {}}, "/calendar", "CalendarScreen"},
        {{"daily_note", "2025-03-01", {}}, "/journal", "JournalScreen"},
        // Malformed ids are encoded into the item's own page...
        {{"task", "../settings", {}}, "/tasks/%2E%2E%2Fsettings", "TaskDetailScreen"},
        {{"habit", "h1?day=2020-01-01", {}}, "/habits/h1%3Fday%3D2020-01-01", "HabitDetailScreen"},
        {{"task", "t1#x", {}}, "/tasks/t1%23x", "TaskDetailScreen"},
        // ...or refused when even that would open another page or none.
        {{"task", "today", {}}, std::nullopt, ""},
        {{"task", "", {}}, std::nullopt, ""},
        {{"habit", "", QDate(2025, 3, 9)}, std::nullopt, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.target.kind + u' ' + c.target.identifier).toStdString());
        const auto route = notificationPayloadRoute(c.target, today);
        EXPECT_EQ(route, c.route);
        // A refused target has no route to follow, and dereferencing the empty optional below
        // would be undefined.
        if (!route)
            continue;
        auto router = testing::makeAppRouter(QStringLiteral("/calendar"));
        // The route text alone does not prove much, so it is resolved by the app's own table:
        // %2E%2E%2Fsettings has to reach the task screen and come back as ../settings.
        router->go(*route);
        EXPECT_EQ(router->current().page.screen.name, c.screen);
        // The calendar and journal screens are skipped, since their routes do not carry the
        // identifier.
        if (c.screen.endsWith(QStringLiteral("DetailScreen"))) {
            // Kinds other than habit that get this far, including anything, land on the task
            // screen and so use taskId.
            const QString argument =
                c.target.kind == u"habit" ? QStringLiteral("habitId") : QStringLiteral("taskId");
            EXPECT_EQ(router->current().page.screen.arguments.value(argument).toString(),
                      c.target.identifier);
        }
    }
}

TEST(NotificationTargetsTest, LocalPayloadTextsGiveKindIdentifierAndDay)
{
    // The first colon ends the kind, so event:e1:x keeps e1:x as its identifier; a colon at the
    // very start gives no kind, and the whole text becomes a task id. Only habits split at @,
    // which is why the task keeps t1@2025-03-01. The day must be a real date in full form:
    // 2025-02-30, 2025-3-1 and 2025-03-01@x are dropped, but the habit h1 remains.
    const struct {
        QString text;
        std::optional<NotificationTarget> target;
    } cases[] = {
        {"", std::nullopt},
        {"abc", NotificationTarget{"task", "abc", {}}},
        {":abc", NotificationTarget{"task", ":abc", {}}},
        {"habit:h1@2025-03-01", NotificationTarget{"habit", "h1", QDate(2025, 3, 1)}},
        {"habit:h1@soon", NotificationTarget{"habit", "h1", {}}},
        {"habit:h1@2025-02-30", NotificationTarget{"habit", "h1", {}}},
        {"habit:h1@2025-3-1", NotificationTarget{"habit", "h1", {}}},
        {"habit:h1", NotificationTarget{"habit", "h1", {}}},
        {"habit:h1@2025-03-01@x", NotificationTarget{"habit", "h1", {}}},
        {"task:t1@2025-03-01", NotificationTarget{"task", "t1@2025-03-01", {}}},
        {"daily_note:2025-03-01", NotificationTarget{"daily_note", "2025-03-01", {}}},
        {"event:e1:x", NotificationTarget{"event", "e1:x", {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parseLocalNotificationPayload(c.text), c.target);
    }
}

TEST(NotificationTargetsTest, PushPayloadsRouteThroughTheirTargets)
{
    // entity_id is preferred to task_id, and a missing entity_type means a task. A malformed habit
    // day costs just the day, but a daily note without a real date gives no route at all, unlike
    // the local text daily_note:soon, which still leads to the journal.
    const struct {
        const char *name;
        PushPayload payload;
        std::optional<QString> route;
    } cases[] = {
        {"entity id and type", {{"entity_id", "p1"}, {"entity_type", "habit"}}, "/habits/p1"},
        {"task id fallback", {{"task_id", "t1"}}, "/tasks/t1"},
        {"entity id wins", {{"entity_id", "e"}, {"task_id", "t"}}, "/tasks/e"},
        {"habit day before today",
         {{"entity_id", "h1"}, {"entity_type", "habit"}, {"habit_local_date", "2025-03-09"}},
         "/habits/h1?day=2025-03-09"},
        {"habit day today",
         {{"entity_id", "h1"}, {"entity_type", "habit"}, {"habit_local_date", "2025-03-10"}},
         "/habits/h1"},
        {"habit day malformed",
         {{"entity_id", "h1"}, {"entity_type", "habit"}, {"habit_local_date", "03/09/2025"}},
         "/habits/h1"},
        {"event", {{"entity_id", "e1"}, {"entity_type", "event"}}, "/calendar"},
        {"daily note", {{"type", "daily_note_reminder"}, {"daily_note_date", "2025-03-01"}}, "/journal"},
        {"daily note without a real date",
         {{"type", "daily_note_reminder"}, {"daily_note_date", "yesterday"}},
         std::nullopt},
        {"no identifier", {{"entity_type", "task"}}, std::nullopt},
        {"hostile identifier", {{"entity_id", "../../settings"}}, "/tasks/%2E%2E%2F%2E%2E%2Fsettings"},
        {"fixed view name", {{"task_id", "inbox"}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pushPayloadRoute(c.payload, today), c.route);
    }
}

TEST(NotificationTargetsTest, DailyNoteDatesMustBeRealDates)
{
    // 2025 is not a leap year, so 29 February is refused. The kind counts as well: a task whose id
    // reads like a date gives none.
    const struct {
        NotificationTarget target;
        std::optional<QDate> date;
    } cases[] = {
        {{"daily_note", "2025-03-01", {}}, QDate(2025, 3, 1)},
        {{"daily_note", "2025-02-29", {}}, std::nullopt},
        {{"daily_note", "today", {}}, std::nullopt},
        {{"task", "2025-03-01", {}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.identifier.toStdString());
        EXPECT_EQ(dailyNoteDate(c.target), c.date);
    }
}

TEST(NotificationTargetsTest, AccountCheckAcceptsOnlyTheStoredAccount)
{
    // The rows below name this local value; inside the loop, c.stored is the row's own copy, which
    // is empty in the last two.
    const std::optional<QString> stored = QStringLiteral("acc1");
    const struct {
        const char *name;
        PushPayload payload;
        std::optional<QString> stored;
        std::optional<QString> account;
    } cases[] = {
        {"no account in payload", {}, stored, stored},
        {"empty account counts as absent", {{"account_id", ""}}, stored, stored},
        {"same account", {{"account_id", "acc1"}}, stored, stored},
        {"another account", {{"account_id", "acc2"}}, stored, std::nullopt},
        {"nothing stored yet", {{"account_id", "acc1"}}, std::nullopt, std::nullopt},
        {"nothing stored, none asked", {}, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The result is the account to act for, not a yes or no. With nothing stored it is empty
        // even when the payload names no account, so a caller cannot tell that case from a
        // mismatch by the result alone.
        EXPECT_EQ(matchingNotificationAccount(c.payload, c.stored), c.account);
    }
}

} // namespace
} // namespace quellory
