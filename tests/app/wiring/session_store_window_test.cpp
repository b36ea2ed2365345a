// The session and the entity store as a real main window with a shell binds them: signing in scopes
// the store to the user and hands the shell its copy of the tokens; signing out clears the synced
// rows and the store's files, forgets the last active user, ends the shell's copy and zeroes the
// badge; a start without a session drops the store scope opened for the last active user.
#include "tests/app/wiring/stand_in_window.h"

#include "app/root/badge_service.h"
#include "core/api/api_config.h"
#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "core/store/collections/collection_providers.h"
#include "platform/log/log.h"

#include <QCborMap>
#include <QDirIterator>

#include <gtest/gtest.h>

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

} // namespace
} // namespace quellory
