// A window offline on a full disk (its store may not grow: max_page_count): a write that cannot be
// stored for later is refused, reported as not saved, and leaves no trace on screen, in the store or
// in the outbox; once there is room again the same writes are kept and reach the service.
#include "tests/features/tasks/integration/tasks_window.h"

#include "tools/stand-in-service/stand_in_service.h"

#include <gtest/gtest.h>

using namespace quellory;
using namespace quellory::testing;
using namespace std::chrono_literals;

namespace {

const QString kPassword = QStringLiteral("correct horse");

// Many pages long (under the 50,000-byte limit of a description), so no free space left in a page
// can take it.
QString bulkyText(const QString &mark)
{
    return mark + QString(40 * 1024, QLatin1Char('x'));
}

class DiskFull : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.start();
        config = std::make_shared<ApiConfig>(ApiConfig::Dependencies{}, service.baseUrl().toString());
        TasksWindowOptions options;
        options.openDatabase = [this](const QString &file) {
            auto database = openLocalDatabase(file);
            databases.push_back(database);
            return database;
        };
        window = std::make_unique<TasksWindow>(scheduler, config, QStringLiteral("device-full"), options);
        ASSERT_TRUE(runToEnd(window->auth().registerAccount(QStringLiteral("full@example.com"), kPassword,
                                                            QStringLiteral("Ada"))));
        ASSERT_TRUE(spinUntil([&] { return window->sync()->completedCycles() >= 1; }, 10s));
        window->mount();
        window->queue()->failures().listen([this](const QueuedChangeFailure &failure) { failures.push_back(failure); });

        CreateTaskRequest request;
        request.title = QStringLiteral("kept before the disk filled");
        existing = runToEnd(window->mutations().createTaskOptimistically(request)).id;
        window->setOnline(false);
    }

    void TearDown() override { window.reset(); }

    // The store of the signed-in user is the last one opened.
    void setStoreFull(bool full)
    {
        ASSERT_FALSE(databases.empty());
        // A limit below the file's size leaves it at its size: nothing more fits.
        const QString limit = full ? QStringLiteral("1") : QStringLiteral("1073741823");
        runToEnd(databases.back()->select(QStringLiteral("PRAGMA max_page_count = ") + limit));
    }

    std::optional<QString> storedDescription(const QString &id)
    {
        const auto row = window->storedTask(id);
        if (!row || !row->contains("description") || !(*row)["description"].is_string())
            return std::nullopt;
        return QString::fromStdString((*row)["description"].get<std::string>());
    }

    template <typename T> bool refused(QCoro::Task<T> task)
    {
        try {
            runToEnd(std::move(task));
            return false;
        } catch (const std::exception &error) {
            refusals.push_back(error.what());
            return true;
        }
    }

    StandInService service;
    SystemScheduler scheduler;
    std::shared_ptr<ApiConfig> config;
    std::vector<std::shared_ptr<LocalDatabase>> databases;
    std::unique_ptr<TasksWindow> window;
    std::vector<QueuedChangeFailure> failures;
    std::vector<std::string> refusals;
    QString existing;
};

TEST_F(DiskFull, aWriteThatCannotBeStoredIsRefusedAndOneMadeAfterSpaceReturnsIsKept)
{
    setStoreFull(true);

    CreateTaskRequest create;
    create.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    create.title = QStringLiteral("made on a full disk");
    create.description = bulkyText(QStringLiteral("new "));
    EXPECT_TRUE(refused(window->mutations().createTaskOptimistically(create))) << "the create is not kept";
    UpdateTaskRequest edit;
    edit.description = bulkyText(QStringLiteral("edited "));
    EXPECT_TRUE(refused(window->mutations().updateTask(existing, edit))) << "the edit is not kept";

    ASSERT_EQ(failures.size(), 2u) << ::testing::PrintToString(refusals);
    for (const auto &failure : failures)
        EXPECT_EQ(failure.reason, QueuedChangeFailureReason::NotSaved) << failure.message.toStdString();
    EXPECT_FALSE(window->activeIds().contains(*create.id)) << "the refused create left the list";
    EXPECT_FALSE(window->storedTask(*create.id)) << "and the store";
    EXPECT_EQ(storedDescription(existing), std::nullopt) << "the refused edit left the stored task as it was";
    EXPECT_TRUE(window->queue()->queue().empty()) << "nothing waits in the outbox";
    // The outbox, the set-aside conflicts and unsaved editor drafts: what sign-out warns about.
    EXPECT_EQ(runToEnd(window->cache->countUnsynced(QStringList{QStringLiteral("editor_draft")})), 0)
        << "nothing counts as unsynced";

    setStoreFull(false);
    EXPECT_FALSE(refused(window->mutations().createTaskOptimistically(create)));
    EXPECT_FALSE(refused(window->mutations().updateTask(existing, edit)));
    EXPECT_EQ(failures.size(), 2u) << "nothing more is reported";
    EXPECT_EQ(window->queue()->queue().size(), 2u) << "both wait in the outbox";
    EXPECT_EQ(storedDescription(existing), edit.description);

    window->setOnline(true);
    runToEnd(window->sync()->syncNowForced());
    EXPECT_TRUE(window->queue()->queue().empty());
    const QString userId = *window->cache->userId();
    const auto created = service.entities().current(QStringLiteral("tasks"), userId, *create.id);
    ASSERT_TRUE(created) << "the create made after space returned reached the service";
    EXPECT_EQ((*created)["description"], create.description->toStdString());
    const auto edited = service.entities().current(QStringLiteral("tasks"), userId, existing);
    ASSERT_TRUE(edited);
    EXPECT_EQ((*edited)["description"], edit.description->toStdString());
}

} // namespace
