/*
 * Drives the local sign-out steps on a virtual clock, so five-second limits pass without real
 * waiting. The fixture combines scripted services, which write to one shared script, with a real
 * image cache set, secure storage over an in-memory key store and files in a temporary directory.
 * A test adjusts the script or the services, calls start, moves the scheduler on and then reads
 * the done flag, the script's events, the reports and the log. A step that fails or hangs becomes
 * one report with label, class and optional code, and the steps after it still run.
 */
#include "core/session/key_store.h"
#include "core/session/secure_storage.h"
#include "core/session/teardown/session_teardown.h"
#include "core/session/teardown/store_scope_files.h"
#include "platform/async/serial_queue.h"
#include "platform/channels/channel_error.h"
#include "platform/log/log.h"
#include "platform/sqlite/sqlite_error.h"
#include "teardown_test_support.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>

namespace quellory {
namespace {

using namespace std::chrono_literals;
using testing::markDone;
using testing::ScriptedBadge;
using testing::ScriptedEntityStore;
using testing::ScriptedNotifications;
using testing::ScriptedOverdueAlerts;
using testing::ScriptedPopOuts;
using testing::ScriptedRecentSearches;
using testing::ScriptedShellCopy;
using testing::ScriptedWidgets;
using testing::StepBehaviour;
using testing::StepScript;

const QString server = QStringLiteral("https://api.example.com");

struct KindCase {
    const char *name;
    // A function rather than a ready exception, so the error is made when the test runs and not
    // while the parameters are registered.
    std::function<std::exception_ptr()> error;
    const char *errorClass;
    // No value means that the failure carries no code, which the comparison treats as different
    // from an empty one.
    std::optional<QString> code;
};

class FailureKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(FailureKindTest, namesTheKindAndItsCode)
{
    // The label is passed through unchanged; class and code come from the exception alone.
    const auto failure = classifyTeardownFailure(QStringLiteral("badge"), GetParam().error());
    EXPECT_EQ(failure, (TeardownFailure{QStringLiteral("badge"), QLatin1String(GetParam().errorClass),
                                        GetParam().code}));
}

// E is named by the caller and the arguments are deduced. They are captured by copy, so the
// returned function stays usable after this call. Because the exception is made as an E,
// classification sees that exact type.
template <typename E, typename... Args> std::function<std::exception_ptr()> raise(Args... args)
{
    return [=] { return std::make_exception_ptr(E(args...)); };
}

// Codes end up as text whatever their source: the integers 13 and 2067 become "13" and "2067",
// while channel and window bus codes keep their own spelling. An unimplemented channel method is
// told apart from an ordinary channel error and carries no code. The last row throws an int, which
// has no what(), so classification must also cope with values outside std::exception.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureKindTest,
    ::testing::Values(
        KindCase{"fileWithNumber", raise<FileSystemError>(QStringLiteral("denied"), std::optional<int>(13)),
                 "FileSystemError", QStringLiteral("13")},
        KindCase{"fileWithoutNumber", raise<FileSystemError>(QStringLiteral("odd")), "FileSystemError",
                 std::nullopt},
        KindCase{"standardFileError",
                 [] {
                     // The standard library error holds an error_code instead of an optional
                     // number. permission_denied has the value EACCES, so the expected code is
                     // taken from that constant.
                     return std::make_exception_ptr(std::filesystem::filesystem_error(
                         "remove", std::make_error_code(std::errc::permission_denied)));
                 },
                 "FileSystemError", QString::number(EACCES)},
        KindCase{"channelAnswer",
                 raise<MethodChannelError>(QStringLiteral("-25300"), QStringLiteral("no item")),
                 "PlatformError", QStringLiteral("-25300")},
        KindCase{"windowBusAnswer",
                 raise<WindowBusError>(QStringLiteral("windowClosed"), QStringLiteral("gone")),
                 "PlatformError", QStringLiteral("windowClosed")},
        KindCase{"missingHandler",
                 [] { return std::make_exception_ptr(MethodChannelError::notImplemented()); },
                 "MissingPlatformHandler", std::nullopt},
        KindCase{"keyStore", raise<KeyStoreError>(QStringLiteral("locked")), "PlatformError", std::nullopt},
        KindCase{"timeout", raise<StepTimedOut>(QStringLiteral("slow")), "TimeoutError", std::nullopt},
        KindCase{"sqlite", raise<SqliteError>(2067, QStringLiteral("UNIQUE constraint failed"), QString()),
                 "SqliteError", QStringLiteral("2067")},
        KindCase{"closedQueue", raise<QueueClosed>(QStringLiteral("SecureStorage")), "StateError",
                 std::nullopt},
        KindCase{"state", raise<StateError>(QStringLiteral("Image session ended")), "StateError",
                 std::nullopt},
        KindCase{"anythingElse", raise<std::runtime_error>("boom"), "other", std::nullopt},
        KindCase{"notAnException", [] { return std::make_exception_ptr(42); }, "other", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// The local steps in their order, each with its label.
const std::vector<QString> allLocalSteps = {
    QStringLiteral("mirror"),      QStringLiteral("widgets"),         QStringLiteral("notifications"),
    QStringLiteral("pop-outs"),    QStringLiteral("badge"),           QStringLiteral("entity cache"),
    QStringLiteral("cache scope"), QStringLiteral("recent searches"), QStringLiteral("overdue alerts"),
};

class SessionTeardownTest : public ::testing::Test {
protected:
    SessionTeardownTest()
    {
        // Returns the same address as the storage below and the prefixes in the tests. With a
        // different one, the deletion would look for names that no test creates.
        services.baseUrl = [] { return server; };
        services.temporaryDirectory = temp.path();
        services.imageCaches =
            std::make_shared<PrivateImageCaches>(PrivateImageCaches::primaryOwner(), temp.path(), nullptr);
        services.storage = storage;
        services.shellCopy = std::make_shared<ScriptedShellCopy>(script);
        services.widgets = std::make_shared<ScriptedWidgets>(script);
        services.notifications = std::make_shared<ScriptedNotifications>(script);
        services.popOuts = std::make_shared<ScriptedPopOuts>(script);
        services.badge = badge;
        services.entityStore = std::make_shared<ScriptedEntityStore>(script, storeFile);
        services.recentSearches = recentSearches;
        services.overdueAlerts = overdueAlerts;
    }

    // Starts runLocal; the test drives virtual time.
    void start(std::optional<QString> userId)
    {
        // The task is kept in a member because its coroutine has to outlive this call. Only work
        // that is ready now runs here, so a hanging step is still pending when start returns, with
        // its time limit untouched.
        task.emplace(markDone(teardown.runLocal(services, std::move(userId)), &done));
        scheduler.runMicrotasks();
    }

    void touch(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Lets steps that were abandoned run to their end, so no frame outlives the test.
    void TearDown() override { scheduler.runUntilIdle(); }

    // The order of these members matters. The store path reads the temporary directory, the script
    // needs the scheduler, and the scripted services need the script. Destruction runs backwards,
    // so the task goes first, while what it refers to still exists.
    QTemporaryDir temp;
    QString storeFile = temp.filePath(QStringLiteral("u_ada.sqlite"));
    VirtualScheduler scheduler;
    LogCapture log;
    // One entry for each reported failure, with its trace, in the order the reporter was called.
    std::vector<std::pair<TeardownFailure, QString>> reports;
    SessionTeardown teardown{scheduler, [this](const TeardownFailure &f, const QString &trace) {
                                 reports.emplace_back(f, trace);
                             }};
    StepScript script{scheduler};
    // Held apart from the storage that wraps it, so that a test can seed entries and look at what
    // is left.
    std::shared_ptr<InMemoryKeyStore> keyStore = std::make_shared<InMemoryKeyStore>();
    std::shared_ptr<SecureStorage> storage = std::make_shared<SecureStorage>(
        keyStore, [] { return server; }, scheduler);
    std::shared_ptr<ScriptedBadge> badge = std::make_shared<ScriptedBadge>(script);
    std::shared_ptr<ScriptedRecentSearches> recentSearches = std::make_shared<ScriptedRecentSearches>(script);
    std::shared_ptr<ScriptedOverdueAlerts> overdueAlerts = std::make_shared<ScriptedOverdueAlerts>(script);
    TeardownServices services;
    bool done = false;
    std::optional<QCoro::Task<>> task;
};

TEST_F(SessionTeardownTest, runsEveryLocalStepInOrderAndClearsWhatTheyName)
{
    const auto userFile =
        PrivateImageCaches::userPrefix(server, QStringLiteral("ada")) + QString(64, QLatin1Char('c'));
    touch(temp.filePath(userFile));
    touch(storeFile);
    QDir(temp.path()).mkpath(QStringLiteral("libCachedImageData"));
    // Seeds a stored session under the key the teardown will remove. Without it, the check for an
    // empty key store would pass even if nothing had been removed.
    quellory::testing::runToEnd(keyStore->write(storage->currentKey(), QStringLiteral("{}")));

    start(QStringLiteral("ada"));
    scheduler.runUntilIdle();

    ASSERT_TRUE(done);
    // Only scripted services leave entries here. Image files, the legacy folder and the stored
    // session do not go through the script, so the checks below look at their effects instead.
    EXPECT_EQ(script.started(), allLocalSteps);
    // The badge is cleared by setting it to zero, and that happens once.
    EXPECT_EQ(badge->counts, std::vector<int>{0});
    EXPECT_EQ(recentSearches->users, std::vector<QString>{QStringLiteral("ada")});
    EXPECT_EQ(overdueAlerts->users, std::vector<QString>{QStringLiteral("ada")});
    EXPECT_TRUE(services.imageCaches->isClosed());
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(userFile)));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("libCachedImageData"))));
    EXPECT_FALSE(QFile::exists(storeFile));
    EXPECT_TRUE(keyStore->entries().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(SessionTeardownTest, withoutAUserNoUserFilesAndNoUserSteps)
{
    const auto userFile =
        PrivateImageCaches::userPrefix(server, QStringLiteral("ada")) + QString(64, QLatin1Char('c'));
    touch(temp.filePath(userFile));

    start(std::nullopt);
    scheduler.runUntilIdle();

    ASSERT_TRUE(done);
    // Dropping two from the end removes "recent searches" and "overdue alerts", the steps that are
    // given a user. The entity cache step still starts without one.
    EXPECT_EQ(script.started(), std::vector<QString>(allLocalSteps.begin(), allLocalSteps.end() - 2));
    // With no user there is no prefix to match, so the image stays even though the set of caches
    // is closed.
    EXPECT_TRUE(QFileInfo::exists(temp.filePath(userFile)));
    EXPECT_TRUE(services.imageCaches->isClosed());
}

// A sign-out in a secondary window shares the user's entity store with the main window, which
// stays signed in: its rows and files must stay.
TEST_F(SessionTeardownTest, aSecondaryWindowLeavesTheSharedStoreAlone)
{
    touch(storeFile);
    // SQLite's write-ahead log can hold committed rows that are not yet in the main file, so
    // removing it under a window still using the store could lose data.
    touch(storeFile + QStringLiteral("-wal"));
    const auto userImage =
        PrivateImageCaches::userPrefix(server, QStringLiteral("ada")) + QString(64, QLatin1Char('c'));
    touch(temp.filePath(userImage));
    // The other tests leave this field at its default, and there the store file is deleted. This
    // setting alone makes the difference.
    services.window = TeardownWindow::secondary;

    start(QStringLiteral("ada"));
    scheduler.runUntilIdle();

    ASSERT_TRUE(done);
    EXPECT_TRUE(QFile::exists(storeFile));
    EXPECT_TRUE(QFile::exists(storeFile + QStringLiteral("-wal")));
    // The user's images stay as well, yet the next check shows that this window's own set is
    // closed.
    EXPECT_TRUE(QFileInfo::exists(temp.filePath(userImage)));
    EXPECT_TRUE(services.imageCaches->isClosed());
    // Works on a copy, so the shared list keeps its entry for other tests. The remaining steps
    // must still run in their usual order.
    auto expected = allLocalSteps;
    std::erase(expected, QStringLiteral("entity cache"));
    EXPECT_EQ(script.started(), expected);
}

// Records when it is closed, and whether its files were to go.
class RecordedImageSession final : public PrivateImageSession {
public:
    // The list is shared by sessions of different windows, which is what makes the order between
    // them visible.
    RecordedImageSession(QString name, std::shared_ptr<std::vector<QString>> closes)
        : m_name(std::move(name)), m_closes(std::move(closes))
    {
    }
    QCoro::Task<> close(bool deleteFiles) override
    {
        // Gives "pad with files" or just "pad", so that one string shows both who closed and with
        // which flag.
        m_closes->push_back(m_name + (deleteFiles ? QStringLiteral(" with files") : QString()));
        co_return;
    }

private:
    QString m_name;
    std::shared_ptr<std::vector<QString>> m_closes;
};

// The main window's sign-out closes the image sessions of the windows it opened, their files with
// them, before its own and before the user's files go: a session left open could write again.
TEST_F(SessionTeardownTest, theMainWindowClosesTheImageSessionsOfTheWindowsItOpenedFirst)
{
    auto closes = std::make_shared<std::vector<QString>>();
    // Builds a session factory that ignores the key and stamps a fixed name. The list is captured
    // as a shared pointer, so it lives as long as the factory does.
    const auto recorded = [closes](QString name) {
        return [closes, name](const QString &) { return std::make_shared<RecordedImageSession>(name, closes); };
    };
    services.imageCaches =
        std::make_shared<PrivateImageCaches>(PrivateImageCaches::primaryOwner(), temp.path(), recorded("main"));
    const auto pad = std::make_shared<PrivateImageCaches>(PrivateImageCaches::windowOwner(QStringLiteral("w2")),
                                                          temp.path(), recorded("pad"));
    services.otherWindowsImageCaches = {pad};
    // Both sets need an open session, since a set without one has nothing to close and would leave
    // no entry.
    services.imageCaches->session(server, QStringLiteral("ada"));
    pad->session(server, QStringLiteral("ada"));
    // The folder is made by hand because the recorded sessions write nothing to disk. Its name is
    // the pad's own key, which begins with the user's prefix.
    const QString padFolder = pad->sessionKey(server, QStringLiteral("ada"));
    ASSERT_TRUE(QDir(temp.path()).mkpath(padFolder));

    start(QStringLiteral("ada"));
    scheduler.runUntilIdle();

    ASSERT_TRUE(done);
    EXPECT_TRUE(pad->isClosed());
    // Order and flags are checked in one comparison: the opened window comes first, and both
    // closes ask for their files to go.
    EXPECT_EQ(*closes, (std::vector<QString>{QStringLiteral("pad with files"), QStringLiteral("main with files")}));
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(padFolder)));
    EXPECT_TRUE(reports.empty());
}

struct StuckCase {
    const char *name;
    QString step;
    StepBehaviour behaviour;
};

class StuckStepTest : public SessionTeardownTest, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckStepTest, isReportedAndTheTeardownGoesOn)
{
    const auto &param = GetParam();
    // Has to be set before start, which already runs the first steps. Labels without an entry
    // behave normally.
    script.behaviour[param.step] = param.behaviour;
    start(QStringLiteral("ada"));

    if (param.behaviour == StepBehaviour::hang) {
        // Pins the limit to the millisecond: at 4.999 s there is no report yet, and the last
        // millisecond brings it. A step that fails needs no time at all, so that case skips this
        // block.
        scheduler.advance(5s - 1ms);
        EXPECT_TRUE(reports.empty());
        scheduler.advance(1ms);
    }
    scheduler.runMicrotasks();

    // Every step started, the stuck one included, and the teardown is over.
    EXPECT_EQ(script.started(), allLocalSteps);
    EXPECT_TRUE(done);
    // Exactly one report shows that the stuck step did not drag later ones into failing.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first.step, param.step);
    // The scripted failure is of a type the classification does not know, hence "other"; a hang is
    // reported as a timeout.
    EXPECT_EQ(reports[0].first.errorClass,
              QLatin1String(param.behaviour == StepBehaviour::hang ? "TimeoutError" : "other"));
    const auto prefix = QStringLiteral("[SessionTeardown] ") + param.step + QStringLiteral(" failed: ");
    EXPECT_TRUE(log.contains(prefix)) << log.lines().join(QLatin1Char('\n')).toStdString();

    // An abandoned step is not cancelled: it still finishes later, without a second report.
    scheduler.runUntilIdle();
    if (param.behaviour == StepBehaviour::hang) {
        EXPECT_NE(std::find(script.events.begin(), script.events.end(), QStringLiteral("end ") + param.step),
                  script.events.end());
    }
    // Counted again after the late end, because that is when a second report would appear.
    EXPECT_EQ(reports.size(), 1u);
}

// Covers the first step, several in the middle and both members of the final pair, where one being
// stuck must not hold back the other.
INSTANTIATE_TEST_SUITE_P(
    Steps, StuckStepTest,
    ::testing::Values(StuckCase{"mirrorHangs", QStringLiteral("mirror"), StepBehaviour::hang},
                      StuckCase{"popOutsHang", QStringLiteral("pop-outs"), StepBehaviour::hang},
                      StuckCase{"entityCacheHangs", QStringLiteral("entity cache"), StepBehaviour::hang},
                      StuckCase{"recentSearchesHang", QStringLiteral("recent searches"), StepBehaviour::hang},
                      StuckCase{"overdueAlertsHang", QStringLiteral("overdue alerts"), StepBehaviour::hang},
                      StuckCase{"widgetsFail", QStringLiteral("widgets"), StepBehaviour::fail},
                      StuckCase{"cacheScopeFails", QStringLiteral("cache scope"), StepBehaviour::fail},
                      StuckCase{"overdueAlertsFail", QStringLiteral("overdue alerts"), StepBehaviour::fail}),
    [](const auto &info) { return std::string(info.param.name); });

// Steps are awaited one after another, so at 4.999 s only the hung step and the one before it have
// started. Giving up on it lets the rest begin at that same instant.
TEST_F(SessionTeardownTest, theNextStepStartsOnlyWhenTheHungOneIsAbandoned)
{
    script.behaviour[QStringLiteral("widgets")] = StepBehaviour::hang;
    start(QStringLiteral("ada"));
    scheduler.advance(4999ms);
    EXPECT_EQ(script.started(), (std::vector<QString>{QStringLiteral("mirror"), QStringLiteral("widgets")}));
    scheduler.advance(1ms);
    EXPECT_EQ(script.started().size(), allLocalSteps.size());
}

TEST_F(SessionTeardownTest, recentSearchesAndOverdueAlertsRunSideBySide)
{
    script.behaviour[QStringLiteral("recent searches")] = StepBehaviour::hang;
    script.behaviour[QStringLiteral("overdue alerts")] = StepBehaviour::hang;
    // Two seconds is below the five-second limit, so these hangs end by themselves and count as
    // success, which is why no report is expected.
    script.hangFor = 2s;
    start(QStringLiteral("ada"));
    scheduler.advance(2s);
    EXPECT_TRUE(done); // both ended after 2 s, not 4
    EXPECT_TRUE(reports.empty());
}

// The key store refuses the deletion of the stored session.
class RefusingKeyStore final : public KeyStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override
    {
        throw MethodChannelError(QStringLiteral("-25244"),
                                 QStringLiteral("User interaction is not allowed."));
        // Never reached, but its presence makes this a coroutine. Without it the exception would
        // leave the call itself instead of arriving through the task.
        co_return;
    }
    QCoro::Task<std::map<QString, QString>> readAll(QString) override
    {
        co_return std::map<QString, QString>{};
    }
};

TEST_F(SessionTeardownTest, aKeyStoreRefusalIsReportedWithItsCodeAndTheEntityCacheStillClears)
{
    // Replaces the fixture's storage before start, keeping the same address and scheduler, so that
    // only the key store behaves differently.
    services.storage = std::make_shared<SecureStorage>(
        std::make_shared<RefusingKeyStore>(), [] { return server; }, scheduler);
    touch(storeFile);
    start(QStringLiteral("ada"));
    scheduler.runUntilIdle();

    ASSERT_TRUE(done);
    ASSERT_EQ(reports.size(), 1u);
    // The channel's code comes through the storage unchanged. This step has its own label, which
    // is not in the scripted list, so it is written out here.
    EXPECT_EQ(reports[0].first, (TeardownFailure{QStringLiteral("stored session"),
                                                 QStringLiteral("PlatformError"), QStringLiteral("-25244")}));
    EXPECT_TRUE(log.contains(QStringLiteral("[SessionTeardown] stored session failed: ")));
    EXPECT_EQ(script.started(), allLocalSteps);
    EXPECT_FALSE(QFile::exists(storeFile));
}

TEST_F(SessionTeardownTest, aStepThatThrowsBeforeReturningATaskCountsAsFailing)
{
    bool ran = false;
    // The lambda contains no co_return, so it is a plain function that throws while being called,
    // before a task exists. runStep therefore has to guard the call as well as the wait.
    auto stepTask = markDone(teardown.runStep(QStringLiteral("odd"),
                                              []() -> QCoro::Task<> { throw std::runtime_error("at once"); }),
                             &ran);
    scheduler.runMicrotasks();
    EXPECT_TRUE(ran);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(log.contains(QStringLiteral("[SessionTeardown] odd failed: at once")));
    // No timer may be left once the step is over; a leftover one would keep the scheduler busy and
    // could fire for a finished step.
    EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

TEST_F(SessionTeardownTest, reportFailureSurvivesAFailingReporter)
{
    SessionTeardown throwing(scheduler, [](const TeardownFailure &, const QString &) {
        throw std::runtime_error("reporter down");
    });
    // Called directly, so an exception escaping from the reporter would fail the test here. The
    // log line must appear even though the reporter throws.
    throwing.reportFailure(QStringLiteral("badge"), std::make_exception_ptr(std::runtime_error("x")),
                           QString());
    EXPECT_TRUE(log.contains(QStringLiteral("[SessionTeardown] badge failed: x")));
}

} // namespace
} // namespace quellory
