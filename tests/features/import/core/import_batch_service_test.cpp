// Import batches against the stand-in service behind a body limit, as a proxy in front of the real
// service has one.
#include "core/store/entity_cache.h"
#include "features/import/core/import_api.h"
#include "features/import/core/import_engine.h"
#include "features/import/core/import_plan.h"
#include "features/organisation/public/project_repository.h"
#include "tests/features/import/core/import_test_doubles.h"
#include "tools/stand-in-service/fault_injection.h"

#include "core/api/api_error.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_user.h"
#include "tools/stand-in-service/import_routes.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <gtest/gtest.h>

#include <QUuid>

#include <map>

namespace quellory {
namespace {

class ImportBatchServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.start();
        service.imports().setMaxBatchBytes(8 * 1024 * 1024);
        api = std::make_unique<ImportApi>(testing::registerStandInUser(service).client);
    }

    // Notes of `bytes` characters each, as a Markdown folder of long notes reads.
    static std::vector<ImportBatchItem> notes(int count, qsizetype bytes)
    {
        std::vector<ImportBatchItem> items;
        for (int i = 0; i < count; ++i) {
            const auto id = QStringLiteral("note-%1").arg(i);
            items.emplace_back(id, Json{{"title", id.toStdString()},
                                        {"content", std::string(std::size_t(bytes), 'a')},
                                        {"external_id", id.toStdString()}});
        }
        return items;
    }

    int refusedAsTooLarge() const
    {
        const auto log = service.requestLog();
        return int(std::count_if(log.begin(), log.end(), [](const LoggedRequest &request) {
            return request.path == QLatin1String("/imports/batch") && request.status == 413;
        }));
    }

    StandInService service;
    std::unique_ptr<ImportApi> api;
};

TEST_F(ImportBatchServiceTest, LongNotesGoInBatchesTheServiceTakes)
{
    const qsizetype note = 1536 * 1024;
    // Six 1.5 MB notes in one request are more than the service takes...
    EXPECT_THROW(testing::runToEnd(api->createBatch(QStringLiteral("markdown-files"), ImportBatchKind::note,
                                                    notes(6, note), QStringLiteral("run-1"))),
                 ApiError);
    ASSERT_EQ(refusedAsTooLarge(), 1);

    // ...cut into batches, twelve of them all land.
    std::size_t created = 0;
    int batch = 0;
    for (auto &items : importBatches(notes(12, note))) {
        const auto results =
            testing::runToEnd(api->createBatch(QStringLiteral("markdown-files"), ImportBatchKind::note,
                                               std::move(items), QStringLiteral("run-2-%1").arg(++batch)));
        created +=
            std::size_t(std::count_if(results.begin(), results.end(), [](const BatchItemResult &result) {
                return result.outcome == BatchItemOutcome::created;
            }));
    }
    EXPECT_EQ(created, 12u);
    EXPECT_EQ(refusedAsTooLarge(), 1) << "no batch past the first was refused";
}

// An import cut off part-way (the connection lost before or after the service applied a batch, as
// when the window is killed) and started again over the same export: every item is at the service
// exactly once.
TEST_F(ImportBatchServiceTest, AnImportCutPartWayAndRunAgainCreatesEveryItemOnce)
{
    struct Case {
        const char *name;
        FaultKind fault;
        int atBatch; // the batch request the fault meets, from 1
    };
    const Case cases[] = {
        {"the areas applied, the answer lost", FaultKind::DropAfterApply, 1},
        {"the second task batch never arrived", FaultKind::DropBeforeApply, 3},
        {"the last task batch applied, the answer lost", FaultKind::DropAfterApply, 4},
    };
    ImportPlan plan;
    for (int i = 0; i < 3; ++i)
        plan.areas.push_back({QStringLiteral("Area %1").arg(i), QStringLiteral("a%1").arg(i)});
    for (int i = 0; i < 450; ++i)
        plan.tasks.push_back(
            PlanTask{.title = QStringLiteral("Task %1").arg(i), .externalId = QStringLiteral("t%1").arg(i)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StandInService fresh;
        fresh.start();
        const testing::StandInUser user = testing::registerStandInUser(fresh);
        // Twice: the network layer sends a request again once when its connection drops.
        const FaultRule cut{.kind = c.fault,
                            .count = 2,
                            .method = QStringLiteral("POST"),
                            .path = QStringLiteral("/imports/batch")};
        const auto armAtBatch = QObject::connect(&fresh, &StandInService::requestLogged, [&] {
            const auto log = fresh.requestLog();
            const int batchesSeen =
                int(std::count_if(log.begin(), log.end(), [](const LoggedRequest &request) {
                    return request.path == QLatin1String("/imports/batch");
                }));
            if (batchesSeen == c.atBatch - 1 && !fresh.faults().isArmed())
                fresh.faults().arm(cut);
        });
        if (c.atBatch == 1)
            fresh.faults().arm(cut);
        const ImportEngine engine(std::make_shared<const ImportApi>(user.client),
                                  std::make_shared<ProjectRepository>(user.client),
                                  std::make_shared<testing::SwitchedConnectivity>(), testing::noWait,
                                  [] { return QUuid::createUuid().toString(QUuid::Id128); });
        const auto runImport = [&] {
            return engine.run(
                plan, [](const ImportProgress &) {}, QStringLiteral("ticktick-csv"), user.id);
        };
        EXPECT_THROW(testing::runToEnd(runImport()), ImportOffline) << "the first run is cut off";
        QObject::disconnect(armAtBatch);
        fresh.faults().clear();
        const ImportOutcome second = testing::runToEnd(runImport());
        EXPECT_TRUE(second.failures.empty());

        for (const auto &[table, count] : {std::pair{"areas", 3}, std::pair{"tasks", 450}}) {
            std::map<std::string, int> byExternalId;
            for (const auto &row : fresh.entities().all(QString::fromLatin1(table), user.id))
                ++byExternalId[row.value("import_external_id", std::string())];
            EXPECT_EQ(int(byExternalId.size()), count) << table << ": every item is there";
            EXPECT_TRUE(
                std::ranges::all_of(byExternalId, [](const auto &entry) { return entry.second == 1; }))
                << table << ": each once";
        }
    }
}

} // namespace
} // namespace quellory
