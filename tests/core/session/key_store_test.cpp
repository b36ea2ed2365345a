#include "core/session/key_store.h"
#include "core/session/secure_storage.h"

#include "platform/log/log.h"
#include "tests/core/session/session_test_support.h"
#include "tests/support/run_task.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::FaultyKeyStore;
using testing::runToEnd;

// The listing contract every store must keep, whether it lists natively or through an index.
void expectListingByPrefix(KeyStore &store)
{
    const QString revocation = QString::fromLatin1(pendingSessionRevocationPrefix);
    runToEnd(store.write(revocation + "a", "token-a"));
    runToEnd(store.write(revocation + "b", "token-b"));
    runToEnd(store.write(revocation + "c", "token-c"));
    runToEnd(store.write("auth_data_v1@x", "blob"));
    runToEnd(store.write(revocation + "a", "token-a2")); // rewritten, listed once
    runToEnd(store.remove(revocation + "b"));
    runToEnd(store.remove(revocation + "never-written"));

    const std::map<QString, QString> expected{{revocation + "a", "token-a2"}, {revocation + "c", "token-c"}};
    EXPECT_EQ(runToEnd(store.readAll(revocation)), expected);
    EXPECT_EQ(runToEnd(store.read(revocation + "b")), std::nullopt);
    EXPECT_EQ(runToEnd(store.read("auth_data_v1@x")), std::optional<QString>("blob"));
}

TEST(KeyStore, listsByPrefixInMemoryAndThroughAnIndex)
{
    {
        SCOPED_TRACE("in memory");
        InMemoryKeyStore store;
        expectListingByPrefix(store);
    }
    {
        SCOPED_TRACE("indexed");
        auto inner = std::make_shared<InMemoryKeyStore>();
        IndexedKeyStore store(inner);
        expectListingByPrefix(store);
        // The index lives in the inner store itself, so it survives a restart.
        IndexedKeyStore reopened(inner);
        EXPECT_EQ(runToEnd(reopened.readAll(QString::fromLatin1(pendingSessionRevocationPrefix))).size(), 2u);
    }
}

TEST(KeyStore, pendingRevocationsAreEveryEntryUnderTheirPrefix)
{
    auto store = std::make_shared<IndexedKeyStore>(std::make_shared<InMemoryKeyStore>());
    runToEnd(store->write("pending_session_revocation_v1:d1", "r1"));
    runToEnd(store->write("pending_session_revocation_v2:d2", "other version"));
    runToEnd(store->write("auth_data_v1", "blob"));
    const std::map<QString, QString> expected{{"pending_session_revocation_v1:d1", "r1"}};
    EXPECT_EQ(runToEnd(readPendingSessionRevocations(store)), expected);
}

TEST(KeyStore, indexSurvivesConcurrentWritesAndUnreadableIndexText)
{
    VirtualScheduler scheduler;
    auto inner = std::make_shared<FaultyKeyStore>(scheduler);
    inner->readDelay = std::chrono::milliseconds(10); // index reads overlap unless serialised
    IndexedKeyStore store(inner);
    std::vector<QCoro::Task<>> writes;
    for (const char *key : {"p:1", "p:2", "p:3"})
        writes.push_back(store.write(key, "v"));
    scheduler.runUntilIdle();
    for (auto &write : writes)
        runToEnd(std::move(write));
    inner->readDelay = {};
    EXPECT_EQ(runToEnd(store.readAll("p:")).size(), 3u);

    inner->put(QString::fromLatin1(IndexedKeyStore::indexKey), "not json");
    LogCapture log;
    EXPECT_TRUE(runToEnd(store.readAll("p:")).empty());
    EXPECT_TRUE(log.contains("[KeyStore] unreadable key index, starting a new one"));
}

TEST(SecretServiceKeyStore, withoutASecretServiceTheSessionStaysInMemory)
{
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quellory-test-bus");
    LogCapture log;
    auto store = runToEnd(openSystemKeyStore());
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);

    EXPECT_TRUE(std::dynamic_pointer_cast<InMemoryKeyStore>(store));
    int lines = 0;
    for (const auto &line : log.lines())
        lines += line.contains("the session is kept in memory only") ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

// Against the throwaway keyring of the test run's desktop (scripts/test).
TEST(SecretServiceKeyStore, roundTripsAndListsThroughTheIndex)
{
    if (qEnvironmentVariable("QUELLORY_KEYRING_TEST") != "1")
        GTEST_SKIP() << "no throwaway unlocked Secret Service here (scripts/test starts one)";
    LogCapture log;
    auto store = runToEnd(openSystemKeyStore());
    ASSERT_FALSE(log.contains("kept in memory only")) << "the Secret Service did not answer";
    ASSERT_TRUE(std::dynamic_pointer_cast<IndexedKeyStore>(store));

    const QString key = "quellory-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    EXPECT_EQ(runToEnd(store->read(key)), std::nullopt);
    runToEnd(store->write(key, "secret value ü"));
    EXPECT_EQ(runToEnd(store->read(key)), std::optional<QString>("secret value ü"));
    EXPECT_EQ(runToEnd(store->readAll(key)).size(), 1u);
    runToEnd(store->remove(key));
    EXPECT_EQ(runToEnd(store->read(key)), std::nullopt);
    EXPECT_TRUE(runToEnd(store->readAll(key)).empty());
    runToEnd(store->remove(key)); // removing a missing entry is no failure

    // The raw store cannot list.
    EXPECT_THROW(runToEnd(makeSecretServiceKeyStore()->readAll("x")), KeyStoreError);
}

} // namespace
} // namespace quellory
