/*
 * Follows when provider state is created, kept and disposed, mostly through a log that builders
 * and their onDispose callbacks write to. Closing the last watcher only makes a provider due for
 * disposal; the scheduler has to run microtasks or advance its virtual time before it goes.
 * Keep-alive settings, links and dependents can hold it longer. Other tests end state at once by a
 * rebuild, a container reset or the container's destruction, and check that handles left over from
 * before notice it.
 */
#include "platform/providers/providers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace quellory;
using namespace std::chrono_literals;

namespace {

class ProviderLifetime : public ::testing::Test {
protected:
    // Logs "build <name>" and "dispose <name>" for every build of a provider.
    template <class Arg> auto tracked(const char *prefix)
    {
        // prefix is kept as a bare pointer, so callers must pass text that outlives the provider,
        // such as a literal.
        return [this, prefix](Ref &ref, const Arg &arg) {
            const auto name = std::string(prefix) + "(" + detail::argText(arg).toStdString() + ")";
            log.push_back("build " + name);
            // The name is copied into the callback because it runs long after this builder has
            // returned.
            ref.onDispose([this, name] { log.push_back("dispose " + name); });
            return int(arg);
        };
    }
    auto trackedPlain(std::string name, int value = 0)
    {
        return [this, name, value](Ref &ref) {
            log.push_back("build " + name);
            ref.onDispose([this, name] { log.push_back("dispose " + name); });
            return value;
        };
    }

    VirtualScheduler scheduler;
    // Must be declared before the container: destroying the container can run onDispose callbacks
    // that still write here.
    std::vector<std::string> log;
    ProviderContainer container{scheduler};
};

} // namespace

TEST_F(ProviderLifetime, FamilyMemberIsDisposedAfterItsLastWatcherGoesUnlessReWatchedInTheSameTurn)
{
    const ProviderFamily<int, int> member("memberProvider", tracked<int>("member"));
    auto first = container.watch(member(1));
    auto second = container.watch(member(1));
    first.close();
    scheduler.runMicrotasks();
    EXPECT_TRUE(container.exists(member(1))); // one watcher left

    second.close();
    // Watching again before the microtasks run cancels the pending disposal. The log below shows
    // one build, so the state was kept and not rebuilt.
    auto again = container.watch(member(1)); // same turn: kept
    scheduler.runMicrotasks();
    EXPECT_TRUE(container.exists(member(1)));

    again.close();
    EXPECT_TRUE(container.exists(member(1))); // disposal waits for the microtask
    scheduler.runMicrotasks();
    EXPECT_FALSE(container.exists(member(1)));
    EXPECT_EQ(log, (std::vector<std::string>{"build member(1)", "dispose member(1)"}));

    EXPECT_EQ(container.read(member(1)), 1); // a later read builds it afresh
    EXPECT_EQ(log.back(), "build member(1)");
}

TEST_F(ProviderLifetime, KeepAliveForADurationAfterTheLastWatcherInVirtualTime)
{
    // The third argument sets how long a member stays after its last watcher has closed.
    const ProviderFamily<int, int> cached("cachedProvider", tracked<int>("cached"), 30s);
    auto watcher = container.watch(cached(7));
    watcher.close();
    scheduler.advance(29s);
    EXPECT_TRUE(container.exists(cached(7)));

    auto returning = container.watch(cached(7)); // back before the time ran out: the timer stops
    scheduler.advance(60s);
    EXPECT_TRUE(container.exists(cached(7)));

    returning.close();
    // The full 30 seconds count from this second close. Time spent after the first close is not
    // carried over.
    scheduler.advance(30s);
    EXPECT_FALSE(container.exists(cached(7)));
    EXPECT_EQ(log, (std::vector<std::string>{"build cached(7)", "dispose cached(7)"}));
}

TEST_F(ProviderLifetime, DependenciesGoWithTheirLastDependentAndKeepAliveLinksHoldThem)
{
    const Provider<int> leaf("leafProvider", trackedPlain("leaf"));
    std::shared_ptr<KeepAliveLink> link;
    // The builder hands its keep-alive link to a variable outside, so the hold lasts after the
    // build and after the last watcher, until the test drops it.
    const Provider<int> pinned("pinnedProvider", [this, &link](Ref &ref) {
        log.push_back("build pinned");
        link = std::make_shared<KeepAliveLink>(ref.keepAlive());
        return 1;
    });
    // leaf and pinned are captured as copies. A copy stands for the same provider, so the outer
    // objects can be used below to ask about the state that this builder mounted.
    const Provider<int> top("topProvider",
                            [leaf, pinned](Ref &ref) { return ref.watch(leaf) + ref.watch(pinned); });
    {
        auto watcher = container.watch(top);
        EXPECT_EQ(watcher.read(), 1);
    }
    // One run takes top and then leaf, which lost its only dependent. pinned was in the same
    // position but has the link.
    scheduler.runMicrotasks();
    EXPECT_FALSE(container.exists(top));
    EXPECT_FALSE(container.exists(leaf));
    EXPECT_TRUE(container.exists(pinned));

    // Dropping the last pointer destroys the link, and that alone releases the provider, with no
    // close() call.
    link.reset();
    scheduler.runMicrotasks();
    EXPECT_FALSE(container.exists(pinned));
}

TEST_F(ProviderLifetime, KeepAliveProvidersLiveAsLongAsTheContainer)
{
    const Provider<int> session("sessionProvider", trackedPlain("session"), KeepAlive::yes);
    EXPECT_EQ(container.read(session), 0);
    scheduler.advance(24h);
    EXPECT_TRUE(container.exists(session));
}

TEST_F(ProviderLifetime, ResetDisposesEverythingInReverseCreationOrderThenStartsFreshWithOverridesKept)
{
    const Provider<int> config("configProvider", trackedPlain("config", 1), KeepAlive::yes);
    const Provider<int> api(
        "apiProvider",
        [this, config](Ref &ref) {
            log.push_back("build api");
            ref.onDispose([this] { log.push_back("dispose api"); });
            return ref.watch(config) * 10;
        },
        KeepAlive::yes);
    const Provider<int> cache("cacheProvider", trackedPlain("cache"), KeepAlive::yes);
    // The replacement builder returns 2 instead of 1, so api gives 2 * 10 = 20. Getting 20 again
    // after the reset proves that the override was kept.
    ProviderContainer root(scheduler, {config.overrideWith(trackedPlain("config", 2))});

    EXPECT_EQ(root.read(api), 20); // builds config first: it was created (mounted) before api
    root.read(cache);
    int heard = 0;
    auto subscription = root.listen(api, [&](const std::optional<int> &, const int &) { ++heard; });
    // Drops the build entries so that the comparison below sees only the order of disposal.
    log.clear();

    root.reset();
    // Reverse order means api goes before config, the provider it was built from.
    EXPECT_EQ(log, (std::vector<std::string>{"dispose cache", "dispose api", "dispose config"}));
    EXPECT_EQ(root.mountedCount(), 0u);
    EXPECT_FALSE(subscription.isActive());
    EXPECT_THROW(subscription.read(), ProviderDisposedError);

    EXPECT_EQ(root.read(api), 20); // fresh state, override still in force
    // Neither the reset nor the fresh build reaches the old listener.
    EXPECT_EQ(heard, 0);
}

TEST_F(ProviderLifetime, DisposedContainerRefusesReadsAndRunsOnDisposeOnce)
{
    const Provider<int> session("sessionProvider", trackedPlain("session"), KeepAlive::yes);
    container.read(session);
    container.dispose();
    // A repeated dispose() must do nothing; the log holds a single dispose entry.
    container.dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"build session", "dispose session"}));
    EXPECT_THROW(container.read(session), ProviderDisposedError);
}

TEST_F(ProviderLifetime, RebuildEndsThePreviousBuildItsOnDisposeRefAndCancelToken)
{
    const auto mode = StateProvider<int>("modeProvider", [](Ref &) { return 0; });
    std::vector<Ref> refs;
    std::vector<CancelToken> tokens;
    const Provider<int> view("viewProvider", [this, mode, &refs, &tokens](Ref &ref) {
        const int m = ref.watch(mode);
        // Stores a copy of the Ref that outlives its build, so the test can see how a stale one
        // behaves after the rebuild.
        refs.push_back(ref);
        tokens.push_back(ref.cancelToken());
        ref.onDispose([this, m] { log.push_back("dispose view " + std::to_string(m)); });
        return m;
    });
    auto keep = container.watch(view);
    // Taken from the first build. The same token turns false once that build ends, so it can be
    // checked later without the Ref.
    const auto alive = refs.front().aliveToken();
    EXPECT_TRUE(alive);
    container.notifier(mode).set(1);

    // Only build 0 has ended. Its callback captured m by value and so logs the old mode.
    EXPECT_EQ(log, (std::vector<std::string>{"dispose view 0"}));
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_FALSE(refs[0].mounted());
    EXPECT_FALSE(alive);
    EXPECT_TRUE(tokens[0].isCancelled());
    EXPECT_TRUE(refs[1].mounted());
    EXPECT_FALSE(tokens[1].isCancelled());
    EXPECT_THROW(refs[0].read(mode), ProviderDisposedError);
    refs.clear();
}

TEST_F(ProviderLifetime, KeptStateOutlivesRebuildsAndGoesWithTheProvider)
{
    const auto mode = StateProvider<int>("modeProvider", [](Ref &) { return 0; });
    // Weak pointers, so the test's own record does not keep the vector alive and expiry can be
    // observed.
    std::vector<std::weak_ptr<std::vector<int>>> seen;
    const Provider<int> builds("buildsProvider", [mode, &seen](Ref &ref) {
        // Each rebuild gets the same vector back, so its size counts the builds: three entries, 0,
        // 1 and 2, after two changes.
        const auto kept = ref.kept<std::vector<int>>();
        kept->push_back(ref.watch(mode));
        seen.push_back(kept);
        return int(kept->size());
    });
    auto keep = container.watch(builds);
    container.notifier(mode).set(1);
    container.notifier(mode).set(2);
    EXPECT_EQ(container.read(builds), 3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.front().lock(), seen.back().lock());
    EXPECT_EQ(*seen.back().lock(), (std::vector<int>{0, 1, 2}));

    keep.close();
    scheduler.runMicrotasks();
    EXPECT_TRUE(seen.back().expired());
    EXPECT_EQ(container.read(builds), 1); // built afresh: nothing kept from before

    // A provider can keep one type of state; asking for a second type makes the build throw.
    const Provider<int> twoKinds("twoKindsProvider", [](Ref &ref) {
        ref.kept<int>();
        ref.kept<QString>();
        return 0;
    });
    EXPECT_THROW(container.read(twoKinds), std::logic_error);
}

TEST_F(ProviderLifetime, CallbacksMayCloseTheirOwnSubscriptionAndResetTheContainerWhileNotified)
{
    const auto auth = StateProvider<bool>(
        "authProvider", [](Ref &) { return true; }, KeepAlive::yes);
    const Provider<int> profile("profileProvider", trackedPlain("profile"));
    const Provider<QString> greeting("greetingProvider", [profile, auth](Ref &ref) {
        ref.watch(profile);
        return ref.watch(auth) ? QStringLiteral("hello") : QStringLiteral("bye");
    });
    auto keepProfile = container.watch(profile);
    // An optional declared ahead of the callback, so the callback can destroy the very
    // subscription it is called from.
    std::optional<ProviderSubscription<QString>> greetingSubscription;
    std::vector<std::string> seen;
    greetingSubscription =
        container.listen(greeting, [&](const std::optional<QString> &, const QString &next) {
            seen.push_back(next.toStdString());
            greetingSubscription.reset(); // destroys the subscription whose callback is running
        });
    // Ignores the sign-out and resets on the later sign-in, so the reset happens while auth is
    // still delivering its change.
    auto signIn = container.listen(auth, [&](const std::optional<bool> &, const bool &signedIn) {
        if (signedIn)
            container.reset(); // a new session replaces the root scope, from inside a notification
    });

    container.notifier(auth).set(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"bye"}));
    EXPECT_FALSE(greetingSubscription.has_value());
    scheduler.runUntilIdle();
    // Its only subscription destroyed itself, so greeting is disposed, while profile stays because
    // of keepProfile.
    EXPECT_FALSE(container.exists(greeting));

    container.notifier(auth).set(true);
    scheduler.runUntilIdle();
    EXPECT_EQ(container.mountedCount(), 0u);
    EXPECT_FALSE(keepProfile.isActive());
    EXPECT_FALSE(signIn.isActive());
    EXPECT_EQ(log, (std::vector<std::string>{"build profile", "dispose profile"}));
    EXPECT_EQ(container.read(auth), true);
}

TEST_F(ProviderLifetime, ContainerDestroyedWithLiveSubscriptionsLinksAndRefs)
{
    // Held by pointer so the container can be destroyed while the subscriptions, the link and the
    // Ref below still exist.
    auto local = std::make_unique<ProviderContainer>(scheduler);
    const Provider<int> session("sessionProvider", trackedPlain("session"));
    std::optional<Ref> kept;
    const Provider<int> holder("holderProvider", [&kept](Ref &ref) {
        kept = ref;
        return 1;
    });
    auto subscription = local->watch(session);
    auto holderSubscription = local->watch(holder);
    auto link = kept->keepAlive();
    local.reset();

    EXPECT_EQ(log.back(), "dispose session");
    EXPECT_FALSE(subscription.isActive());
    EXPECT_FALSE(kept->mounted());
    EXPECT_THROW(kept->read(session), ProviderDisposedError);
    // Closing handles after their container is gone has to be harmless. The scheduler is then
    // drained so that any work left in its queue runs too.
    link.close();
    subscription.close();
    scheduler.runUntilIdle();
}

TEST_F(ProviderLifetime, ProviderPollsByInvalidatingItselfFromATimerUntilDisposed)
{
    int builds = 0;
    const Provider<int> polled("polledProvider", [&builds](Ref &ref) {
        // The timer is shared with the onDispose callback, which still needs it after the builder
        // returns. The timer's own callback holds a copy of ref for the same reason.
        auto timer =
            std::make_shared<Timer>(ref.scheduler().singleShot(10s, [ref] { ref.invalidateSelf(); }));
        // Runs at each rebuild and at the final disposal, so a build that has ended leaves no
        // timer to fire.
        ref.onDispose([timer] { timer->cancel(); });
        return ++builds;
    });
    std::vector<int> seen;
    auto subscription =
        container.listen(polled, [&](const std::optional<int> &, const int &next) { seen.push_back(next); });
    // The timers fire at 10 and 20 seconds, giving builds 2 and 3. Build 1 is not in the list
    // because listen() was not asked to fire immediately.
    scheduler.advance(25s);
    subscription.close();
    scheduler.advance(60s);
    EXPECT_EQ(seen, (std::vector<int>{2, 3}));
    EXPECT_EQ(builds, 3);
    EXPECT_FALSE(container.exists(polled));
}
