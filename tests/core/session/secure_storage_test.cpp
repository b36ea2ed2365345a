/*
 * Checks how one session's tokens and user are kept in a key store under a key scoped to the
 * server, including older layouts that are moved there on reading. Reads start without a lock and
 * take it only to move or clear something, while saves, updates and clears queue on it in call
 * order. The fixture's FaultyKeyStore can delay or fail reads, fail writes and log its calls, so
 * overlaps are staged with virtual time. Several tests compare that call log to prove the order.
 */
#include "core/session/secure_storage.h"

#include "core/api/api_config.h"
#include "platform/log/log.h"
#include "tests/core/session/session_test_support.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace std::chrono_literals;

namespace quellory {
namespace {

using testing::FaultyKeyStore;
using testing::runToEnd;
using testing::sampleUser;
using Status = AuthBlobRead::Status;

const QString serverA = QStringLiteral("https://api.quellory.app");
const QString serverB = QStringLiteral("https://eu.quellory.app");

// Spells out the storage's key scheme, so tests can put entries where it will look and check what
// it left there.
QString scopedKey(const QString &server)
{
    return QStringLiteral("auth_data_v1@") + ApiConfig::serverScopeKey(server);
}

QString blobText(const QString &userId, const QString &access = QStringLiteral("at"),
                 const QString &refresh = QStringLiteral("rt"))
{
    return AuthBlob{access, refresh, sampleUser(userId)}.toJsonText();
}

// The user as the three-entry layout keeps it, beside access_token and refresh_token.
QString userText(const QString &userId)
{
    return QString::fromStdString(toJson(sampleUser(userId)).dump());
}

class SecureStorageTest : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    std::shared_ptr<FaultyKeyStore> store = std::make_shared<FaultyKeyStore>(scheduler);
    QString server = serverA;
    // The server is asked for through a function that reads the member, so a test switches scope
    // by assigning to server, with no new storage.
    SecureStorage storage{store, [this] { return server; }, scheduler};

    // Runs a task that may wait on virtual time to its end.
    template <typename T> T finish(QCoro::Task<T> task, Duration wait = 0ms)
    {
        // Time moves before the task is awaited, so timers it already waits on have fired by then.
        // Tasks that wait on nothing can leave the delay at zero.
        scheduler.advance(wait);
        return runToEnd(std::move(task));
    }

    // Looks into the entries directly, so injected read failures do not affect it and the call log
    // stays as it was. It gives none both for a missing entry and for one that does not decode,
    // and it follows the current server.
    std::optional<AuthBlob> stored()
    {
        const auto it = store->entries().find(scopedKey(server));
        if (it == store->entries().end())
            return std::nullopt;
        return AuthBlob::fromJsonText(it->second);
    }
};

// ---- Reading, older layouts and corrupt content

struct ReadCase {
    const char *name;
    std::map<QString, QString> entries;
    Status first;
    std::optional<QString> userId;      // of the blob read, when present
    std::vector<QString> keysAfter;     // every key left in the store
    Status second;                      // a read right after the first
};

TEST_F(SecureStorageTest, readsEveryLayoutAndLeavesOnlyTheScopedKey)
{
    const QString scoped = scopedKey(serverA);
    // A corrupt scoped blob clears the older layouts as well; the unscoped u1 beside it is not
    // brought back. A corrupt unscoped blob removes only itself, so the user_json left behind
    // makes the next read corrupt once more. Tokens without a user cannot form a session and count
    // as corrupt, whereas another server's entry is neither read nor removed.
    const std::vector<ReadCase> cases{
        {"nothing stored", {}, Status::none, {}, {}, Status::none},
        {"scoped blob", {{scoped, blobText("u1")}}, Status::present, "u1", {scoped}, Status::present},
        {"scoped blob that is not JSON",
         {{scoped, "{oops"}, {"auth_data_v1", blobText("u1")}, {"access_token", "a"}},
         Status::corruptCleared, {}, {}, Status::none},
        {"scoped blob without user",
         {{scoped, R"({"access_token":"a","refresh_token":"r"})"}}, Status::corruptCleared, {}, {}, Status::none},
        {"scoped blob with a numeric token",
         {{scoped, QString(R"({"access_token":1,"refresh_token":"r","user":%1})").arg(userText("u1"))}},
         Status::corruptCleared, {}, {}, Status::none},
        {"unscoped blob is moved", {{"auth_data_v1", blobText("u2")}}, Status::present, "u2", {scoped},
         Status::present},
        {"corrupt unscoped blob", {{"auth_data_v1", "[]"}, {"user_json", userText("u2")}}, Status::corruptCleared,
         {}, {"user_json"}, Status::corruptCleared},
        {"only the two tokens", {{"access_token", "a"}, {"refresh_token", "r"}}, Status::corruptCleared, {}, {},
         Status::none},
        {"three entries are moved",
         {{"access_token", "a"}, {"refresh_token", "r"}, {"user_json", userText("u3")}}, Status::present, "u3",
         {scoped}, Status::present},
        {"three entries with a broken user",
         {{"access_token", "a"}, {"refresh_token", "r"}, {"user_json", R"({"id":"u3"})"}}, Status::corruptCleared,
         {}, {}, Status::none},
        {"a session of another server", {{scopedKey(serverB), blobText("u4")}}, Status::none, {},
         {scopedKey(serverB)}, Status::none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each row, since an entry moved or left by one row would change what
        // the next one reads.
        store->inner = InMemoryKeyStore();
        for (const auto &[key, value] : c.entries)
            store->put(key, value);

        const auto first = finish(storage.readAuthBlob());
        EXPECT_EQ(toString(first.status), toString(c.first));
        if (c.userId) {
            ASSERT_TRUE(first.blob);
            EXPECT_EQ(first.blob->user, sampleUser(*c.userId));
        }
        std::vector<QString> keys;
        for (const auto &entry : store->entries())
            keys.push_back(entry.first);
        EXPECT_EQ(keys, c.keysAfter);
        // The second read shows that the first settled matters: a moved session is found under its
        // new key, and cleared content now reads as none.
        EXPECT_EQ(toString(finish(storage.readAuthBlob()).status), toString(c.second));
    }
}

TEST_F(SecureStorageTest, movedLegacyBlobKeepsItsTokens)
{
    store->put("auth_data_v1", blobText("u1", "access-1", "refresh-1"));
    // The result is ignored on purpose. What counts is the side effect, the blob now lying under
    // the scoped key with both tokens unchanged.
    finish(storage.readAuthBlob());
    ASSERT_TRUE(stored());
    EXPECT_EQ(*stored(), (AuthBlob{"access-1", "refresh-1", sampleUser("u1")}));
}

TEST_F(SecureStorageTest, changingTheServerReadsAsNoSession)
{
    finish(storage.saveAuthData("a", "r", sampleUser("u1")));
    // Switching hides the session of the first server without deleting it, so switching back finds
    // it again.
    server = serverB;
    EXPECT_EQ(finish(storage.readAuthBlob()).status, Status::none);
    server = serverA;
    EXPECT_EQ(finish(storage.readAuthBlob()).status, Status::present);
}

TEST_F(SecureStorageTest, failingKeyStoreIsUnreadableAndDeletesNothing)
{
    store->put(scopedKey(serverA), "{corrupt");
    store->put("access_token", "a");
    // An hour outlasts the whole test. The content is corrupt as well, but a read that fails says
    // nothing about content, so neither entry may be cleared.
    store->failReadsFor(1h);
    LogCapture log;

    EXPECT_EQ(finish(storage.readAuthBlob()).status, Status::unreadable);
    EXPECT_EQ(store->entries().size(), 2u);
    EXPECT_TRUE(log.contains("[SecureStorage] blob read failed: key store locked"));
}

// A session saved while an unlocked read was looking at corrupt content must survive: the clear
// is decided inside the lock after reading again.
TEST_F(SecureStorageTest, corruptClearDoesNotWipeASessionSavedMeanwhile)
{
    store->put(scopedKey(serverA), "{corrupt");
    store->readDelay = 100ms;
    LogCapture log;

    auto read = storage.readAuthBlob(); // its read is in flight and has seen the corrupt text
    auto save = storage.saveAuthData("a", "r", sampleUser("u1"));
    scheduler.advance(100ms); // the first read lands, the locked re-read starts
    finish(std::move(save));
    // The further 100 ms are for the re-read inside the lock. It finds the session of u1 that the
    // save has written by then, so the clear is given up.
    const auto result = finish(std::move(read), 100ms);

    EXPECT_EQ(result.status, Status::present);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->user.id, "u1");
    EXPECT_FALSE(log.contains("corrupt auth blob"));
}

TEST_F(SecureStorageTest, corruptContentIsClearedInsideTheLock)
{
    store->put(scopedKey(serverA), "{corrupt");
    LogCapture log;
    EXPECT_EQ(finish(storage.readAuthBlob()).status, Status::corruptCleared);
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(log.contains("[SecureStorage] corrupt auth blob, clearing: "));
}

// ---- The read the boot begins

struct FirstReadCase {
    const char *name;
    // What the window writes while the begun read is in flight; none: nothing.
    std::function<QCoro::Task<>(SecureStorage &)> meanwhile;
    std::optional<QString> takenUser; // none: no session
    int keyStoreReads;                // of the scoped key, up to the take
};

// The boot begins the read before the window's providers exist; the restore takes it later. What
// it takes must never be older than a write of the window: a sign-in or sign-out in between makes
// the take read again.
TEST_F(SecureStorageTest, theBegunReadIsTakenOnceAndNeverAcrossAWrite)
{
    const QString scoped = scopedKey(serverA);
    const std::vector<FirstReadCase> cases{
        {"nothing written", {}, "u1", 1},
        {"a session saved meanwhile",
         [](SecureStorage &s) { return s.saveAuthData("a2", "r2", sampleUser("u2")); }, "u2", 2},
        {"the session cleared meanwhile", [](SecureStorage &s) { return s.clearAuthData(); }, std::nullopt,
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store->inner = InMemoryKeyStore();
        // The log is emptied for each row because the reads are counted over all of it. Filling
        // the store with put() is not logged.
        store->calls.clear();
        store->put(scoped, blobText("u1"));
        store->readDelay = 100ms;

        storage.beginFirstRead();
        storage.beginFirstRead(); // a second begin while one is held reads nothing more
        // Two seconds far exceed the 100 ms read delay, so the begun read has finished with u1 by
        // now. After a save or a clear that result is out of date, and the take has to read again,
        // which gives the count of 2.
        if (c.meanwhile)
            finish(c.meanwhile(storage), 2s);
        const auto taken = finish(storage.takeFirstRead(), 2s);
        EXPECT_EQ(taken.blob ? std::optional<QString>(taken.blob->user.id) : std::nullopt, c.takenUser);
        EXPECT_EQ(std::count(store->calls.begin(), store->calls.end(), QStringLiteral("read ") + scoped),
                  c.keyStoreReads);

        // Taken once: the next take asks the key store again.
        store->put(scoped, blobText("u3"));
        // The entry was changed behind the storage's back. Only a real read can return u3; a
        // result kept from before would show the old state.
        const auto again = finish(storage.takeFirstRead(), 2s);
        ASSERT_TRUE(again.blob);
        EXPECT_EQ(again.blob->user.id, QStringLiteral("u3"));
    }
}

// ---- Token updates

enum class Stored { nothing, userA, corrupt, unreadable, unreadableFor250ms, unreadableFor251ms };

// A row without an outcome expects a SessionStoreError with the given text. The store is checked
// in those rows too, because a failed update must not destroy a session that is still there.
struct UpdateCase {
    const char *name;
    Stored stored;
    std::optional<QString> fallbackId;
    bool allowWriteWhenMissing;
    bool sessionCurrent;
    std::optional<TokenPersistOutcome> outcome; // none: throws `error`
    QString error;
    std::optional<QString> userAfter; // of the stored blob afterwards
    bool newTokensWritten;
};

TEST_F(SecureStorageTest, updateTokensChoosesUserAndOutcome)
{
    using O = TokenPersistOutcome;
    // An ended session declines before anything else counts. Otherwise a stored user is patched
    // unless the fallback names someone else, who then replaces it. With nothing stored, both a
    // fallback and permission are needed. Corrupt or unreadable content needs only the fallback,
    // so those rows write even though allowWriteWhenMissing is false.
    const std::vector<UpdateCase> cases{
        {"stored A, fallback B", Stored::userA, "B", false, true, O::replacedForeign, {}, "B", true},
        {"stored A, no fallback", Stored::userA, {}, false, true, O::patched, {}, "A", true},
        {"stored A, fallback A", Stored::userA, "A", false, true, O::patched, {}, "A", true},
        {"stored A, session ended", Stored::userA, "A", true, false, O::declinedStaleSession, {}, "A", false},
        {"nothing, allowed", Stored::nothing, "B", true, true, O::savedWhenMissing, {}, "B", true},
        {"nothing, not allowed", Stored::nothing, "B", false, true, O::declinedNoSession, {}, {}, false},
        {"nothing, no fallback", Stored::nothing, {}, true, true, O::declinedNoSession, {}, {}, false},
        {"nothing, allowed, session ended", Stored::nothing, "B", true, false, O::declinedStaleSession, {}, {},
         false},
        {"corrupt, fallback", Stored::corrupt, "B", false, true, O::rebuiltAfterCorruption, {}, "B", true},
        {"corrupt, no fallback", Stored::corrupt, {}, true, true, {},
         "auth blob corrupt and no fallback user supplied", {}, false},
        {"unreadable, fallback", Stored::unreadable, "B", false, true, O::rewroteFromFallback, {}, "B", true},
        {"unreadable, no fallback", Stored::unreadable, {}, true, true, {},
         "auth blob unreadable after retry and no fallback user supplied", "A", false},
        {"readable again after 250 ms", Stored::unreadableFor250ms, "A", false, true, O::patched, {}, "A", true},
        {"still unreadable after 250 ms", Stored::unreadableFor251ms, "A", false, true, O::rewroteFromFallback, {},
         "A", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store->inner = InMemoryKeyStore();
        // The failure window belongs to the faulty wrapper and not to the inner store, so
        // replacing the inner store does not reset it.
        store->failReadsUntil = {};
        if (c.stored != Stored::nothing)
            store->put(scopedKey(serverA), c.stored == Stored::corrupt ? "{corrupt" : blobText("A"));
        if (c.stored == Stored::unreadable)
            store->failReadsFor(1h);
        // The update retries a failed read after 250 ms. A failure lasting 250 ms is over by then
        // and the entry is patched; one of 251 ms still blocks the retry, and the entry is
        // rewritten from the fallback.
        if (c.stored == Stored::unreadableFor250ms)
            store->failReadsFor(250ms);
        if (c.stored == Stored::unreadableFor251ms)
            store->failReadsFor(251ms);
        std::optional<User> fallback;
        // The other display name tells a patch from a rewrite even when both users have the id A:
        // a patch leaves "Ada", a rewrite leaves "Fallback".
        if (c.fallbackId)
            fallback = sampleUser(*c.fallbackId, QStringLiteral("Fallback"));
        const bool current = c.sessionCurrent;

        auto task = storage.updateTokens("new-access", c.allowWriteWhenMissing, fallback,
                                         [current] { return current; }, "new-refresh");
        if (c.outcome) {
            // The 250 ms let the delayed second read happen; rows with readable content do not
            // need them.
            EXPECT_EQ(enumName(finish(std::move(task), 250ms)), enumName(*c.outcome));
        } else {
            try {
                finish(std::move(task), 250ms);
                ADD_FAILURE() << "no SessionStoreError";
            } catch (const SessionStoreError &error) {
                EXPECT_EQ(error.message(), c.error);
            }
        }
        store->failReadsUntil = {};
        const auto after = stored();
        EXPECT_EQ(after ? std::optional(after->user.id) : std::nullopt, c.userAfter);
        if (after && c.userAfter) {
            // A patch keeps the stored record; the other writes take the given user whole.
            const bool keepsStored = c.outcome == O::patched || !c.newTokensWritten;
            EXPECT_EQ(after->user.displayName, keepsStored ? QStringLiteral("Ada") : QStringLiteral("Fallback"));
            // Compared in both directions: new tokens must be there after a write, and must be
            // absent after a refusal.
            EXPECT_EQ(after->accessToken == "new-access", c.newTokensWritten);
            EXPECT_EQ(after->refreshToken == "new-refresh", c.newTokensWritten);
        }
    }
}

TEST_F(SecureStorageTest, updateTokensWriteFailureCarriesTheCause)
{
    store->put(scopedKey(serverA), blobText("A"));
    // Just one write fails, so the same call can succeed at the end of the test and show that the
    // lock was released.
    store->failingWrites = 1;
    try {
        // The empty function stands for no session check at all and does not decline; the repeated
        // call below is patched with one as well.
        finish(storage.updateTokens("n", false, std::nullopt, {}, "r"));
        FAIL() << "no SessionStoreError";
    } catch (const SessionStoreError &error) {
        EXPECT_EQ(error.message(), "auth blob write failed");
        // A token-persistence failure prints under that name in logs and reports.
        EXPECT_STREQ(error.what(), "TokenPersistException: auth blob write failed");
        EXPECT_EQ(exceptionMessage(std::make_exception_ptr(error)),
                  QStringLiteral("TokenPersistException: auth blob write failed"));
        ASSERT_TRUE(error.cause());
        // The key store's exception travels inside the storage's own and keeps its type, so a
        // caller can still tell what went wrong underneath.
        EXPECT_THROW(std::rethrow_exception(error.cause()), KeyStoreError);
    }
    // The failure does not block the lock.
    EXPECT_EQ(finish(storage.updateTokens("n", false, std::nullopt, {}, "r")), TokenPersistOutcome::patched);
}

TEST_F(SecureStorageTest, updateTokensLogsItsRefusals)
{
    LogCapture log;
    finish(storage.updateTokens("n", false, std::nullopt, {}, "r"));
    EXPECT_TRUE(log.contains("[SecureStorage] updateTokens without a stored session"));
    store->put(scopedKey(serverA), blobText("A"));
    // An entry now exists, so this refusal can come only from the session check and not from a
    // missing session.
    finish(storage.updateTokens("n", false, std::nullopt, [] { return false; }, "r"));
    EXPECT_TRUE(log.contains("[SecureStorage] updateTokens declined: session ended"));
}

// ---- User updates and clearing

TEST_F(SecureStorageTest, updateUserWritesOnlyOverTheSameUser)
{
    struct Case {
        const char *name;
        std::optional<QString> storedId;
        QString givenId;
        bool written;
    };
    const std::vector<Case> cases{
        {"same user", "A", "A", true},
        {"another user", "A", "B", false},
        {"nothing stored", {}, "A", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        store->inner = InMemoryKeyStore();
        if (c.storedId)
            store->put(scopedKey(serverA), blobText(*c.storedId, "keep-a", "keep-r"));
        const auto given = sampleUser(c.givenId, QStringLiteral("Renamed"));

        EXPECT_EQ(finish(storage.updateUser(given)), c.written);
        const auto after = stored();
        // One comparison covers both results: the given user must be stored when the update
        // reports true, and must not be when it reports false.
        EXPECT_EQ(after && after->user == given, c.written);
        if (after) {
            // Holds for written and refused updates alike, as updating the user never touches the
            // tokens.
            EXPECT_EQ(after->accessToken, "keep-a");
        }
    }
}

TEST_F(SecureStorageTest, clearAuthDataDeletesEveryAuthEntryInOrder)
{
    store->put(scopedKey(serverA), blobText("A"));
    store->put("user_json", userText("A"));
    store->put(QStringLiteral("pending_session_revocation_v1:x"), "rt");
    finish(storage.clearAuthData());

    // Five removals although only two of these keys exist: clearing does not look first, so it
    // leaves no older layout behind for a later read to move back.
    const std::vector<QString> expected{"remove " + scopedKey(serverA), "remove auth_data_v1", "remove access_token",
                                        "remove refresh_token", "remove user_json"};
    EXPECT_EQ(store->calls, expected);
    EXPECT_EQ(store->entries().size(), 1u); // revocations are not auth entries
}

// ---- The lock

TEST_F(SecureStorageTest, lockedOperationsRunOneAtATimeInCallOrder)
{
    store->put(scopedKey(serverA), blobText("A"));
    // Slow reads make the order visible. Without the lock, the save, which reads nothing, would
    // write during the update's read, and the update would then put A back over it.
    store->readDelay = 100ms;

    auto update = storage.updateTokens("refreshed", false, std::nullopt, {}, "r2");
    auto save = storage.saveAuthData("signed-in", "r3", sampleUser("B"));
    auto rename = storage.updateUser(sampleUser("B", QStringLiteral("Bea")));
    auto clear = storage.clearAuthData();
    auto saveAgain = storage.saveAuthData("last", "r4", sampleUser("C"));
    // All five operations are waiting at this point. Running the clock out completes them, and the
    // calls below merely collect results.
    scheduler.runUntilIdle();

    EXPECT_EQ(finish(std::move(update)), TokenPersistOutcome::patched);
    finish(std::move(save));
    // True only because B was saved before: ahead of the save, the rename would have found A and
    // been refused.
    EXPECT_TRUE(finish(std::move(rename)));
    finish(std::move(clear));
    finish(std::move(saveAgain));
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->accessToken, "last");

    const QString key = scopedKey(serverA);
    // Each read is followed by its own write with nothing in between, and the removals stay
    // together, so no operation sees another half done.
    const std::vector<QString> expected{
        "read " + key, "write " + key,             // update: read, then write under A
        "write " + key,                            // save B
        "read " + key, "write " + key,             // rename B
        "remove " + key, "remove auth_data_v1", "remove access_token", "remove refresh_token", "remove user_json",
        "write " + key,                            // save C
    };
    EXPECT_EQ(store->calls, expected);
}

} // namespace
} // namespace quellory


namespace quellory {
namespace {

// A read of corrupt content decides again under the storage's lock after its first read. When the
// storage is gone by then, the read ends as unreadable instead of reaching into the freed storage.
TEST(SecureStorageLifetimeTest, ACorruptReadWhoseStorageIsGoneEndsUnreadable)
{
    VirtualScheduler scheduler;
    auto store = std::make_shared<FaultyKeyStore>(scheduler);
    store->put(QStringLiteral("auth_data_v1@") + ApiConfig::serverScopeKey(serverA), QStringLiteral("{oops"));
    // Keeps the first read pending while the storage is destroyed. The store and the scheduler
    // live on, so that read still completes afterwards.
    store->readDelay = 50ms;
    // The function captures nothing, since serverA is a global, and so cannot dangle once the
    // storage is gone.
    auto storage = std::make_unique<SecureStorage>(store, [] { return serverA; }, scheduler);
    QCoro::Task<AuthBlobRead> reading = storage->readAuthBlob();
    storage.reset();
    scheduler.advance(1s);
    // Not corruptCleared: the corrupt text was seen, but clearing needs the lock, which went away
    // with the storage.
    EXPECT_EQ(runToEnd(std::move(reading)).status, Status::unreadable);
}

} // namespace
} // namespace quellory
