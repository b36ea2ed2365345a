// The session and the entity store as a real main window with a shell binds them: signing in scopes
// the store to the user and hands the shell its copy of the tokens; signing out clears the synced
// rows and the store's files, forgets the last active user, ends the shell's copy and zeroes the
// badge; a start without a session drops the store scope opened for the last active user.
#include "tests/app/wiring/stand_in_window.h"

#include "app/boot/file_preferences.h"

#include "app/root/badge_service.h"
#include "core/api/api_config.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "core/store/collections/collection_providers.h"
#include "core/store/store_location.h"
#include "core/sync/connectivity/device_id.h"
#include "core/sync/service/sync_service.h"
#include "core/sync/service/sync_service_providers.h"
#include "core/sync/wiring/sync_overrides.h"
#include "platform/log/log.h"
#include "ui/toast/toast_controller.h"
#include "ui/toast/toast_presenter.h"

#include <QCborMap>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <thread>

namespace quellory {
namespace {

using namespace testing;

const QString kLastActiveUser = QStringLiteral("last_active_user_id_v1");

// The shell's end of the shared-state and badge channels: every call in order, answered at once.
struct RecordingShell {
    MethodChannelRegistry registry;
    QStringList calls; // "channel method"
    std::vector<QCborValue> arguments;
    // While set the dock refuses every count, so none counts as shown.
    bool refuseBadge = false;

    RecordingShell()
    {
        for (const QString &channel : {QString::fromLatin1(SharedStateChannel::channelName), badgeChannelName}) {
            registry.setSyncHandler(channel, [this, channel](const QString &method, const QCborValue &args) {
                calls.append(channel + QLatin1Char(' ') + method);
                arguments.push_back(args);
                if (channel == badgeChannelName && refuseBadge)
                    throw MethodChannelError(QStringLiteral("FAILED"), QStringLiteral("no launcher entry"));
                return QCborValue(); // "getTokens": the shell holds no pair
            });
        }
    }

    std::optional<QCborValue> lastArguments(const QString &call) const
    {
        for (qsizetype i = calls.size() - 1; i >= 0; --i) {
            if (calls[i] == call)
                return arguments[std::size_t(i)];
        }
        return std::nullopt;
    }
};

std::optional<QVariant> storedPreference(StandInWindow &window, const QString &key)
{
    const auto preferences = window.context->providers().read(sessionPreferencesProvider);
    return preferences ? QCoro::waitFor(preferences->get(key)) : std::nullopt;
}

// The user's store files (the database and its companions) under the window's store root.
QStringList storeFilesOf(StandInWindow &window, const QString &userId)
{
    QStringList files;
    QDirIterator it(window.directory.filePath(QStringLiteral("store")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName().startsWith(QStringLiteral("u_") + userId + QLatin1Char('.')))
            files.append(path);
    }
    return files;
}

bool holdsTask(ProviderContainer &providers, const QString &title)
{
    const auto tasks = providers.read(tasksProvider);
    if (!tasks.hasValue())
        return false;
    return std::ranges::any_of(tasks.value(), [&](const auto &task) { return task->title == title; });
}

const QString sharedState = QString::fromLatin1(SharedStateChannel::channelName) + QLatin1Char(' ');
const QString badgeCall = badgeChannelName + QStringLiteral(" setBadge");

TEST(SessionStoreWindowTest, SigningOutClearsTheSyncedStoreTheShellCopyAndTheBadge)
{
    RecordingShell shell;
    shell.refuseBadge = true; // the badge the window shows before sign-out is not 0
    StandInWindow window;
    window.shellChannels = &shell.registry;
    window.service.entities().create(QStringLiteral("tasks"), window.adaId, {{"title", "Water the plants"}});
    ASSERT_TRUE(window.boot());

    // The shell learns the service's address at start.
    ASSERT_TRUE(shell.lastArguments(sharedState + QStringLiteral("syncServerUrl")));
    EXPECT_EQ(shell.lastArguments(sharedState + QStringLiteral("syncServerUrl"))->toMap().value(QStringLiteral("url")),
              QCborValue(window.context->serviceUrlText()));

    ASSERT_TRUE(window.signIn());
    ProviderContainer &signedIn = window.context->providers();
    auto tasks = signedIn.watch(tasksProvider);
    ASSERT_TRUE(waitUntil([&] { return holdsTask(signedIn, QStringLiteral("Water the plants")); }));
    ASSERT_TRUE(waitUntil([&] { return !storeFilesOf(window, window.adaId).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return storedPreference(window, kLastActiveUser) == QVariant(window.adaId); }));
    EXPECT_TRUE(waitUntil([&] { return shell.calls.contains(sharedState + QStringLiteral("syncTokens")); }));
    window.settleRequests();
    tasks.close();

    shell.calls.clear();
    shell.arguments.clear();
    shell.refuseBadge = false;
    QCoro::waitFor(window.context->providers().notifier(authStateProvider).requestSignOut());
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/login"); }));

    // Nothing was left unsynced: the rows went and so did the files that held them.
    EXPECT_TRUE(waitUntil([&] { return storeFilesOf(window, window.adaId).isEmpty(); }))
        << storeFilesOf(window, window.adaId).join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return !storedPreference(window, kLastActiveUser); }));
    EXPECT_TRUE(shell.calls.contains(sharedState + QStringLiteral("clearTokens"))) << shell.calls.join(u',').toStdString();
    ASSERT_TRUE(shell.lastArguments(badgeCall)) << shell.calls.join(u',').toStdString();
    EXPECT_EQ(shell.lastArguments(badgeCall)->toMap().value(QStringLiteral("count")), QCborValue(0));
}

TEST(SessionStoreWindowTest, AStartWithoutASessionDropsTheLastActiveUsersScope)
{
    StandInWindow window;
    LogCapture log;
    QJsonObject stored;
    stored.insert(kLastActiveUser, window.adaId);
    ASSERT_TRUE(window.boot(stored));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/login"); }));
    EXPECT_TRUE(waitUntil([&] { return !storedPreference(window, kLastActiveUser); }));
    EXPECT_TRUE(log.contains(QStringLiteral("[AuthStateNotifier] dropping unproven cache scope")))
        << log.lines().join(u'\n').toStdString();
}

// A keyring slow to answer, as one over the session bus or waiting to be unlocked: every read waits
// `delay`, then answers from `inner`, or "no entry" once the session is `lost` (removed from it by
// another program, say).
class SlowKeyStore final : public KeyStore {
public:
    SlowKeyStore(std::shared_ptr<InMemoryKeyStore> inner, Scheduler &scheduler, Duration delay, bool lost)
        : m_inner(std::move(inner)), m_scheduler(scheduler), m_delay(delay), m_lost(lost)
    {
    }
    bool answered = false;
    int readsWaiting = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        ++readsWaiting;
        co_await m_scheduler.sleep(m_delay);
        --readsWaiting;
        answered = true;
        if (m_lost)
            co_return std::nullopt;
        auto value = co_await m_inner->read(key);
        co_return value;
    }
    QCoro::Task<> write(QString key, QString value) override { return m_inner->write(key, value); }
    QCoro::Task<> remove(QString key) override { return m_inner->remove(key); }
    QCoro::Task<std::map<QString, QString>> readAll(QString prefix) override
    {
        return m_inner->readAll(prefix);
    }

private:
    std::shared_ptr<InMemoryKeyStore> m_inner;
    Scheduler &m_scheduler;
    Duration m_delay;
    bool m_lost;
};

// A last session on this device: Ada signed in (her session kept in the device's key store) and
// saw her task "Water the plants" on Today; then the window closed.
bool closeASessionWithAWaterTask(StandInWindow &window)
{
    window.keptKeyStore = std::make_shared<InMemoryKeyStore>();
    window.seedTask(QStringLiteral("water"), QStringLiteral("Water the plants"));
    if (!window.boot() || !window.signIn() ||
        !waitUntil([&] { return window.shownItem(QStringLiteral("taskRow_water")) != nullptr; }))
        return false;
    window.settleRequests();
    window.context.reset();
    return true;
}

// A restart reads the session while the window starts; nothing of the last user shows before the
// key store answers. Kept, the window opens Today; gone, it opens the sign-in page and never shows
// the last user's tasks.
TEST(SessionStoreWindowTest, ARestartWithASlowKeyStoreOpensTodayOrSignInOnlyOnItsAnswer)
{
    struct Case {
        const char *name;
        bool lost;
        bool lastUserKept; // the preference naming the last active user: the boot opens her store
    };
    for (const Case &c :
         {Case{"the session kept", false, true}, Case{"the session gone from the key store", true, true},
          Case{"the session kept, the last user not", false, false}}) {
        SCOPED_TRACE(c.name);
        StandInWindow window;
        ASSERT_TRUE(closeASessionWithAWaterTask(window));
        const auto taskShown = [&] { return window.shownItem(QStringLiteral("taskRow_water")) != nullptr; };

        auto slow = std::make_shared<SlowKeyStore>(window.keptKeyStore, window.scheduler, 600ms, c.lost);
        window.bootKeyStore = slow;
        QJsonObject stored;
        if (c.lastUserKept)
            stored.insert(kLastActiveUser, window.adaId);
        ASSERT_TRUE(window.boot(stored));
        bool shownBeforeTheAnswer = false;
        waitUntil([&] {
            shownBeforeTheAnswer = shownBeforeTheAnswer || window.context->shellShown() || taskShown();
            return slow->answered;
        });
        EXPECT_FALSE(shownBeforeTheAnswer) << "the last user's screens showed before the key store answered";
        if (c.lost) {
            EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/login"); }));
            EXPECT_FALSE(taskShown());
        } else {
            EXPECT_TRUE(waitUntil([&] {
                return window.context->shellShown() && window.location() == QStringLiteral("/tasks/today");
            })) << window.location().toStdString();
        }
        // The sign-in page reads the key store too: its reads end before the window goes. One read can
        // start as another ends, so none may wait for longer than a read takes.
        bool quiet = false;
        for (int attempt = 0; attempt < 20 && !quiet; ++attempt) {
            (void)waitUntil([&] { return slow->readsWaiting == 0; }, 15s);
            QTest::qWait(700);
            quiet = slow->readsWaiting == 0;
        }
        EXPECT_TRUE(quiet) << slow->readsWaiting << " key store reads still waiting";
    }
}

// Offline, a restart shows Today with the tasks cached in the last session: the first screens read
// the store while the cache's warm-up is still opening it, and nothing can be fetched instead.
TEST(SessionStoreWindowTest, AnOfflineRestartShowsTheCachedTasksOnToday)
{
    for (const bool lastUserKept : {true, false}) {
        SCOPED_TRACE(lastUserKept ? "the boot opens the last user's store" : "the restore opens her store");
        StandInWindow window;
        ASSERT_TRUE(closeASessionWithAWaterTask(window));
        const auto taskShown = [&] { return window.shownItem(QStringLiteral("taskRow_water")) != nullptr; };

        window.network->setOnline(false);
        QJsonObject stored;
        if (lastUserKept)
            stored.insert(kLastActiveUser, window.adaId);
        ASSERT_TRUE(window.boot(stored));
        ASSERT_TRUE(waitUntil([&] {
            return window.context->shellShown() && window.location() == QStringLiteral("/tasks/today");
        })) << window.location().toStdString();
        EXPECT_TRUE(waitUntil(taskShown)) << "Today shows nothing of the cached tasks";
    }
}

// A worker pool whose one worker the test holds: a job put in while it is held waits until it is
// let go, as the cache's decodes wait behind other work on a busy machine.
struct HeldWorkers {
    QSemaphore held;
    QThreadPool pool;
    HeldWorkers() { pool.setMaxThreadCount(1); }
    ~HeldWorkers()
    {
        held.release(2);
        pool.waitForDone();
    }
    // Once the jobs put in before it are done, the worker is held until letGo().
    void hold()
    {
        pool.start([this] { held.acquire(); });
    }
    void letGo() { held.release(); }
};

// A restart whose cache is large enough to be decoded on the cache's workers, closed while the lists
// of its first screens are still being decoded there: the window waits for that work before it
// goes, and answers that come after it do not reach the window's scheduler or services.
TEST(SessionStoreWindowTest, ClosingTheWindowWhileItsStartDecodesTheCacheDropsTheRead)
{
    StandInWindow window;
    window.keptKeyStore = std::make_shared<InMemoryKeyStore>();
    for (int i = 0; i < 600; ++i)
        window.seedTask(QStringLiteral("later%1").arg(i), QStringLiteral("Later %1").arg(i), std::nullopt,
                        false);
    ASSERT_TRUE(closeASessionWithAWaterTask(window));

    HeldWorkers workers;
    workers.hold(); // the store's rows are read and queued for decoding behind this
    window.cacheWorkers = &workers.pool;
    QJsonObject stored;
    stored.insert(kLastActiveUser, window.adaId);
    ASSERT_TRUE(window.boot(stored));
    EntityCache *cache = window.context->providers().read(syncEntityCacheProvider);
    ASSERT_TRUE(cache);
    QTest::qWait(500);
    // The rows decode; the lists built from them then wait behind the second hold.
    workers.hold();
    workers.letGo();
    ASSERT_TRUE(waitUntil([&] { return cache->rowsNow(QStringLiteral("task")).has_value(); }, 15s));
    QTest::qWait(300);

    std::thread letGoLater([&workers] {
        std::this_thread::sleep_for(1500ms);
        workers.letGo();
    });
    window.context.reset();
    const int busyAfterClose = workers.pool.activeThreadCount();
    letGoLater.join();
    workers.pool.waitForDone();
    QTest::qWait(300); // answers still on their way land now
    EXPECT_EQ(busyAfterClose, 0) << "the window went while its cache's decodes still ran";
}

// The files of `folder` whose names start with "unreadable-": what was set aside there.
QStringList setAsideIn(const QString &folder)
{
    QStringList found;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files))
        if (entry.fileName().startsWith(QStringLiteral("unreadable-")))
            found.append(entry.filePath());
    return found;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SessionStoreWindowTest, AMalformedPreferencesFileIsSetAsideAndTheWindowStartsFresh)
{
    const QByteArray damaged("{\"device_has_signed_in\": true, \"server_url\": ");
    StandInWindow window;
    ASSERT_TRUE(window.bootWith(damaged));
    // Started as a device nobody signed in on yet, with its pages up.
    EXPECT_TRUE(waitUntil([&] { return !window.location().isEmpty(); }));

    const QStringList aside = setAsideIn(window.directory.path());
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    EXPECT_TRUE(aside.front().endsWith(QStringLiteral("-preferences.json")));
    EXPECT_EQ(bytesOf(aside.front()), damaged);
    // The fresh file takes the window's writes again (the boot stores the device's identifier),
    // readable by the user alone.
    const QString fresh = window.directory.filePath(QStringLiteral("preferences.json"));
    const QString deviceKey = QString::fromLatin1(deviceIdPreferenceKey);
    ASSERT_TRUE(waitUntil([&] { return bytesOf(fresh).contains(deviceKey.toUtf8()); })) << bytesOf(fresh).toStdString();
    const auto written = FilePreferences::decode(bytesOf(fresh));
    ASSERT_TRUE(written.contains(deviceKey));
    EXPECT_EQ(storedPreference(window, deviceKey), PreferenceStore::toVariant(written.at(deviceKey)));
    EXPECT_EQ(QFile::permissions(fresh) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

TEST(SessionStoreWindowTest, AnUnreadableStoreIsSetAsideTheUserIsToldOnceAndSyncFillsAFreshOne)
{
    StandInWindow window;
    window.service.entities().create(QStringLiteral("tasks"), window.adaId, {{"title", "Water the plants"}});
    const auto where = makeStoreLocation(window.directory.filePath(QStringLiteral("store")),
                                         ApiConfig::serverScopeKey(window.serviceUrl.toString()), window.adaId);
    ASSERT_TRUE(where);
    const QString file = databaseFile(*where);
    ASSERT_TRUE(QDir().mkpath(storeDirectory(*where)));
    const QByteArray garbage = QByteArray("not a store at all ").repeated(300);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(garbage);
    }

    // The last active user's store opens during the boot, before anything in the window listens
    // and before anyone signed in.
    QJsonObject stored;
    stored.insert(kLastActiveUser, window.adaId);
    ASSERT_TRUE(window.boot(stored));
    ASSERT_TRUE(window.signIn());
    ProviderContainer &signedIn = window.context->providers();
    QStringList notices;
    auto toasts = signedIn.listen(
        toastControllerProvider,
        [&](const auto &, const std::optional<Toast> &shown) {
            if (shown && shown->message.contains(QStringLiteral("set aside")))
                notices.append(shown->message);
        },
        ListenOptions{true, {}});
    // Told in the app's pages, where the toast stays up.
    ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
    QTest::qWait(400);
    EXPECT_TRUE(window.context->toasts()->property("message").toString().contains(QStringLiteral("set aside")));
    const QString screenshots = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(screenshots);
    window.context->window()->grabWindow().save(screenshots + QStringLiteral("/store-set-aside-notice.png"));

    auto tasks = signedIn.watch(tasksProvider);
    ASSERT_TRUE(waitUntil([&] { return holdsTask(signedIn, QStringLiteral("Water the plants")); }));
    ASSERT_TRUE(waitUntil([&] { return storeFilesOf(window, window.adaId).contains(file); }));
    // Moving between pages does not tell it again.
    window.context->router()->push(QStringLiteral("/tasks/inbox"));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/inbox"); }));
    window.settleRequests();

    const QStringList aside = setAsideIn(storeDirectory(*where));
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    EXPECT_EQ(bytesOf(aside.front()), garbage);
    EXPECT_EQ(notices.size(), 1) << notices.join(u'\n').toStdString();
    tasks.close();
}

// Tokens already inside the renewal window when they are issued: the first requests after sign-in
// renew the session at once. The renewed pair must be the one kept, so the next renewal presents it
// and the service, seeing no reused token, keeps the session.
TEST(SessionStoreWindowTest, ASessionRenewedRightAfterSignInStaysSignedIn)
{
    StandInWindow window;
    window.service.setAccessTokenLifetime(std::chrono::seconds(100));
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    window.settleRequests();
    QTest::qWait(2500);
    QCoro::waitFor(window.context->providers().read(syncServiceProvider)->syncNowForced());
    window.settleRequests();

    QStringList renewals;
    for (const LoggedRequest &request : window.service.requestLog()) {
        if (request.path == QStringLiteral("/auth/refresh"))
            renewals.append(QString::number(request.status));
    }
    EXPECT_GE(renewals.size(), 2) << "the session was renewed more than once";
    EXPECT_FALSE(renewals.contains(QStringLiteral("401"))) << renewals.join(u' ').toStdString();
    EXPECT_TRUE(window.context->providers().read(authStateProvider).isSignedIn());
    EXPECT_NE(window.location(), QStringLiteral("/login"));
}

} // namespace
} // namespace quellory
