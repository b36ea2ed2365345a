#include "core/model/organisation.h"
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

const QStringList kCollections{"areas", "projects", "sections", "tags", "tasks", "entity_tag_associations"};

// A small account in a fresh in-memory service, and every collection's rows.
struct SmallAccount {
    explicit SmallAccount(std::uint32_t seed)
    {
        const IssuedTokens account = service.accounts().registerUser(
            QStringLiteral("heavy@example.com"), QStringLiteral("correct horse"), QStringLiteral("Heavy"),
            QStringLiteral("UTC"));
        userId = QString::fromStdString(account.user.at("id").get<std::string>());
        written = fillHeavyAccount(service.entities(), userId, HeavyAccountSize{}.dividedBy(100), seed);
        for (const QString &collection : kCollections)
            rows[collection] = service.entities().all(collection, userId);
    }

    // The rows without the time the service wrote them, which no seed decides.
    std::map<QString, std::vector<Json>> seeded() const
    {
        auto copy = rows;
        for (auto &[collection, list] : copy) {
            for (Json &row : list)
                row.erase("updated_at");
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
    const SmallAccount first(7);
    const SmallAccount again(7);
    const SmallAccount other(8);
    EXPECT_EQ(first.seeded(), again.seeded());
    EXPECT_NE(first.seeded().at("tasks"), other.seeded().at("tasks"));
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
}

} // namespace
} // namespace quellory
