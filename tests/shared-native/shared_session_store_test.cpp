/*
 * Checks the files and the lock behind a shared session, then how SharedConfig treats that session
 * when the server URL changes. Store operations run under withLock through the locked helper,
 * against real files in the fixture's temporary container. Exclusion is tested twice: between two
 * processes, with a helper program that increments a counter file, and between threads of this
 * process. The SharedConfig tests add tokens saved through SharedAuthManager, so that clearing can
 * be seen in both the credentials and the identity file.
 */
#include "shared-native/shared_config.h"

#include "tests/shared-native/shared_native_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <sys/stat.h>

namespace quellory {

namespace {

using Commit = SharedSessionStore::RefreshCommit;

// Keeps the nine permission bits and drops the file type. The struct is zeroed first, so a failed
// stat yields mode 0 after the reported failure, not random bits.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 0777;
}

// Creates or truncates the file, and the destructor flushes and closes it. It returns void because
// ASSERT_TRUE can only be used in such a function, and a failure here does not stop the calling
// test.
void touch(const QString &path, const QByteArray &content = "{}")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class SharedSessionStoreTest : public SharedNativeTest {
protected:
    // Runs the body while the lock is held, hands it the store, and passes on its result or
    // exception.
    template <typename Body> auto locked(Body &&body)
    {
        return store().withLock([&] { return body(store()); });
    }

    SharedSessionIdentity begin(const QString &user, const QString &server)
    {
        return locked([&](SharedSessionStore &s) { return s.begin(user, server); });
    }
};

TEST_F(SharedSessionStoreTest, BeginKeepsTheIdentityOnlyForTheSameUserAndServer)
{
    const auto first = begin(QStringLiteral("u1"), QStringLiteral("https://a"));
    // The id is an upper-case UUID without braces: 32 hex digits and 4 hyphens make 36 characters.
    EXPECT_EQ(first.id, first.id.toUpper());
    EXPECT_EQ(first.id.size(), 36);
    EXPECT_EQ(begin(QStringLiteral("u1"), QStringLiteral("https://a")), first);

    struct Case {
        const char *user;
        const char *server;
    };
    // Each row is compared with the identity left by the row before. The first goes from u1 to u2
    // on server a, so only the user changes; the second goes from a to b with u2 kept, so only the
    // server changes.
    for (const Case &change : {Case{"u2", "https://a"}, Case{"u2", "https://b"}}) {
        const auto before = locked([](SharedSessionStore &s) { return s.readIdentity(); });
        // The snapshots are created anew in each round, because the previous change of identity
        // has removed them.
        touch(path(SharedSessionStore::todaySnapshotFileName));
        touch(path(SharedSessionStore::noteSnapshotFileName));
        const auto next = begin(QString::fromLatin1(change.user), QString::fromLatin1(change.server));
        EXPECT_NE(next.id, before->id) << change.user << change.server;
        EXPECT_FALSE(QFile::exists(path(SharedSessionStore::todaySnapshotFileName)));
        EXPECT_FALSE(QFile::exists(path(SharedSessionStore::noteSnapshotFileName)));
        EXPECT_EQ(locked([](SharedSessionStore &s) { return s.readIdentity(); }), next);
    }
}

TEST_F(SharedSessionStoreTest, IdentityFileIsCompactJsonWithTheThreeMembers)
{
    const auto identity = begin(QStringLiteral("u1"), QStringLiteral("https://a"));
    QFile file(path(SharedSessionStore::identityFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto text = file.readAll();
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_EQ(SharedSessionIdentity::fromJson(text), identity);

    // In turn: a missing member, a member of the wrong type, valid JSON that is no object, and
    // text that is no JSON. All must throw, so a damaged file cannot pass for an identity with
    // empty fields.
    for (const char *bad :
         {R"({"id":"x","userId":"u"})", R"({"id":"x","userId":"u","serverUrl":3})", "[]", "nope"})
        EXPECT_THROW(SharedSessionIdentity::fromJson(bad), std::runtime_error) << bad;
}

// An unreadable identity is not taken as absent: begin throws and leaves the file where it is.
// Clearing must work without parsing it, since that is the way out of this state.
TEST_F(SharedSessionStoreTest, CorruptIdentityFailsBeginUntilCleared)
{
    touch(path(SharedSessionStore::identityFileName), "{corrupt");
    EXPECT_ANY_THROW(begin(QStringLiteral("u1"), QStringLiteral("https://a")));
    EXPECT_TRUE(QFile::exists(path(SharedSessionStore::identityFileName)));
    locked([](SharedSessionStore &s) { s.clear(); });
    EXPECT_NO_THROW(begin(QStringLiteral("u1"), QStringLiteral("https://a")));
}

TEST_F(SharedSessionStoreTest, ClearSucceedsWithNothingThere)
{
    EXPECT_NO_THROW(locked([](SharedSessionStore &s) { s.clear(); }));
}

// The commit compares the identity that a refresh started from with the stored one, and r1 with
// the refresh token now stored. Only when both match does the save callback run; the other
// outcomes tell a changed session from a token that was merely replaced.
TEST_F(SharedSessionStoreTest, CommitRefreshComparesIdentityThenRefreshToken)
{
    const auto identity = begin(QStringLiteral("u1"), QStringLiteral("https://a"));
    auto otherId = identity;
    otherId.id = QStringLiteral("00000000-0000-0000-0000-000000000000");
    auto otherServer = identity;
    otherServer.serverUrl = QStringLiteral("https://b");

    // The stored member is what the read callback returns, with nullopt for no refresh token. The
    // rows with a changed identity keep r1, so the token cannot be the reason for their outcome.
    struct Case {
        const char *name;
        SharedSessionIdentity from;
        std::optional<QString> stored;
        bool identityFilePresent;
        Commit expected;
    };
    const Case cases[] = {
        {"unchanged", identity, QStringLiteral("r1"), true, Commit::committed},
        {"refresh token missing", identity, std::nullopt, true, Commit::superseded},
        {"refresh token rotated", identity, QStringLiteral("r2"), true, Commit::superseded},
        {"another session id", otherId, QStringLiteral("r1"), true, Commit::identityChanged},
        {"another server", otherServer, QStringLiteral("r1"), true, Commit::identityChanged},
        {"signed out", identity, QStringLiteral("r1"), false, Commit::identityChanged},
    };
    const auto identityText = identity.toJson();
    for (const auto &c : cases) {
        // The file is put into the state of the row each time, so no row depends on what an
        // earlier one left behind.
        if (c.identityFilePresent)
            SharedSessionStore::write(path(SharedSessionStore::identityFileName), identityText);
        else
            SharedSessionStore::remove(path(SharedSessionStore::identityFileName));
        // Counts calls and does not just note one, so a commit that saved twice would fail as
        // well.
        int saves = 0;
        const auto outcome = locked([&](SharedSessionStore &s) {
            return s.commitRefresh(
                c.from, QStringLiteral("r1"), [&] { return c.stored; }, [&] { ++saves; });
        });
        EXPECT_EQ(outcome, c.expected) << c.name;
        EXPECT_EQ(saves, c.expected == Commit::committed ? 1 : 0) << c.name;
    }
}

TEST_F(SharedSessionStoreTest, FilesArePrivateFromCreation)
{
    // With a mask of 0 the modes seen are the ones the store asks for. Under a usual mask such as
    // 077, a file requested with 0666 would also come out as 0600 and hide the mistake.
    const auto oldMask = ::umask(0);
    QStringList tempModes;
    // Looks at the temporary file before it gets its final name, because a mode tightened only
    // after the rename would leave the content readable for a moment. The hook captures locals and
    // so is removed before the test ends.
    SharedSessionStore::setBeforeRenameHookForTesting(
        [&](const QString &tempPath) { tempModes.append(QString::number(modeOf(tempPath), 8)); });
    begin(QStringLiteral("u1"), QStringLiteral("https://a"));
    SharedSessionStore::setBeforeRenameHookForTesting({});
    ::umask(oldMask);

    // A list of exactly one entry also shows that begin renames just one file into place.
    EXPECT_EQ(tempModes, QStringList{QStringLiteral("600")});
    EXPECT_EQ(modeOf(path(SharedSessionStore::identityFileName)), 0600u);
    EXPECT_EQ(modeOf(path(SharedSessionStore::lockFileName)), 0600u);
    EXPECT_EQ(modeOf(containerPath), 0700u);
    // The two files are the identity and the lock. Hidden entries are counted too, so a leftover
    // with a leading dot would be noticed.
    EXPECT_EQ(QDir(containerPath).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary left";
}

// Both programs read, add one and write back 1000 times. If two of these steps overlapped, one
// increment would be lost and the total would fall below 2000.
TEST_F(SharedSessionStoreTest, TwoProcessesIncrementTheCounterExactly)
{
    constexpr int perProcess = 1000;
    QProcess first, second;
    const QStringList arguments{containerPath, QString::number(perProcess)};
    // Both are started before either is awaited, since otherwise they would run in turn and the
    // lock would never be contested. The container path is passed as an argument because the test
    // directory set in this process does not reach a child.
    first.start(QStringLiteral(SHARED_LOCK_COUNTER_PATH), arguments);
    second.start(QStringLiteral(SHARED_LOCK_COUNTER_PATH), arguments);
    for (QProcess *process : {&first, &second}) {
        ASSERT_TRUE(process->waitForFinished(90000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    QFile counter(containerPath + QStringLiteral("/counter"));
    ASSERT_TRUE(counter.open(QIODevice::ReadOnly));
    EXPECT_EQ(counter.readAll().toInt(), 2 * perProcess);
}

// A nested hold on one thread (a local event loop taking the lock again) must return, and release
// the file only when the outer hold ends; another thread still waits for it. The threads are
// detached and awaited with a time-out, so a lock that waits on itself fails the test, not the run.
TEST_F(SharedSessionStoreTest, TheLockIsReEntrantOnItsThreadAndExclusiveAcrossThreads)
{
    // Returns a future that becomes ready when the work is done. The promise is shared with the
    // thread, so it outlives this call. A future from a promise, unlike one from std::async, does
    // not block in its destructor.
    const auto onThread = [](std::function<void()> work) {
        auto done = std::make_shared<std::promise<void>>();
        auto finished = done->get_future();
        std::thread([work = std::move(work), done] {
            work();
            done->set_value();
        }).detach();
        return finished;
    };
    constexpr auto patience = std::chrono::seconds(10);

    std::atomic<bool> otherTookIt = false;
    std::future<void> other;
    auto nested = onThread([&] {
        store().withLock([&] {
            // This inner hold ends at once while the outer one goes on. If its end released the
            // file, the thread started next could get in during the pause.
            store().withLock([] {});
            other = onThread([&] { store().withLock([&] { otherTookIt = true; }); });
            // Gives the other thread time to try. On a slow machine it may not have started yet,
            // in which case the check passes without proving anything, but it does not fail
            // wrongly.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_FALSE(otherTookIt) << "another thread took the lock while it was held";
        });
    });
    // Waiting for nested first is needed because its thread assigns the variable other; once it is
    // ready, that assignment is visible here.
    ASSERT_EQ(nested.wait_for(patience), std::future_status::ready) << "a nested hold waited on itself";
    ASSERT_EQ(other.wait_for(patience), std::future_status::ready) << "the lock was not released";
    EXPECT_TRUE(otherTookIt);
}

// ---- SharedConfig

class SharedConfigTest : public SharedNativeTest {};

// The default applies only when nothing is stored. An empty text that was set on purpose is
// returned as it is.
TEST_F(SharedConfigTest, ServerUrlFallsBackToTheDefaultAndKeepsAStoredEmptyText)
{
    EXPECT_EQ(SharedConfig::serverUrl(), QLatin1String(SharedConfig::defaultServerUrl));
    SharedConfig::setServerUrl(QString());
    EXPECT_EQ(SharedConfig::serverUrl(), QString());
}

// The new URL is compared with the effective one, so storing the default while nothing is stored
// is no change, whereas going from the unset default to another URL is.
TEST_F(SharedConfigTest, OnlyAChangedUrlClearsTheSharedSession)
{
    struct Case {
        const char *name;
        std::optional<QString> stored;
        QString next;
        bool clears;
    };
    const QString standard = QLatin1String(SharedConfig::defaultServerUrl);
    const Case cases[] = {
        {"default while nothing stored", std::nullopt, standard, false},
        {"same as stored", QStringLiteral("https://a"), QStringLiteral("https://a"), false},
        {"another url", QStringLiteral("https://a"), QStringLiteral("https://b"), true},
        {"away from the default", std::nullopt, QStringLiteral("https://b"), true},
    };
    for (const auto &c : cases) {
        // Set before the tokens are saved, so that the identity of this row is created for the
        // row's starting server.
        SharedDefaults::write(c.stored ? QJsonObject{{QLatin1String(SharedConfig::serverUrlKey), *c.stored}}
                                       : QJsonObject{});
        ASSERT_TRUE(SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u1")), QStringLiteral("r1")));
        SharedConfig::setServerUrl(c.next);
        EXPECT_EQ(SharedConfig::serverUrl(), c.next) << c.name;
        EXPECT_EQ(credentials->items.isEmpty(), c.clears) << c.name;
        EXPECT_EQ(QFile::exists(path(SharedSessionStore::identityFileName)), !c.clears) << c.name;
    }
}

// With no container the new URL cannot be stored, so the session must not be cleared for it
// either: both tokens stay. The exact log comparison also shows that the save before it logged
// nothing.
TEST_F(SharedConfigTest, UnavailableSuiteLogsAndChangesNothing)
{
    ASSERT_TRUE(SharedAuthManager::saveTokens(tokenFor(QStringLiteral("u1")), QStringLiteral("r1")));
    SharedSessionStore::useDirectoryForTesting(std::nullopt);
    SharedConfig::setServerUrl(QStringLiteral("https://b"));
    EXPECT_EQ(logLines,
              QStringList{QStringLiteral("[SharedConfig] Failed to access App Group UserDefaults")});
    EXPECT_EQ(credentials->items.size(), 2);
    EXPECT_EQ(SharedConfig::serverUrl(), QLatin1String(SharedConfig::defaultServerUrl));
}

} // namespace

} // namespace quellory
