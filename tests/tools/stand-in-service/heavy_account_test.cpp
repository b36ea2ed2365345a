#include "core/model/habits_goals_calendar.h"
#include "core/model/organisation.h"
#include "core/model/people_links.h"
#include "core/model/record_json.h"
#include "core/model/tasks_notes.h"
#include "tools/stand-in-service/entity_store.h"
#include "tools/stand-in-service/heavy_account.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace quellory {
namespace {

using Json = nlohmann::ordered_json;

const QStringList kCollections{
    "areas", "projects",      "sections", "tags",  "tasks",  "entity_tag_associations",
    "notes", "organizations", "people",   "links", "habits", "habit_checkins",
    "goals", "goal_progress"};

// A small account in a fresh in-memory service, and every collection's rows.
struct SmallAccount {
    explicit SmallAccount(std::uint32_t seed, HeavyAccountSize size = HeavyAccountSize{}.dividedBy(100))
    {
        const IssuedTokens account = service.accounts().registerUser(
            QStringLiteral("heavy@example.com"), QStringLiteral("correct horse"), QStringLiteral("Heavy"),
            QStringLiteral("UTC"));
        userId = QString::fromStdString(account.user.at("id").get<std::string>());
        written = fillHeavyAccount(service.entities(), userId, size, seed);
        for (const QString &collection : kCollections)
            rows[collection] = service.entities().all(collection, userId);
    }

    // The rows without what no seed decides: the time the service wrote them and the user's identifier.
    std::map<QString, std::vector<Json>> seeded() const
    {
        auto copy = rows;
        for (auto &[collection, list] : copy) {
            for (Json &row : list) {
                row.erase("updated_at");
                row.erase("user_id");
            }
        }
        return copy;
    }

    StandInService service;
    QString userId;
    HeavyAccountRows written;
    std::map<QString, std::vector<Json>> rows;
};

TEST(HeavyAccount, OneSeedGivesTheSameAccountAndAnotherSeedAnother)
{
    HeavyAccountSize size = HeavyAccountSize{}.dividedBy(100);
    size.longNoteBlocks = 50;
    const SmallAccount first(7, size);
    const SmallAccount again(7, size);
    const SmallAccount other(8, size);
    const auto seeded = first.seeded();
    const auto seededAgain = again.seeded();
    for (const QString &collection : kCollections)
        EXPECT_TRUE(seeded.at(collection) == seededAgain.at(collection)) << qPrintable(collection);
    EXPECT_FALSE(seeded.at("tasks") == other.seeded().at("tasks"));
    EXPECT_EQ(first.written.at("tasks"), 1000);
    for (const QString &collection : kCollections)
        EXPECT_EQ(int(first.rows.at(collection).size()), first.written.at(collection))
            << qPrintable(collection);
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
    const auto endOf = [&](const Json &link, const char *end) -> const std::set<std::string> & {
        const std::string type = link.at(std::string(end) + "_type").get<std::string>();
        return type == "task" ? tasks : type == "note" ? notes : people;
    };
    const auto refersTo = [](const Json &row, const char *key, const std::set<std::string> &ids) {
        return !row.contains(key) || row.at(key).is_null() || ids.contains(row.at(key).get<std::string>());
    };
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
        {"notes", [](const Json &row) { fromJson<Note>(row); },
         [&](const Json &row) {
             const Json document = Json::parse(row.at("content_delta").get<std::string>());
             return refersTo(row, "project_id", projects) && !document.at("document").at("children").empty();
         }},
        {"organizations", [](const Json &row) { fromJson<Organization>(row); },
         [](const Json &) { return true; }},
        {"people", [](const Json &row) { fromJson<Person>(row); },
         [&](const Json &row) { return refersTo(row, "organization_id", organisations); }},
        {"links", [](const Json &row) { fromJson<EntityLink>(row); },
         [&](const Json &row) {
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
        ASSERT_FALSE(kindRows.empty()) << c.collection;
        for (const Json &row : kindRows) {
            EXPECT_NO_THROW(c.decode(row)) << c.collection << " " << row.dump();
            EXPECT_TRUE(c.sound(row)) << c.collection << " " << row.dump();
        }
    }
    // The spread a heavy user has: repeat rules, done tasks, tasks in sections and in the inbox.
    const auto share = [&](const std::function<bool(const Json &)> &has) {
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
    EXPECT_GT(rows.at("habit_checkins").size(), 500u);
}

} // namespace
} // namespace quellory
