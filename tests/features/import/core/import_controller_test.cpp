#include "features/import/core/import_controller.h"

#include "core/api/handlers/offline_queue_interceptor.h"
#include "core/model/statistics_account.h"
#include "core/store/entity_cache.h"
#include "features/organisation/public/project_repository.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "tests/features/import/core/import_test_doubles.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/store/collections/refresh_groups.h"
#include "platform/log/log.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

// What the fake reader does when chosen.
enum class ReaderStep { plan, cancelled, fileSystemError, unreadable, ownError, slowPlan };

QCoro::Task<std::optional<ImportPlan>> readScripted(Scheduler *scheduler, ReaderStep step)
{
    if (step == ReaderStep::slowPlan)
        co_await scheduler->sleep(std::chrono::seconds(5));
    if (step == ReaderStep::unreadable)
        throw std::runtime_error("not markdown");
    if (step == ReaderStep::ownError)
        throw std::logic_error("own");
    ImportPlan plan;
    plan.notes.push_back({QStringLiteral("N"), QStringLiteral("b"), QStringLiteral("n1"), {}, {}, {}});
    co_return plan;
}

class ScriptedReader final : public ImportSourceReader {
public:
    ScriptedReader(Scheduler *scheduler, ReaderStep step) : step(step), m_scheduler(scheduler) {}

    QCoro::Task<std::optional<ChosenSource>> choose(ChooseContext) const override
    {
        ++calls;
        return chooseScripted(m_scheduler, step);
    }
    std::optional<QString> errorText(const std::exception_ptr &error) const override
    {
        try {
            std::rethrow_exception(error);
        } catch (const std::logic_error &) {
            return QStringLiteral("The reader's own words.");
        } catch (...) {
            return std::nullopt;
        }
    }

    mutable int calls = 0;
    ReaderStep step;

private:
    static QCoro::Task<std::optional<ChosenSource>> chooseScripted(Scheduler *scheduler, ReaderStep step)
    {
        co_await scheduler->sleep(std::chrono::seconds(1));
        if (step == ReaderStep::cancelled)
            co_return std::nullopt;
        if (step == ReaderStep::fileSystemError)
            throw ImportFileSystemError("gone");
        ChosenSource chosen;
        chosen.name = QStringLiteral("vault");
        chosen.readPlan = [scheduler, step](std::function<void(QString)>) { return readScripted(scheduler, step); };
        co_return chosen;
    }

    Scheduler *m_scheduler;
};

QCoro::Task<> failingRefresh()
{
    throw std::runtime_error("refresh broke");
    co_return;
}

// An engine over a service that creates every item it is sent.
std::shared_ptr<const ImportEngine> engineOver(std::shared_ptr<ConnectivityView> connectivity)
{
    auto transport = std::make_shared<FakeTransport>();
    transport->setHandler([](const RequestOptions &request) {
        if (request.path.endsWith(QLatin1String("imports/external-ids")))
            return FakeTransport::Answer::json(Json::object());
        if (request.path.endsWith(QLatin1String("imports/runs")))
            return FakeTransport::Answer::json(Json::object(), 201);
        Json results = Json::array();
        for (const Json &item : std::get<JsonBody>(request.body).value["items"])
            results.push_back({{"external_id", item["external_id"]}, {"outcome", "created"}, {"reason", "created"}});
        return FakeTransport::Answer::json({{"results", results}});
    });
    auto client = std::make_shared<HttpClient>(transport);
    return std::make_shared<const ImportEngine>(std::make_shared<const ImportApi>(client),
                                                std::make_shared<ProjectRepository>(client), std::move(connectivity),
                                                ImportEngine::Wait(testing::noWait),
                                                [] { return QStringLiteral("0123456789abcdef0123456789abcdef"); });
}

class ImportControllerTest : public ::testing::Test {
protected:
    void makeContainer(ReaderStep step, bool signedIn = true)
    {
        reader = std::make_shared<ScriptedReader>(&scheduler, step);
        std::vector<Override> overrides{
            importSourceReaderProvider(ImportSource::markdown).overrideWithValue(reader),
            importEngineProvider.overrideWithValue(engineOver(connectivity)),
            globalRefreshProvider.overrideWithValue(GlobalRefresh(failingRefresh))};
        if (signedIn) {
            auto user = std::make_shared<User>();
            user->id = QStringLiteral("user-1");
            overrides.push_back(authStateProvider.overrideWithValue(
                AuthState::signedIn(user, QStringLiteral("access"), QStringLiteral("refresh"), 1)));
        } else {
            overrides.push_back(authStateProvider.overrideWithValue(AuthState::signedOut()));
        }
        container = std::make_unique<ProviderContainer>(scheduler, std::move(overrides));
    }

    ImportController &controller() { return container->notifier(importControllerProvider(ImportSource::markdown)); }
    const ImportState &state() { return controller().state(); }

    // Virtual time forward in small steps, with the event loop turning.
    void pass(std::chrono::milliseconds span)
    {
        for (auto elapsed = std::chrono::milliseconds(0); elapsed < span; elapsed += std::chrono::milliseconds(100)) {
            scheduler.advance(std::chrono::milliseconds(100));
            QCoreApplication::processEvents();
        }
    }

    // Turns the event loop and virtual time until `done` holds (at most a few seconds of real time).
    template <class Done> bool settled(Done done)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < 5000) {
            scheduler.advance(std::chrono::milliseconds(100));
            QCoreApplication::processEvents();
        }
        return done();
    }

    VirtualScheduler scheduler;
    std::shared_ptr<testing::SwitchedConnectivity> connectivity = std::make_shared<testing::SwitchedConnectivity>();
    std::shared_ptr<ScriptedReader> reader;
    std::unique_ptr<ProviderContainer> container;
    LogCapture log;
};

TEST_F(ImportControllerTest, ChoosingReadsThePlanIntoThePreviewAndASecondPressWaits)
{
    makeContainer(ReaderStep::plan);
    controller().chooseSource();
    controller().chooseSource();
    pass(std::chrono::seconds(2));
    EXPECT_EQ(reader->calls, 1);
    ASSERT_EQ(state().phase, ImportPhase::preview);
    EXPECT_EQ(state().sourceName, QStringLiteral("vault"));
    EXPECT_EQ(state().total, 1);
    EXPECT_FALSE(state().error);
}

TEST_F(ImportControllerTest, AFailedChooseOrReadEndsIdleWithTheSourcesMessage)
{
    const struct {
        ReaderStep step;
        const char *error;
        const char *logged;
    } cases[] = {
        {ReaderStep::fileSystemError, "Quellory couldn't open those files. Check they are still there, then try again.",
         "[ImportController] could not read the picked file: gone"},
        {ReaderStep::unreadable, "Those files couldn't be read as Markdown. Check they are .md files, then try again.",
         "[ImportController] could not map the export: not markdown"},
        {ReaderStep::ownError, "The reader's own words.", "[ImportController] could not map the export: own"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        makeContainer(c.step);
        controller().chooseSource();
        pass(std::chrono::seconds(2));
        EXPECT_EQ(state().phase, ImportPhase::idle);
        EXPECT_EQ(state().error, QString::fromUtf8(c.error));
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.logged))) << log.lines().join(u'\n').toStdString();
    }
}

TEST_F(ImportControllerTest, ClosingThePickerKeepsTheErrorShownBefore)
{
    makeContainer(ReaderStep::unreadable);
    controller().chooseSource();
    pass(std::chrono::seconds(2));
    const ImportState failed = state();
    ASSERT_TRUE(failed.error);
    reader->step = ReaderStep::cancelled;
    controller().chooseSource();
    pass(std::chrono::seconds(2));
    EXPECT_EQ(state(), failed);
}

TEST_F(ImportControllerTest, ARebuildWhileReadingDiscardsTheReading)
{
    makeContainer(ReaderStep::slowPlan);
    controller().chooseSource();
    pass(std::chrono::seconds(2));
    ASSERT_EQ(state().phase, ImportPhase::parsing);
    EXPECT_EQ(state().sourceName, QStringLiteral("vault"));
    container->invalidate(importControllerProvider(ImportSource::markdown));
    pass(std::chrono::seconds(6));
    EXPECT_EQ(state(), ImportState());
    controller().chooseSource();
    EXPECT_EQ(reader->calls, 2) << "the rebuilt controller is not busy";
    pass(std::chrono::seconds(7));
    EXPECT_EQ(state().phase, ImportPhase::preview);
}

TEST_F(ImportControllerTest, ARunWhileSignedOutReturnsToThePreviewWithTheSessionText)
{
    makeContainer(ReaderStep::plan, false);
    controller().chooseSource();
    pass(std::chrono::seconds(2));
    ASSERT_EQ(state().phase, ImportPhase::preview);
    controller().run();
    pass(std::chrono::seconds(1));
    EXPECT_EQ(state().phase, ImportPhase::preview);
    ASSERT_TRUE(state().plan);
    EXPECT_EQ(state().error, QStringLiteral("Your session ended, so the import stopped. Sign in again and start it "
                                            "once more: anything already imported is skipped, not duplicated."));
    EXPECT_TRUE(log.contains(QStringLiteral("[ImportController] no signed-in user; refusing to import")));
}

TEST_F(ImportControllerTest, OfflineReturnsToThePreviewAndAFinishedRunStaysDoneWhenTheRefreshFails)
{
    makeContainer(ReaderStep::plan);
    controller().chooseSource();
    pass(std::chrono::seconds(2));
    ASSERT_EQ(state().phase, ImportPhase::preview);

    connectivity->status = ConnectivityStatus::offline;
    controller().run();
    ASSERT_TRUE(settled([&] { return state().error.has_value(); }));
    EXPECT_EQ(state().phase, ImportPhase::preview);
    EXPECT_EQ(state().error, QStringLiteral("Quellory can't reach the server right now, so the import stopped. "
                                            "Nothing was left half-done, reconnect and start it again."));

    connectivity->status = ConnectivityStatus::online;
    controller().run();
    ASSERT_TRUE(settled([&] { return log.contains(QStringLiteral("[ImportController] post-import resync failed: ")); }));
    EXPECT_EQ(state().phase, ImportPhase::done);
    EXPECT_EQ(state().processed, 1);
    EXPECT_EQ(state().total, 1);
    ASSERT_TRUE(state().outcome);
    EXPECT_FALSE(state().error);
}

} // namespace
} // namespace quellory
