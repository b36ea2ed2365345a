/*
 * Drives the shared-state method channel through a registry, as a caller would, against an
 * in-memory store that logs each store call and can block a save on a semaphore. One event log
 * takes the store's notes, the "changed" callback and markers set by the tests, so its order shows
 * what happened before what. Bad arguments must be refused without the worker, while store work
 * must run on the worker in the order of the calls. The last test drops the registry in the middle
 * of a save.
 */
#include "shell/channels/shared_state_channel.h"

#include "shell/channels/shell_channel_codec.h"
#include "tests/shell/channels/channel_fakes.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace quellory {
namespace {

using testing::callChannel;
using testing::cborMap;
using testing::EventLog;

constexpr auto channel = shell_channels::sharedState;

// The in-memory store that also notes every call with the thread's name, and can hold saves
// until released.
class ObservedStore : public InMemorySharedStateStore {
public:
    // The event is noted before the wait, so a held save already stands in the log while the
    // stored tokens are still the old ones. The wait blocks the calling thread, which is the
    // worker's during channel calls, and one release lets exactly one save through.
    bool saveTokens(const QString &accessToken, const QString &refreshToken) override
    {
        note(QStringLiteral("save ") + accessToken);
        if (gate)
            gate->acquire();
        return InMemorySharedStateStore::saveTokens(accessToken, refreshToken);
    }
    std::optional<StoredTokens> loadTokens() override
    {
        note(QStringLiteral("load"));
        return InMemorySharedStateStore::loadTokens();
    }
    bool clearTokens() override
    {
        note(QStringLiteral("clear"));
        return InMemorySharedStateStore::clearTokens();
    }
    void setServerUrl(const QString &url) override
    {
        note(QStringLiteral("url ") + url);
        InMemorySharedStateStore::setServerUrl(url);
    }

    // Store calls arrive on the worker while the test thread may be reading, hence the mutex
    // around the names. Only events that pass through here leave a thread name; "changed" and
    // "reply" are added straight to the log and leave none.
    void note(const QString &event)
    {
        log.add(event);
        const QMutexLocker lock(&m_threadMutex);
        threadNames << QThread::currentThread()->objectName();
    }
    // Hands out a copy made under the lock, so the caller can walk the list without holding it.
    QStringList seenThreads() const
    {
        const QMutexLocker lock(&m_threadMutex);
        return threadNames;
    }

    EventLog log;
    // Null means that saves are not held. Set it before the call it should hold, because the
    // worker reads the pointer without a lock.
    std::shared_ptr<QSemaphore> gate;

private:
    mutable QMutex m_threadMutex;
    QStringList threadNames;
};

QCborValue tokenArguments(const QString &access, const QString &refresh)
{
    return cborMap({{"accessToken", access}, {"refreshToken", refresh}});
}

class SharedStateChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback keeps a bare pointer into the store, so the store has to outlive the
        // registration.
        shared_state_channel::registerOn(registry, store,
                                         [log = &store->log] { log->add(QStringLiteral("changed")); });
    }

    // Runs the call to its end before returning, so a test that must have a call in flight uses
    // invokeMethod on the registry instead.
    testing::CallOutcome call(const char *method, const QCborValue &arguments = {})
    {
        return callChannel(registry, channel, QString::fromLatin1(method), arguments);
    }

    // Declared before the registry, so it is destroyed after it; the registered callback points
    // into this object.
    std::shared_ptr<ObservedStore> store = std::make_shared<ObservedStore>();
    MethodChannelRegistry registry;
};

TEST_F(SharedStateChannelTest, ArgumentMapsCountOnlyWhenEveryValueIsAString)
{
    struct Case {
        const char *name;
        const char *method;
        QCborValue arguments;
        const char *message;
    };
    // The first two rows hold two good tokens and still fail: one extra value that is not a string
    // spoils the whole map. The later rows cover a wrong type, a missing key, no map at all and an
    // empty map, and each method has its own message.
    const Case cases[] = {
        {"null beside both tokens", "syncTokens",
         cborMap({{"accessToken", QStringLiteral("a")},
                  {"refreshToken", QStringLiteral("r")},
                  {"extra", nullptr}}),
         "Missing token arguments"},
        {"number beside both tokens", "syncTokens",
         cborMap({{"accessToken", QStringLiteral("a")}, {"refreshToken", QStringLiteral("r")}, {"n", 1}}),
         "Missing token arguments"},
        {"token as a number", "syncTokens",
         cborMap({{"accessToken", 5}, {"refreshToken", QStringLiteral("r")}}), "Missing token arguments"},
        {"one token only", "syncTokens", cborMap({{"accessToken", QStringLiteral("a")}}),
         "Missing token arguments"},
        {"no arguments", "syncTokens", QCborValue(), "Missing token arguments"},
        {"a list", "syncTokens", QCborArray{QStringLiteral("a"), QStringLiteral("r")},
         "Missing token arguments"},
        {"empty map", "syncServerUrl", QCborMap(), "Missing url argument"},
        {"null url", "syncServerUrl", cborMap({{"url", nullptr}}), "Missing url argument"},
        {"url beside a boolean", "syncServerUrl",
         cborMap({{"url", QStringLiteral("https://x")}, {"b", true}}), "Missing url argument"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = call(c.method, c.arguments);
        EXPECT_EQ(outcome.errorCode, QStringLiteral("INVALID_ARGS"));
        EXPECT_EQ(outcome.errorMessage, QString::fromLatin1(c.message));
        EXPECT_TRUE(outcome.errorDetails.isUndefined() || outcome.errorDetails.isNull());
    }
    // Argument errors never reach the store nor count as a change.
    EXPECT_TRUE(store->log.events().isEmpty());
}

// The save occupies the worker until the gate opens, and the gate opens only after the second call
// has been answered. If the argument check were queued behind the save, the second call would wait
// for a release that comes after it, and the test would hang.
TEST_F(SharedStateChannelTest, ArgumentErrorsAreAnsweredWhileTheWorkerIsBusy)
{
    store->gate = std::make_shared<QSemaphore>();
    auto pending = registry.invokeMethod(QString::fromLatin1(channel), QStringLiteral("syncTokens"),
                                         tokenArguments(QStringLiteral("a1"), QStringLiteral("r1")));
    const auto rejected = call("syncServerUrl", QCborMap());
    EXPECT_EQ(rejected.errorCode, QStringLiteral("INVALID_ARGS"));

    // One permit is enough, as only one save was started; the refused call never asks for one.
    store->gate->release();
    testing::runToEnd(std::move(pending));
    EXPECT_EQ(store->tokens(), (StoredTokens{QStringLiteral("a1"), QStringLiteral("r1")}));
}

TEST_F(SharedStateChannelTest, GetTokensWithNothingStoredAnswersNoValue)
{
    const auto outcome = call("getTokens");
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_FALSE(outcome.value.isMap());
    // Undefined and null both count as no value, so the test does not tie the reply to one of the
    // two.
    EXPECT_TRUE(outcome.value.isUndefined() || outcome.value.isNull());
    // Reading is not a change.
    EXPECT_EQ(store->log.events(), QStringList{QStringLiteral("load")});
}

TEST_F(SharedStateChannelTest, StoreWorkRunsOnTheSharedStateWorkerAndChangesAreReportedBeforeTheReply)
{
    ASSERT_TRUE(call("syncTokens", tokenArguments(QStringLiteral("a"), QStringLiteral("r"))).succeeded());
    // Added only once the call has returned, so a "changed" that came after the reply would land
    // behind this marker and break the comparison below.
    store->log.add(QStringLiteral("reply"));
    ASSERT_TRUE(
        call("syncServerUrl", cborMap({{"url", QStringLiteral("https://example.test")}})).succeeded());
    store->log.add(QStringLiteral("reply"));
    ASSERT_TRUE(call("clearTokens").succeeded());
    store->log.add(QStringLiteral("reply"));

    EXPECT_EQ(store->log.events(),
              (QStringList{QStringLiteral("save a"), QStringLiteral("changed"), QStringLiteral("reply"),
                           QStringLiteral("url https://example.test"), QStringLiteral("changed"),
                           QStringLiteral("reply"), QStringLiteral("clear"), QStringLiteral("changed"),
                           QStringLiteral("reply")}));
    // Three names are expected here, from the save, the url and the clear. An empty list would
    // pass this loop, but the comparison of events above already proves that the store was called.
    for (const QString &thread : store->seenThreads())
        EXPECT_EQ(thread, QString::fromLatin1(shared_state_channel::workerName));
    EXPECT_EQ(store->serverUrl(), QStringLiteral("https://example.test"));
    EXPECT_FALSE(store->tokens().has_value());
}

TEST_F(SharedStateChannelTest, KeychainFailuresNameTheMethodAndStillReportTheChange)
{
    struct Case {
        const char *method;
        QCborValue arguments;
        const char *message;
    };
    // Both failures are switched on up front, since each row uses only the one that belongs to its
    // method.
    store->setFailSaves(true);
    store->setFailClears(true);
    const Case cases[] = {
        {"syncTokens", tokenArguments(QStringLiteral("a"), QStringLiteral("r")), "syncTokens failed"},
        {"clearTokens", QCborValue(), "clearTokens failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        // Without this marker the second row could pass on the "changed" left by the first, if its
        // own call had logged nothing.
        store->log.add(QStringLiteral("before"));
        const auto outcome = call(c.method, c.arguments);
        EXPECT_EQ(outcome.errorCode, QStringLiteral("KEYCHAIN"));
        EXPECT_EQ(outcome.errorMessage, QString::fromLatin1(c.message));
        EXPECT_TRUE(outcome.errorDetails.isUndefined() || outcome.errorDetails.isNull());
        EXPECT_EQ(store->log.events().last(), QStringLiteral("changed"));
    }
    // The next call starts afresh.
    store->setFailSaves(false);
    EXPECT_TRUE(call("syncTokens", tokenArguments(QStringLiteral("a"), QStringLiteral("r"))).succeeded());
}

// Collects the answers of calls in the order they arrive, noting the thread they arrive on.
QCoro::Task<bool> collect(QCoro::Task<QCborValue> call, QString name,
                          std::vector<std::pair<QString, QCborValue>> *answers, bool *onCallerThread)
{
    // The task and the name are taken by value, so the coroutine frame owns them while it is
    // suspended; references to the caller's temporaries would dangle. The two pointers must stay
    // valid until the coroutine has ended.
    QCborValue value = co_await call;
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        *onCallerThread = false;
    answers->emplace_back(name, value);
    co_return true;
}

// All 40 calls are started before one is waited for, so saves and reads pile up on the worker. If
// a read overtook its save, or two answers changed places, the names or the token values below
// would not match.
TEST_F(SharedStateChannelTest, QuickCallsAreServedAndAnsweredInTheOrderTheyArrive)
{
    constexpr int pairs = 20;
    std::vector<std::pair<QString, QCborValue>> answers;
    bool onCallerThread = true;
    std::vector<QCoro::Task<bool>> calls;
    const QString channelName = QString::fromLatin1(channel);
    for (int i = 0; i < pairs; ++i) {
        const QString access = QStringLiteral("a%1").arg(i);
        const QString refresh = QStringLiteral("r%1").arg(i);
        calls.push_back(collect(
            registry.invokeMethod(channelName, QStringLiteral("syncTokens"), tokenArguments(access, refresh)),
            QStringLiteral("sync %1").arg(i), &answers, &onCallerThread));
        calls.push_back(collect(registry.invokeMethod(channelName, QStringLiteral("getTokens")),
                                QStringLiteral("get %1").arg(i), &answers, &onCallerThread));
    }
    // Which task is waited for first has no bearing on the result: the answers are listed in the
    // order in which the coroutines resume, not in the order of this loop.
    for (auto &pending : calls)
        testing::runToEnd(std::move(pending));

    // Has to be an ASSERT, because the loop below indexes without a check. Each round adds two
    // answers: for i = 3, the sync is at index 6 and its read at index 7.
    ASSERT_EQ(answers.size(), std::size_t(pairs * 2));
    EXPECT_TRUE(onCallerThread);
    for (int i = 0; i < pairs; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers[2 * i].first, QStringLiteral("sync %1").arg(i));
        EXPECT_EQ(answers[2 * i + 1].first, QStringLiteral("get %1").arg(i));
        // Each read sees the pair saved just before it.
        const QCborMap tokens = answers[2 * i + 1].second.toMap();
        EXPECT_EQ(tokens.value(QStringLiteral("accessToken")).toString(), QStringLiteral("a%1").arg(i));
        EXPECT_EQ(tokens.value(QStringLiteral("refreshToken")).toString(), QStringLiteral("r%1").arg(i));
    }
}

TEST_F(SharedStateChannelTest, UnknownMethodsGetTheNotImplementedReplyWithoutTouchingTheStore)
{
    // One letter short of "syncTokens" and with valid arguments, so only an exact match of the
    // method name gives the expected reply.
    const auto outcome = call("syncToken", tokenArguments(QStringLiteral("a"), QStringLiteral("r")));
    EXPECT_EQ(outcome.errorCode, testing::notImplementedCode);
    EXPECT_TRUE(store->log.events().isEmpty());
}

// Builds its own registry on the heap instead of using the fixture, because it has to destroy the
// registry while a call is still open. It also registers without a change callback, which may be
// left out.
TEST(SharedStateChannelLifetime, RegistryGoneWithACallQueuedFinishesTheWorkWithoutLeaking)
{
    auto store = std::make_shared<ObservedStore>();
    store->gate = std::make_shared<QSemaphore>();
    auto registry = std::make_unique<MethodChannelRegistry>();
    shared_state_channel::registerOn(*registry, store);
    auto pending = registry->invokeMethod(QString::fromLatin1(channel), QStringLiteral("syncTokens"),
                                          tokenArguments(QStringLiteral("a"), QStringLiteral("r")));
    QCoreApplication::processEvents(); // delivered: the save now waits on the worker
    // The order matters: the save is blocked on the gate while the registry goes away, and only
    // then may it continue. Releasing first could let the save finish early, and the case would no
    // longer be tested.
    registry.reset();
    store->gate->release();
    // The pending task must still come to an end with its registry gone. Its reply is not checked;
    // what counts is that the save reached the store.
    testing::runToEnd(std::move(pending));
    EXPECT_EQ(store->tokens(), (StoredTokens{QStringLiteral("a"), QStringLiteral("r")}));
}

} // namespace
} // namespace quellory
