// The recent-searches list: its rule for adding, where it is kept per user, and how the older
// device-wide list is carried over.

#include "app/search/recent_searches.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/local_preferences.h"
#include "core/store/cache_boot_scope.h"
#include "platform/async/scheduler.h"
#include "platform/log/log.h"
#include "tests/support/run_task.h"

#include "test_user.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quellory {
namespace {

// Drives the recent-searches list through a provider container in which sign-in state and
// preferences are test doubles, and compares what is shown with what is stored. A sign-in or
// sign-out takes effect once the virtual scheduler has run its microtasks, so the helpers that
// change the user do both in one call. Adding and clearing are tasks that a test runs to their end
// before it looks at the list or the store. The preferences double can be told to fail, and tests
// can reach past it to the in-memory store to prepare or inspect keys.
const QString kLegacy = QString::fromLatin1(kLegacyRecentSearchesKey);
const QString kLastActive = QString::fromLatin1(CacheBootScope::lastActiveUserKey);

class FakeAuth final : public AuthStateNotifier {
public:
    AuthState build(Ref &) override { return AuthState::signedOut(); }
    void set(AuthState state) { setState(std::move(state)); }
};

// Preferences whose writes can be made to fail.
class FlakyPreferences final : public LocalPreferences {
public:
    // Not a coroutine, as it has no co_await or co_return: the throw leaves from the call itself,
    // before there is a task to await. The same holds for set and remove.
    QCoro::Task<std::optional<QVariant>> get(QString key) override
    {
        if (failReads)
            throw std::runtime_error("disk gone");
        return inner.get(std::move(key));
    }
    QCoro::Task<> set(QString key, QVariant value) override
    {
        if (failWrites)
            throw std::runtime_error("disk full");
        return inner.set(std::move(key), std::move(value));
    }
    // Shares the write switch with set, so one flag makes both adding and clearing fail.
    QCoro::Task<> remove(QString key) override
    {
        if (failWrites)
            throw std::runtime_error("disk full");
        return inner.remove(std::move(key));
    }
    QCoro::Task<QStringList> keys() override { return inner.keys(); }

    // Reads the inner map directly, so it works while failReads is set. An absent key gives
    // nullopt and a stored empty list gives an empty list, which lets a test tell a removed key
    // from an emptied one.
    std::optional<QStringList> stored(const QString &key) const
    {
        const auto found = inner.values().find(key);
        return found == inner.values().end() ? std::nullopt : std::optional(found->second.toStringList());
    }
    // Writes to the inner store, past failWrites, and returns only when the value is there.
    void put(const QString &key, QVariant value) { testing::runToEnd(inner.set(key, std::move(value))); }

    // Open to the tests so that they can replace the whole store or check that it holds no key.
    InMemoryLocalPreferences inner;
    bool failReads = false;
    bool failWrites = false;
};

// Entries are compared whole and without regard to case. Adding "Budget" to "budget review",
// "BUDGET", "plans" removes "BUDGET", keeps "budget review" because it merely starts the same way,
// and puts the newly typed spelling first.
TEST(RecentSearchesRuleTest, AddingKeepsNewestFirstTrimmedDistinctAndAtMostSix)
{
    const struct {
        const char *name;
        QStringList before;
        QString query;
        QStringList after;
    } cases[] = {
        {"a case variant goes, a longer entry stays",
         {"budget review", "BUDGET", "plans"},
         "Budget",
         {"Budget", "budget review", "plans"}},
        {"a seventh query drops the oldest",
         {"f", "e", "d", "c", "b", "a"},
         "g",
         {"g", "f", "e", "d", "c", "b"}},
        {"a repeat moves to the front without growing", {"x", "y", "z"}, "Z", {"Z", "x", "y"}},
        {"surrounding spaces are trimmed", {"x"}, "  trip  ", {"trip", "x"}},
        {"only spaces change nothing", {"x"}, "   ", {"x"}},
        {"the first query", {}, "q", {"q"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(withRecentQuery(c.before, c.query), c.after);
    }
    // The key is spelled out here because lists already saved under it would no longer be found if
    // it changed.
    EXPECT_EQ(recentSearchesStorageKey(QStringLiteral("u1")), QStringLiteral("search_recent_queries_u1"));
}

class RecentSearchesTest : public ::testing::Test {
protected:
    // Runs as the initializer of the container member, so the scheduler and preferences it uses
    // have to be declared before that member.
    ProviderContainer makeContainer()
    {
        return ProviderContainer(scheduler,
                                 {authStateProvider.overrideWith([] { return std::make_unique<FakeAuth>(); }),
                                  sessionPreferencesProvider.overrideWithValue(preferences)});
    }
    // The cast holds because makeContainer overrides the auth provider with a FakeAuth. Without
    // the microtask run the list would still be that of the user before.
    void signIn(const QString &userId)
    {
        static_cast<FakeAuth &>(container.notifier(authStateProvider))
            .set(testing::searchUserSignedIn(userId));
        scheduler.runMicrotasks();
    }
    void signOut()
    {
        static_cast<FakeAuth &>(container.notifier(authStateProvider)).set(AuthState::signedOut());
        scheduler.runMicrotasks();
    }
    RecentSearches &recent() { return container.notifier(recentSearchesProvider); }
    QStringList shown() { return container.read(recentSearchesProvider); }

    // Order matters in both directions: the container is built from the two members above it, and
    // the watcher, declared last, is destroyed before the container it listens to.
    VirtualScheduler scheduler;
    std::shared_ptr<FlakyPreferences> preferences = std::make_shared<FlakyPreferences>();
    ProviderContainer container = makeContainer();
    // Quick find's idle view keeps the list watched.
    ProviderSubscription<QStringList> watcher =
        container.listen(recentSearchesProvider, [](const auto &, const auto &) {});
};

TEST_F(RecentSearchesTest, TheOlderDeviceListMovesOnlyToTheUserWhoLastUsedTheDevice)
{
    const struct {
        const char *name;
        std::optional<QString> lastActiveUser;
        std::optional<QStringList> ownList;
        QStringList legacy;
        QStringList shownAfter;
    } cases[] = {
        {"the last active user takes it over",
         QStringLiteral("u1"),
         std::nullopt,
         {"tax", "trip"},
         {"tax", "trip"}},
        {"another user's list is dropped", QStringLiteral("u2"), std::nullopt, {"tax", "trip"}, {}},
        {"without a last active user it is dropped", std::nullopt, std::nullopt, {"tax", "trip"}, {}},
        {"the user's own list wins", QStringLiteral("u1"), QStringList{"mine"}, {"tax"}, {"mine"}},
        {"an empty older list moves nothing", QStringLiteral("u1"), std::nullopt, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the signIn below a real change of user. With u1 still signed in from the case
        // before, nothing would call for the newly prepared keys to be read.
        signOut();
        preferences->inner = {};
        // Written even when the list is empty, so the last case starts with a key that exists and
        // still has to be gone afterwards.
        preferences->put(kLegacy, c.legacy);
        if (c.lastActiveUser)
            preferences->put(kLastActive, *c.lastActiveUser);
        if (c.ownList)
            preferences->put(recentSearchesStorageKey(QStringLiteral("u1")), *c.ownList);

        signIn(QStringLiteral("u1"));
        EXPECT_EQ(shown(), c.shownAfter);
        // The older key goes in every case, also when its list is dropped, so a later user cannot
        // pick it up.
        EXPECT_FALSE(preferences->stored(kLegacy));
        // An absent key counts as an empty list here, so the cases that move nothing do not fix
        // which of the two is left.
        EXPECT_EQ(preferences->stored(recentSearchesStorageKey(QStringLiteral("u1"))).value_or(QStringList()),
                  c.shownAfter);
        // In the second case the marker names u2, yet the list is dropped and not filed under u2.
        EXPECT_FALSE(preferences->stored(recentSearchesStorageKey(QStringLiteral("u2"))));
    }
}

QCoro::Task<std::optional<QString>> u1BeforeSession()
{
    co_return QStringLiteral("u1");
}

QCoro::Task<std::optional<QString>> u2BeforeSession()
{
    co_return QStringLiteral("u2");
}

// The cache rewrites the marker when the new user's cache opens; the owner start-up read before that wins.
TEST(RecentSearchesOwnerTest, TheOwnerReadBeforeTheSessionDecidesOverTheMovedMarker)
{
    const struct {
        const char *name;
        LastActiveUserReader before;
        QStringList shownAfter;
    } cases[] = {
        {"someone else used the device before", u2BeforeSession, {}},
        {"the same user used it before", u1BeforeSession, {"tax"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualScheduler scheduler;
        auto preferences = std::make_shared<FlakyPreferences>();
        preferences->put(kLegacy, QStringList{"tax"});
        preferences->put(kLastActive, QStringLiteral("u1"));
        // Built per case and not taken from the fixture, because the overridden reader is fixed
        // when the container is made.
        ProviderContainer container(
            scheduler, {authStateProvider.overrideWith([] { return std::make_unique<FakeAuth>(); }),
                        sessionPreferencesProvider.overrideWithValue(preferences),
                        lastActiveUserBeforeSessionProvider.overrideWithValue(c.before)});
        auto watcher = container.listen(recentSearchesProvider, [](const auto &, const auto &) {});
        static_cast<FakeAuth &>(container.notifier(authStateProvider)).set(testing::searchUserSignedIn("u1"));
        scheduler.runMicrotasks();
        EXPECT_EQ(container.read(recentSearchesProvider), c.shownAfter);
        EXPECT_FALSE(preferences->stored(kLegacy));
    }
}

TEST_F(RecentSearchesTest, EachUserKeepsTheirOwnListAcrossSignIns)
{
    signIn(QStringLiteral("u1"));
    testing::runToEnd(recent().add(QStringLiteral("budget")));
    testing::runToEnd(recent().add(QStringLiteral(" plans ")));
    EXPECT_EQ(shown(), QStringList({"plans", "budget"}));
    EXPECT_EQ(preferences->stored(recentSearchesStorageKey(QStringLiteral("u1"))),
              QStringList({"plans", "budget"}));

    // Goes from one user straight to the next, with no sign-out between, and nothing of u1's list
    // may remain.
    signIn(QStringLiteral("u2"));
    EXPECT_TRUE(shown().isEmpty());
    testing::runToEnd(recent().add(QStringLiteral("gym")));

    signIn(QStringLiteral("u1"));
    EXPECT_EQ(shown(), QStringList({"plans", "budget"}));
    testing::runToEnd(recent().clear());
    EXPECT_TRUE(shown().isEmpty());
    // Clearing removes the key and does not leave an empty list under it.
    EXPECT_FALSE(preferences->stored(recentSearchesStorageKey(QStringLiteral("u1"))));
    EXPECT_EQ(preferences->stored(recentSearchesStorageKey(QStringLiteral("u2"))), QStringList({"gym"}));
}

TEST_F(RecentSearchesTest, SignedOutQueriesStayInMemoryOnly)
{
    signOut();
    testing::runToEnd(recent().add(QStringLiteral("budget")));
    EXPECT_EQ(shown(), QStringList({"budget"}));
    // Checks the whole store and not one key, so a write under any name would show.
    EXPECT_TRUE(preferences->inner.values().empty());
    signIn(QStringLiteral("u1"));
    // What was typed while signed out is not handed to the user who signs in next.
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(RecentSearchesTest, StorageFailuresAreLoggedAndKeepWhatWasShown)
{
    LogCapture log;
    // Signs in while storage still works, so the first logged line comes from the add.
    signIn(QStringLiteral("u1"));
    preferences->failWrites = true;
    // runToEnd passes on what a task throws, so this line also shows that add handles the failed
    // write itself.
    testing::runToEnd(recent().add(QStringLiteral("budget")));
    EXPECT_EQ(shown(), QStringList({"budget"}));
    testing::runToEnd(recent().clear());
    EXPECT_TRUE(shown().isEmpty());
    // Called on the class with the preferences passed in, so it needs no container or signed-in
    // user.
    testing::runToEnd(RecentSearches::clearPersistedHistory(preferences, QStringLiteral("u1")));

    preferences->failWrites = false;
    // Set before u2 signs in, as the sign-in is what triggers the read that has to fail.
    preferences->failReads = true;
    signIn(QStringLiteral("u2"));
    EXPECT_TRUE(shown().isEmpty());

    // One line per failure, in order. The teardown has two keys to remove but logs once.
    EXPECT_EQ(log.lines(), QStringList({"[RecentSearches] Failed to persist search: disk full",
                                        "[RecentSearches] Failed to clear preferences: disk full",
                                        "[RecentSearches] Failed to clear persisted history: disk full",
                                        "[RecentSearches] Failed to load from storage: disk gone"}));
}

TEST_F(RecentSearchesTest, SignOutTeardownRemovesTheUserAndOlderKeys)
{
    preferences->put(recentSearchesStorageKey(QStringLiteral("u1")), QStringList{"a"});
    preferences->put(recentSearchesStorageKey(QStringLiteral("u2")), QStringList{"b"});
    preferences->put(kLegacy, QStringList{"c"});
    testing::runToEnd(RecentSearches::clearPersistedHistory(preferences, QStringLiteral("u1")));
    EXPECT_FALSE(preferences->stored(recentSearchesStorageKey(QStringLiteral("u1"))));
    EXPECT_FALSE(preferences->stored(kLegacy));
    EXPECT_TRUE(preferences->stored(recentSearchesStorageKey(QStringLiteral("u2"))));
}

} // namespace
} // namespace quellory
