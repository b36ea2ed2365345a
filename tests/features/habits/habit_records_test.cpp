// The habit records' JSON as the service and the store exchange it, and the request bodies.

#include "core/model/habits_goals_calendar.h"
#include "features/habits/data/habit_repository.h"
#include "platform/json/json.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

// Fixes the JSON form of the habit records and requests, both read and written. Habit reads start
// from kMinimalHabit and change or add keys on a fresh copy, and a read that fails throws
// RecordReadError. Written bodies are compared as whole text, so the order of keys, the nulls and
// the ".0" of a decimal field are all part of what is checked.
Json parsed(const char *text)
{
    return parseJson(QByteArray(text));
}

// Just these five keys are enough for a read. Everything else then takes its default or stays
// unset.
const char *const kMinimalHabit =
    R"({"id":"h1","user_id":"u1","title":"Read","created_at":"2026-03-01T08:00:00Z","updated_at":"2026-03-01T08:00:00Z"})";

TEST(HabitRecords, MinimalHabitReadsWithItsDefaults)
{
    const Habit habit = fromJson<Habit>(parsed(kMinimalHabit));
    EXPECT_EQ(habit.habitKind, QStringLiteral("boolean"));
    EXPECT_EQ(habit.scheduleType, QStringLiteral("daily"));
    EXPECT_EQ(habit.period, QStringLiteral("day"));
    EXPECT_EQ(habit.periodTarget, 1.0);
    EXPECT_EQ(habit.goalDirection, QStringLiteral("at_least"));
    EXPECT_FALSE(habit.allowMultiplePerDay);
    EXPECT_EQ(habit.weekStart, QStringLiteral("monday"));
    EXPECT_EQ(habit.sortOrder, 0);
    EXPECT_EQ(habit.version, 1);
    // A missing key stays unset and does not become 0, false or an empty list, so "not told" can
    // be told apart from "none".
    EXPECT_EQ(habit.todayValue, std::nullopt);
    EXPECT_EQ(habit.isExpectedToday, std::nullopt);
    EXPECT_EQ(habit.currentStreak, std::nullopt);
    EXPECT_EQ(habit.reminders, std::nullopt);
}

TEST(HabitRecords, NumbersListsAndWrongKinds)
{
    Json json = parsed(kMinimalHabit);
    json["period_target"] = 2.5;
    // A fraction in a whole number field is cut off and not rounded: 2.9 reads as 2.
    json["schedule_interval"] = 2.9;
    // An empty list is kept as an empty list, while the null below reads the same as a missing
    // key.
    json["scheduled_weekdays"] = Json::array();
    json["reminders"] = nullptr;
    const Habit habit = fromJson<Habit>(json);
    EXPECT_EQ(habit.periodTarget, 2.5);
    EXPECT_EQ(habit.scheduleInterval, 2);
    EXPECT_EQ(habit.scheduledWeekdays, QList<qint64>());
    EXPECT_EQ(habit.reminders, std::nullopt);

    // A value of the wrong kind fails the read, also in an optional field; so does a bad date.
    for (const auto &[key, value] :
         {std::pair{"title", Json(3)}, std::pair{"period_target", Json("3")}, std::pair{"unit", Json(4)},
          std::pair{"today_value", Json("1")}, std::pair{"created_at", Json("yesterday")}}) {
        // A new copy on each turn, so every read has a single wrong value to fail on.
        Json wrong = parsed(kMinimalHabit);
        wrong[key] = value;
        EXPECT_THROW(fromJson<Habit>(wrong), RecordReadError) << key;
    }
    Json missing = parsed(kMinimalHabit);
    missing.erase("user_id");
    EXPECT_THROW(fromJson<Habit>(missing), RecordReadError);
}

TEST(HabitRecords, StoredFormReadsBackEqual)
{
    Json json = parsed(kMinimalHabit);
    json["reminders"] = parsed(R"([{"id":"r1","habit_id":"h1","remind_at":"08:00:00"}])");
    json["scheduled_weekdays"] = parsed("[1,3]");
    // Given as a whole number, but the field holds a decimal, so it is written back as 3.0.
    json["today_value"] = 3;
    // The quarter second has to survive the round trip, or the last comparison fails.
    json["archived_at"] = "2026-03-02T10:00:00.250Z";
    const Habit habit = fromJson<Habit>(json);
    const Json stored = toJson(habit);
    // The input has nine keys and the stored form thirty, as unset fields are written too. A field
    // added to the stored record changes this count.
    EXPECT_EQ(stored.size(), 30u);
    EXPECT_EQ(dumpJsonString(stored["today_value"]), QStringLiteral("3.0"));
    EXPECT_EQ(dumpJsonString(stored["period_target"]), QStringLiteral("1.0"));
    EXPECT_EQ(dumpJsonString(stored["sort_order"]), QStringLiteral("0"));
    // Goes through text and back, so it also covers the writer and the parser and not just the two
    // conversions.
    EXPECT_EQ(fromJson<Habit>(parseJson(dumpJsonString(stored).toUtf8())), habit);
}

TEST(HabitRecords, CheckinsAndAnswers)
{
    const HabitCheckin checkin = fromJson<HabitCheckin>(parsed(
        R"({"id":"c1","habit_id":"h1","local_date":"2026-03-03","checked_at":"2026-03-03T07:00:00Z"})"));
    // A check-in without a value counts as one.
    EXPECT_EQ(checkin.value, 1.0);
    EXPECT_FALSE(checkin.skipped);

    Json answer = Json::object();
    answer["habit"] = parsed(kMinimalHabit);
    const CheckinResponse bare = fromJson<CheckinResponse>(answer);
    EXPECT_EQ(bare.checkin, std::nullopt);
    EXPECT_EQ(bare.gamification, std::nullopt);
    // The null check-in is allowed. It is the absent habit that makes this read fail.
    EXPECT_THROW(fromJson<CheckinResponse>(parsed(R"({"checkin":null})")), RecordReadError);
}

TEST(HabitRequests, CreateSendsEveryKeyAndCheckinBothKeys)
{
    // The target and the permission for several a day are not set here, so the 1.0 and the false
    // in the body are the request's own defaults.
    CreateHabitRequest create;
    create.id = QStringLiteral("h1");
    create.title = QStringLiteral("Read");
    create.habitKind = QStringLiteral("boolean");
    create.scheduleType = QStringLiteral("daily");
    create.period = QStringLiteral("day");
    create.goalDirection = QStringLiteral("at_least");
    create.weekStart = QStringLiteral("monday");
    EXPECT_EQ(
        dumpJsonString(toJson(create)),
        QStringLiteral(
            R"({"id":"h1","title":"Read","description":null,"habit_kind":"boolean",)"
            R"("schedule_type":"daily","schedule_interval":null,"scheduled_weekdays":null,)"
            R"("period":"day","period_target":1.0,"goal_direction":"at_least",)"
            R"("allow_multiple_per_day":false,"unit":null,"week_start":"monday","color":null,"icon":null})"));
    // Unset values are sent as null and not left out.
    EXPECT_EQ(dumpJsonString(toJson(CheckinRequest{})), QStringLiteral(R"({"value":null,"note":null})"));
}

TEST(HabitRequests, UpdateBodyClearsWithNulls)
{
    UpdateHabitRequest update;
    update.title = QStringLiteral("Read");
    update.habitKind = QStringLiteral("measurable");
    update.scheduleType = QStringLiteral("weekdays");
    update.scheduledWeekdays = QList<qint64>{1, 5};
    update.period = QStringLiteral("day");
    update.periodTarget = 20;
    update.goalDirection = QStringLiteral("at_least");
    update.unit = QStringLiteral("min");
    update.expectedVersion = 4;
    // A clear flag is what puts a null in the body. An unset field without one, such as the
    // description here, is left out, unlike in the create body.
    update.clearColor = true;
    update.clearScheduleInterval = true;
    // The cleared keys come last, after the expected version.
    EXPECT_EQ(dumpJsonString(habitUpdateBody(update)),
              QStringLiteral(R"({"title":"Read","habit_kind":"measurable","schedule_type":"weekdays",)"
                             R"("period":"day","period_target":20.0,"goal_direction":"at_least",)"
                             R"("allow_multiple_per_day":false,"scheduled_weekdays":[1,5],"unit":"min",)"
                             R"("expected_version":4,"schedule_interval":null,"color":null})"));
    update.clearColor = false;
    update.color = QStringLiteral("#AE5F4D");
    EXPECT_EQ(habitUpdateBody(update)["color"], "#AE5F4D");
    update.color.reset();
    // With neither a colour nor the flag the key is absent. A colour thus has three forms: a
    // value, a null and no key at all.
    EXPECT_FALSE(habitUpdateBody(update).contains("color"));
}

} // namespace
} // namespace quellory
