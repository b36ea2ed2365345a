#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/people_links.h"
#include "core/model/record_json.h"
#include "core/model/tasks_notes.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/heavy_account.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace quellory {
namespace {

using Json = nlohmann::ordered_json;

// Calendar events are not in this list because they are read through the calendar routes, not the
// entity store. Each name here must also be a key of the counts fillHeavyAccount returns, as the
// count test looks them all up with at().
const QStringList kCollections{
    "areas", "projects",      "sections", "tags",  "tasks",  "entity_tag_associations",
    "notes", "organizations", "people",   "links", "habits", "habit_checkins",
    "goals", "goal_progress", "filters"};

// A fixed day keeps the generated dates, and so the expected rows, independent of the day the
// tests run.
const QDate kToday(2026, 6, 15);

// A GET answered by the service's own routes, as the signed-in user.
Json answerOf(StandInService &service, const QString &token, const char *path, const QUrlQuery &query = {})
{
    ServiceRequest request;
    request.method = QStringLiteral("GET");
    request.path = QString::fromLatin1(path);
    request.query = query;
    request.headers.append({"Authorization", "Bearer " + token.toUtf8()});
    const ServiceResponse response = service.handle(request);
    // A failed status is recorded without stopping, since a function that returns a value cannot
    // use ASSERT. Parsing still follows, so an error body that is not JSON throws and ends the
    // test there.
    EXPECT_EQ(response.status, 200) << path << " " << response.body.toStdString();
    return Json::parse(response.body.toStdString());
}

// Every event of the user's calendars the service relays over the two years around `today`.
std::vector<Json> relayedEvents(StandInService &service, const QString &token, QDate today)
{
    std::vector<Json> events;
    for (const Json &calendar : answerOf(service, token, "/calendar/google/calendars")) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("account_id"),
                           QString::fromStdString(calendar.at("account_id").get<std::string>()));
        query.addQueryItem(QStringLiteral("calendar_id"),
                           QString::fromStdString(calendar.at("id").get<std::string>()));
        // The window reaches 400 days each way, past the 366 days an event may lie from today, so
        // no event is cut off at the edge. For 2026-06-15 it runs from 2025-05-11 to 2027-07-20.
        query.addQueryItem(
            QStringLiteral("time_min"),
            QDateTime(today.addDays(-400), QTime(0, 0), QTimeZone::utc()).toString(Qt::ISODate));
        query.addQueryItem(
            QStringLiteral("time_max"),
            QDateTime(today.addDays(400), QTime(0, 0), QTimeZone::utc()).toString(Qt::ISODate));
        for (const Json &event : answerOf(service, token, "/calendar/google/events", query))
            events.push_back(event);
    }
    // Events stand calendar by calendar in the order the service gave them. Callers compare whole
    // vectors, so a change of order counts as a difference.
    return events;
}

// A small account in a fresh service (in memory unless given a file), and every collection's rows.
struct SmallAccount {
    explicit SmallAccount(std::uint32_t seed, HeavyAccountSize size = HeavyAccountSize{}.dividedBy(100),
                          QDate today = kToday, const QString &database = {})
        : service(database)
    {
        // The reopening test signs in with this same address and password, so they must change
        // together.
        const IssuedTokens account = service.accounts().registerUser(
            QStringLiteral("heavy@example.com"), QStringLiteral("correct horse"), QStringLiteral("Heavy"),
            QStringLiteral("UTC"));
        userId = QString::fromStdString(account.user.at("id").get<std::string>());
        token = account.accessToken;
        written = fillHeavyAccount(service, userId, size, seed, today);
        for (const QString &collection : kCollections)
            rows[collection] = service.entities().all(collection, userId);
        // This adds one key beyond kCollections, which is why tests can look up "calendar_events"
        // beside the stored collections.
        rows["calendar_events"] = relayedEvents(service, token, today);
    }

    // The rows without what no seed decides: the time the service wrote them and the user's identifier.
    std::map<QString, std::vector<Json>> seeded() const
    {
        // Works on a copy, so the full rows stay available to the test. Erasing a key that a row
        // lacks does nothing, so rows without either field pass through unchanged.
        auto copy = rows;
        for (auto &[collection, list] : copy) {
            for (Json &row : list) {
                row.erase("updated_at");
                row.erase("user_id");
            }
        }
        return copy;
    }

    // Declared first, so it is built before the other members and destroyed after them; the
    // constructor body uses it from its first statement.
    StandInService service;
    QString userId;
    QString token;
    HeavyAccountRows written;
    std::map<QString, std::vector<Json>> rows;
};

TEST(HeavyAccount, OneSeedGivesTheSameAccountAndAnotherSeedAnother)
{
    HeavyAccountSize size = HeavyAccountSize{}.dividedBy(100);
    // Dividing the size leaves the long note at its full 5,000 blocks, as the last test relies on.
    // Three accounts are made here, so the length is cut by hand.
    size.longNoteBlocks = 50;
    const SmallAccount first(7, size);
    const SmallAccount again(7, size);
    const SmallAccount other(8, size);
    const auto seeded = first.seeded();
    const auto seededAgain = again.seeded();
    // Covers the calendar events as well as the stored collections. Vectors are compared whole, so
    // both the values and the order of the rows must repeat.
    for (const auto &[collection, rows] : seeded)
        EXPECT_TRUE(rows == seededAgain.at(collection)) << qPrintable(collection);
    const auto seededOther = other.seeded();
    // Just these two collections are required to differ, so one whose rows happen to agree under
    // both seeds does not fail the test.
    EXPECT_FALSE(seeded.at("tasks") == seededOther.at("tasks"));
    EXPECT_FALSE(seeded.at("calendar_events") == seededOther.at("calendar_events"));
}

TEST(HeavyAccount, HoldsTheHeavyUsersCountsDividedByTheScale)
{
    constexpr int kDivisor = 100;
    HeavyAccountSize size = HeavyAccountSize{}.dividedBy(kDivisor);
    size.longNoteBlocks = 50;
    const SmallAccount account(3, size);
    // The heavy user's counts; at this scale each is divided by the divisor, keeping one at least.
    const std::vector<std::pair<const char *, int>> heavy{
        {"areas", 40},          {"projects", 400}, {"sections", 3 * 400},
        {"tasks", 100'000},     {"notes", 20'000}, {"people", 5'000},
        {"organizations", 300}, {"links", 50'000}, {"calendar_events", 10'000},
    };
    // Whole-number division with a floor of one: 40 areas / 100 gives 0 and becomes 1, 1,200
    // sections give 12 and 100,000 tasks give 1,000.
    for (const auto &[collection, count] : heavy) {
        const QString name = QString::fromLatin1(collection);
        // The first check is on the count the filler reports, the second on the rows actually read
        // back, so a row reported but not stored shows up.
        EXPECT_EQ(account.written.at(name), std::max(1, count / kDivisor)) << collection;
        EXPECT_EQ(int(account.rows.at(name).size()), std::max(1, count / kDivisor)) << collection;
    }
    const auto &tasks = account.rows.at("tasks");
    // Half the tasks is 100,000 / 100 / 2 = 500, below the limit of 2,000, so 500 is expected
    // here. A task without a project yields null, which compares unequal instead of throwing.
    EXPECT_EQ(std::count_if(tasks.begin(), tasks.end(),
                            [](const Json &task) { return task.value("project_id", Json()) == "project-0"; }),
              std::min(2'000, 100'000 / kDivisor / 2))
        << "the big project keeps its size, up to half the tasks";
    // Priorities are the words the app reads (a number reads as none), each of them in use.
    std::set<std::string> priorities;
    // A priority that is not a string puts the whole task's text into the set, so the comparison
    // below fails and prints the offending row.
    for (const Json &task : tasks)
        priorities.insert(task.at("priority").is_string() ? task.at("priority").get<std::string>() : task.dump());
    EXPECT_EQ(priorities, (std::set<std::string>{"high", "low", "medium", "none"}));
    // Two years of history, whatever the scale.
    EXPECT_EQ(account.rows.at("goal_progress").size(), std::size_t(size.goals * (730 / 7)));
    // For each habit the bound is 730 * 7 / 10 = 511 check-ins, so more than seven days in ten
    // must be filled on average.
    EXPECT_GT(account.rows.at("habit_checkins").size(), std::size_t(size.habits * 730 * 7 / 10));
    // This also reaches the collections missing from the table above, such as tags and filters,
    // for which no fixed number is expected.
    for (const QString &collection : kCollections)
        EXPECT_EQ(int(account.rows.at(collection).size()), account.written.at(collection))
            << qPrintable(collection);
}

// The day of an event's start, timed or all day.
QDate startDayOf(const Json &event)
{
    // An all-day event carries "date" and a timed one "dateTime". The day of a timed event is read
    // in the offset its own text gives, without converting to another zone.
    const Json &start = event.at("start");
    return start.contains("date")
               ? QDate::fromString(QString::fromStdString(start.at("date").get<std::string>()), Qt::ISODate)
               : QDateTime::fromString(QString::fromStdString(start.at("dateTime").get<std::string>()),
                                       Qt::ISODate)
                     .date();
}

TEST(HeavyAccount, ItsDatesFollowTheTodayItWasMadeFor)
{
    // At this divisor there are 400 tasks and 40 calendar events, which is what the bounds further
    // down are measured against.
    HeavyAccountSize size = HeavyAccountSize{}.dividedBy(250);
    size.longNoteBlocks = 20;
    constexpr int kLater = 40;
    const SmallAccount now(5, size);
    // Seed and size are the same as for the first account, so the day it is made for is the one
    // difference.
    const SmallAccount later(5, size, kToday.addDays(kLater));
    const auto &tasks = now.rows.at("tasks");
    const auto &laterTasks = later.rows.at("tasks");
    // Must stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(tasks.size(), laterTasks.size());
    int due = 0;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (!tasks[i].contains("due_date"))
            continue;
        ++due;
        const QDate day = QDate::fromString(
            QString::fromStdString(tasks[i].at("due_date").get<std::string>()), Qt::ISODate);
        // Comparing text also fixes the form, a plain day without a time: 2026-06-20 in the first
        // account must read 2026-07-30 in the later one.
        EXPECT_EQ(QString::fromStdString(laterTasks[i].at("due_date").get<std::string>()),
                  day.addDays(kLater).toString(Qt::ISODate));
    }
    // Tasks without a due date are skipped above, so this makes sure the loop really compared a
    // good number of them.
    EXPECT_GT(due, 100);
    // The calendar covers the year before today and the year after.
    std::map<std::string, QDate> laterStarts;
    // Events are matched by identifier, not by position, so the two accounts may list them in
    // different orders. An identifier missing from the later account makes at() throw.
    for (const Json &event : later.rows.at("calendar_events"))
        laterStarts[event.at("id").get<std::string>()] = startDayOf(event);
    int ahead = 0;
    for (const Json &event : now.rows.at("calendar_events")) {
        const QDate start = startDayOf(event);
        // The limit of 366 leaves one day to spare beyond a year of 365.
        EXPECT_LE(std::abs(start.daysTo(kToday)), 366) << event.dump();
        EXPECT_EQ(laterStarts.at(event.at("id").get<std::string>()), start.addDays(kLater)) << event.dump();
        // The comparison adds one for an event after today and nothing for one on or before it.
        ahead += start > kToday;
    }
    const int events = int(now.rows.at("calendar_events").size());
    // With 40 events, between 11 and 29 must lie ahead, so neither the past nor the future side
    // can be nearly empty.
    EXPECT_GT(ahead, events / 4);
    EXPECT_LT(ahead, events * 3 / 4);
}

TEST(HeavyAccount, TheCalendarIsConnectedStillWhenTheServiceOpensTheDatabaseAgain)
{
    // Declared before the services that use the file, so the directory is removed after they have
    // gone.
    QTemporaryDir directory;
    const QString database = directory.filePath(QStringLiteral("service.sqlite"));
    HeavyAccountSize size = HeavyAccountSize{}.dividedBy(250);
    size.longNoteBlocks = 20;
    std::vector<Json> written;
    {
        // The inner scope ends the first service before a second one opens the same file. The
        // events are copied out first because they go away with the account.
        const SmallAccount account(2, size, kToday, database);
        written = account.rows.at("calendar_events");
    }
    StandInService reopened(database);
    // Signs in afresh instead of reusing the old token, so the registered user must have been read
    // from the database too.
    const IssuedTokens signedIn =
        reopened.accounts().signIn(QStringLiteral("heavy@example.com"), QStringLiteral("correct horse"));
    const Json accounts = answerOf(reopened, signedIn.accessToken, "/calendar/google/accounts");
    // Stops here if the count is wrong, as the next lines read the first entry.
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts.at(0).at("email"), kHeavyCalendarEmail);
    EXPECT_FALSE(accounts.at(0).at("needs_reauth").get<bool>());
    const std::vector<Json> relayed = relayedEvents(reopened, signedIn.accessToken, kToday);
    EXPECT_EQ(relayed.size(), std::size_t(size.calendarEvents));
    // Requires the same events in the same order as before the service was closed, not just the
    // same number.
    EXPECT_TRUE(relayed == written);
    for (const Json &event : relayed)
        EXPECT_NO_THROW(fromJson<GoogleCalendarEvent>(event)) << event.dump();
}

std::set<std::string> idsOf(const std::vector<Json> &rows)
{
    std::set<std::string> ids;
    for (const Json &row : rows)
        ids.insert(row.at("id").get<std::string>());
    return ids;
}

TEST(HeavyAccount, EveryRowDecodesAsTheAppReadsItAndPointsAtRowsThatExist)
{
    // Keeps the default size, long note included, because the end of this test checks that note's
    // 5,000 blocks.
    const SmallAccount account(1);
    const auto &rows = account.rows;
    const std::set<std::string> areas = idsOf(rows.at("areas"));
    const std::set<std::string> projects = idsOf(rows.at("projects"));
    const std::set<std::string> sections = idsOf(rows.at("sections"));
    const std::set<std::string> tags = idsOf(rows.at("tags"));
    const std::set<std::string> tasks = idsOf(rows.at("tasks"));
    const std::set<std::string> notes = idsOf(rows.at("notes"));
    const std::set<std::string> organisations = idsOf(rows.at("organizations"));
    const std::set<std::string> people = idsOf(rows.at("people"));
    const std::set<std::string> habits = idsOf(rows.at("habits"));
    const std::set<std::string> goals = idsOf(rows.at("goals"));
    // The end's name is joined to "_type", so "source" reads "source_type". A type other than task
    // or note falls to the people, so a link to another kind fails unless a person has that
    // identifier. Returning a reference avoids copying a set for each link.
    const auto endOf = [&](const Json &link, const char *end) -> const std::set<std::string> & {
        const std::string type = link.at(std::string(end) + "_type").get<std::string>();
        return type == "task" ? tasks : type == "note" ? notes : people;
    };
    // A missing or null reference counts as sound, since a row may belong to nothing. One that is
    // set must name a row of the same account.
    const auto refersTo = [](const Json &row, const char *key, const std::set<std::string> &ids) {
        return !row.contains(key) || row.at(key).is_null() || ids.contains(row.at(key).get<std::string>());
    };
    // decode reports trouble by throwing and sound by returning false. The lambdas hold the
    // identifier sets by reference, so the table must not outlive them.
    struct Case {
        const char *collection;
        std::function<void(const Json &)> decode;
        std::function<bool(const Json &)> sound;
    };
    const std::vector<Case> cases{
        {"areas", [](const Json &row) { fromJson<Area>(row); }, [](const Json &) { return true; }},
        {"projects", [](const Json &row) { fromJson<Project>(row); },
         [&](const Json &row) { return refersTo(row, "area_id", areas); }},
        {"sections", [](const Json &row) { fromJson<Section>(row); },
         [&](const Json &row) { return refersTo(row, "project_id", projects); }},
        {"tags", [](const Json &row) { fromJson<Tag>(row); }, [](const Json &) { return true; }},
        {"tasks", [](const Json &row) { fromJson<Task>(row); },
         [&](const Json &row) {
             return refersTo(row, "area_id", areas) && refersTo(row, "project_id", projects) &&
                    refersTo(row, "section_id", sections);
         }},
        {"entity_tag_associations", [](const Json &) {},
         [&](const Json &row) { return refersTo(row, "tag_id", tags) && refersTo(row, "entity_id", tasks); }},
        // A body the app can save back: its saves send at most 1,000,000 bytes, so typing into a
        // longer note would never reach the service.
        {"notes", [](const Json &row) { fromJson<Note>(row); },
         [&](const Json &row) {
             // The body is a string that itself holds JSON, so it is parsed a second time. A
             // malformed one throws, which also fails the test.
             const std::string body = row.at("content_delta").get<std::string>();
             const Json document = Json::parse(body);
             return refersTo(row, "project_id", projects) &&
                    !document.at("document").at("children").empty() && body.size() <= 1'000'000;
         }},
        {"organizations", [](const Json &row) { fromJson<Organization>(row); },
         [](const Json &) { return true; }},
        {"people", [](const Json &row) { fromJson<Person>(row); },
         [&](const Json &row) { return refersTo(row, "organization_id", organisations); }},
        {"links", [](const Json &row) { fromJson<EntityLink>(row); },
         [&](const Json &row) {
             // The two ends may be of different types, so each is looked up in the set that its
             // own type selects.
             return refersTo(row, "source_id", endOf(row, "source")) &&
                    refersTo(row, "target_id", endOf(row, "target"));
         }},
        {"habits", [](const Json &row) { fromJson<Habit>(row); }, [](const Json &) { return true; }},
        {"habit_checkins", [](const Json &row) { fromJson<HabitCheckin>(row); },
         [&](const Json &row) { return refersTo(row, "habit_id", habits); }},
        {"goals", [](const Json &row) { fromJson<Goal>(row); }, [](const Json &) { return true; }},
        {"goal_progress", [](const Json &row) { fromJson<GoalProgressEntry>(row); },
         [&](const Json &row) { return refersTo(row, "goal_id", goals); }},
    };
    for (const Case &c : cases) {
        const std::vector<Json> &kindRows = rows.at(QString::fromLatin1(c.collection));
        // Without this an empty collection would pass, as the loop below would check nothing.
        ASSERT_FALSE(kindRows.empty()) << c.collection;
        for (const Json &row : kindRows) {
            EXPECT_NO_THROW(c.decode(row)) << c.collection << " " << row.dump();
            EXPECT_TRUE(c.sound(row)) << c.collection << " " << row.dump();
        }
    }
    // The spread a heavy user has: repeat rules, done tasks, tasks in sections and in the inbox.
    const auto share = [&](const std::function<bool(const Json &)> &has) {
        // Gives a number of tasks, not a fraction; the bounds below are out of 1,000 tasks.
        return std::count_if(rows.at("tasks").begin(), rows.at("tasks").end(), has);
    };
    EXPECT_GT(share([](const Json &t) { return t.value("is_recurring", false); }), 10);
    EXPECT_GT(share([](const Json &t) { return t.contains("completed_at"); }), 100);
    EXPECT_GT(share([](const Json &t) { return t.contains("section_id"); }), 300);
    EXPECT_GT(share([](const Json &t) { return !t.contains("area_id"); }), 30);
    // The long note has its full length, and two years of a habit's days are there.
    EXPECT_EQ(Json::parse(rows.at("notes").front().at("content_delta").get<std::string>())
                  .at("document")
                  .at("children")
                  .size(),
              5000u);
    // A single habit checked on seven days in ten would already give 730 * 7 / 10 = 511.
    EXPECT_GT(rows.at("habit_checkins").size(), 500u);
}

} // namespace
} // namespace quellory
