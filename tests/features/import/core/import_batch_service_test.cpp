// Import batches against the stand-in service behind a body limit, as a proxy in front of the real
// service has one.
#include "features/import/core/import_api.h"

#include "core/api/api_error.h"
#include "tests/support/run_task.h"
#include "tests/support/stand_in_user.h"
#include "tools/stand-in-service/import_routes.h"
#include "tools/stand-in-service/stand_in_service.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace quellory
