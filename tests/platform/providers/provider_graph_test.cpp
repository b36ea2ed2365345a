/*
 * Drives a provider container from end to end: builders read other providers through their Ref,
 * changes made through notifiers travel along those links, and build counters or recorded callback
 * values show how often work ran and in what order. The fixture gives each test a new scheduler
 * and container, while the providers at namespace scope are shared descriptions whose state lives
 * in a container. Listeners hear changes during the set() call itself. Work put off to the end of
 * a turn runs only when the test runs the scheduler's microtasks.
 */
#include "platform/providers/once_after_changes.h"
#include "platform/providers/providers.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quellory;

namespace {

struct Settings {
    QString theme = "light";
    int fontSize = 12;
    // Covers both fields, so a change of theme alone makes two Settings unequal. Code that cares
    // about one field has to narrow its watch with select.
    bool operator==(const Settings &) const = default;
};

// A counter notifier in the app's shape: build() gives the state, methods change it.
class CounterNotifier final : public Notifier<int> {
public:
    int build(Ref &) override { return 10; }
    void increment() { setState(state() + 1); }
    void setSame() { setState(state()); }
};

// The 0 is the starting value in each container. A set() in one container is not seen in another,
// so tests can share this object.
inline const auto counterProvider = StateProvider<int>("counterProvider", [](Ref &) { return 0; });
inline const auto settingsProvider =
    StateProvider<Settings>("settingsProvider", [](Ref &) { return Settings{}; });
inline const auto counterNotifierProvider = NotifierProvider<CounterNotifier>("counterNotifierProvider");

class ProviderGraph : public ::testing::Test {
protected:
    VirtualScheduler scheduler;
    // Declared after the scheduler on purpose: members are destroyed in reverse order, so the
    // container goes before the scheduler it was given.
    ProviderContainer container{scheduler};
    // A key that was never counted reads as 0, so a test can check that a builder has not run yet.
    std::map<std::string, int> builds;
};

} // namespace

TEST_F(ProviderGraph, PlainProviderWatchesAndRebuildsOnlyOnRealChange)
{
    // The builder maps many counter values to the same text: 0 and 2 both give "even", 3 gives
    // "odd". That lets the test separate a rebuild from a real change of result.
    const auto parity = Provider<QString>("parityProvider", [this](Ref &ref) {
        ++builds["parity"];
        return ref.watch(counterProvider) % 2 ? QStringLiteral("odd") : QStringLiteral("even");
    });
    const auto label = Provider<QString>("labelProvider", [this, parity](Ref &ref) {
        ++builds["label"];
        return QStringLiteral("it is ") + ref.watch(parity);
    });
    // With a live watcher on label, a change of the counter is carried through parity at once. The
    // count of 2 for parity below is reached without another read.
    auto keep = container.watch(label);
    EXPECT_EQ(container.read(label), "it is even");

    container.notifier(counterProvider).set(2); // parity rebuilds, stays "even": label must not
    EXPECT_EQ(builds["parity"], 2);
    EXPECT_EQ(builds["label"], 1);

    container.notifier(counterProvider).set(3);
    EXPECT_EQ(container.read(label), "it is odd");
    EXPECT_EQ(builds["label"], 2);
}

TEST_F(ProviderGraph, UnlistenedDependentsRebuildLazilyOnRead)
{
    const auto doubled = Provider<int>("doubledProvider", [this](Ref &ref) {
        ++builds["doubled"];
        return ref.watch(counterProvider) * 2;
    });
    // Only the counter has a watcher. doubled is read but not listened to, so its rebuild can wait
    // until somebody asks for the value.
    auto keep = container.watch(counterProvider);
    EXPECT_EQ(container.read(doubled), 0);
    auto &counter = container.notifier(counterProvider);
    counter.set(1);
    counter.set(2);
    counter.set(3);
    // Three sets cost no build here. The next read does a single one, using the last value: 3 * 2
    // = 6.
    EXPECT_EQ(builds["doubled"], 1);
    EXPECT_EQ(container.read(doubled), 6);
    EXPECT_EQ(builds["doubled"], 2);
}

TEST_F(ProviderGraph, DiamondRebuildsTheBottomOncePerChange)
{
    const auto left = Provider<int>("leftProvider", [](Ref &ref) { return ref.watch(counterProvider) + 1; });
    const auto right =
        Provider<int>("rightProvider", [](Ref &ref) { return ref.watch(counterProvider) * 10; });
    // Depends on the counter by two paths. Were it to rebuild after only one side had changed, a
    // listener would see a mixed sum such as 2 + 0 = 2 on the first set.
    const auto bottom = Provider<int>("bottomProvider", [this, left, right](Ref &ref) {
        ++builds["bottom"];
        return ref.watch(left) + ref.watch(right);
    });
    std::vector<std::pair<std::optional<int>, int>> seen;
    auto subscription = container.listen(bottom, [&](const std::optional<int> &previous, const int &next) {
        seen.emplace_back(previous, next);
    });
    container.notifier(counterProvider).set(1);
    container.notifier(counterProvider).set(2);

    // One first build plus one for each set. The sums go from 1 + 0 = 1 to 2 + 10 = 12 and then to
    // 3 + 20 = 23, with no value in between reaching the listener.
    EXPECT_EQ(builds["bottom"], 3);
    EXPECT_EQ(seen, (std::vector<std::pair<std::optional<int>, int>>{{1, 12}, {12, 23}}));
}

TEST_F(ProviderGraph, SelectWatcherIgnoresUnrelatedFields)
{
    // select narrows the dependency to the font size, so a new Settings object whose fontSize is
    // equal does not rebuild this label.
    const auto fontLabel = Provider<QString>("fontLabelProvider", [this](Ref &ref) {
        ++builds["fontLabel"];
        return QString::number(
            ref.watch(select(settingsProvider, [](const Settings &s) { return s.fontSize; })));
    });
    std::vector<std::pair<std::optional<QString>, QString>> themes;
    auto themeSubscription =
        container.listen(select(settingsProvider, [](const Settings &s) { return s.theme; }),
                         [&](const std::optional<QString> &previous, const QString &next) {
                             themes.emplace_back(previous, next);
                         });
    auto keep = container.watch(fontLabel);

    auto &settings = container.notifier(settingsProvider);
    // The callback gets its own copy, changes one field and returns it as the new state. Here the
    // theme moves while fontSize stays 12, so the build count must stay 1.
    settings.update([](Settings s) {
        s.theme = "dark";
        return s;
    });
    EXPECT_EQ(builds["fontLabel"], 1);
    settings.update([](Settings s) {
        s.fontSize = 14;
        return s;
    });
    EXPECT_EQ(builds["fontLabel"], 2);
    EXPECT_EQ(keep.read(), "14");
    EXPECT_EQ(themeSubscription.read(), "dark");
    // A single entry: the second update changed only the font size, so the selected theme stayed
    // "dark" and its listener was not called.
    EXPECT_EQ(themes, (std::vector<std::pair<std::optional<QString>, QString>>{{QString("light"), "dark"}}));
}

TEST_F(ProviderGraph, ListenReceivesPreviousAndNextPairsFireImmediatelyAndStopsWhenClosed)
{
    std::vector<std::pair<std::optional<int>, int>> seen;
    // fireImmediately calls the listener during listen() with the current value. Nothing came
    // before it, so previous is empty and the first entry is {nullopt, 10}.
    auto subscription = container.listen(
        counterNotifierProvider,
        [&](const std::optional<int> &previous, const int &next) { seen.emplace_back(previous, next); },
        {.fireImmediately = true});
    auto &counter = container.notifier(counterNotifierProvider);
    counter.increment();
    counter.setSame(); // equal: no notification
    counter.increment();
    subscription.close();
    // A new watcher replaces the closed one, so the last increment still acts on a provider with a
    // listener. The state reaches 13, but the closed callback's record ends at 12.
    auto keep = container.watch(counterNotifierProvider);
    counter.increment();

    EXPECT_EQ(seen,
              (std::vector<std::pair<std::optional<int>, int>>{{std::nullopt, 10}, {10, 11}, {11, 12}}));
    EXPECT_EQ(container.read(counterNotifierProvider), 13);
    EXPECT_FALSE(subscription.isActive());
    // A closed subscription throws on read instead of handing out the last value it saw.
    EXPECT_THROW(subscription.read(), ProviderDisposedError);
}

TEST_F(ProviderGraph, AlwaysNotifyPublishesEqualValues)
{
    // With Notify::always the equality check does not suppress a notification: the state starts at
    // 0 and is set to 0 twice, giving two calls.
    const auto ticks = StateProvider<int>(
        "ticksProvider", [](Ref &) { return 0; }, KeepAlive::no, Notify::always);
    int calls = 0;
    auto subscription = container.listen(ticks, [&](const std::optional<int> &, const int &) { ++calls; });
    container.notifier(ticks).set(0);
    container.notifier(ticks).set(0);
    EXPECT_EQ(calls, 2);
}

TEST_F(ProviderGraph, BuilderErrorsAreStoredRethrownAndRecoverWhenTheCauseChanges)
{
    const auto strict = Provider<int>("strictProvider", [this](Ref &ref) {
        ++builds["strict"];
        // The watch has to come before the throw. It records the dependency even for a build that
        // fails, and that link is what rebuilds this provider when the counter becomes 4.
        const int value = ref.watch(counterProvider);
        if (value < 0)
            throw std::invalid_argument("negative");
        return value;
    });
    std::vector<std::string> events;
    // Both callbacks write to one list, so the test also proves the order. A failed build goes to
    // onError only, and the recovery goes to the value callback.
    auto subscription = container.listen(
        strict, [&](const std::optional<int> &, const int &next) { events.push_back(std::to_string(next)); },
        {.onError = [&](std::exception_ptr error) {
            events.push_back(exceptionMessage(error).toStdString());
        }});

    container.notifier(counterProvider).set(-1);
    EXPECT_THROW(container.read(strict), std::invalid_argument);
    EXPECT_THROW(container.read(strict), std::invalid_argument);
    EXPECT_EQ(builds["strict"], 2); // stored, not rebuilt per read
    container.notifier(counterProvider).set(4);
    EXPECT_EQ(container.read(strict), 4);
    EXPECT_EQ(events, (std::vector<std::string>{"negative", "4"}));
}

namespace {
// Declared ahead of its definition because each builder names the other provider. This is sound
// since a builder runs only when its provider is read, after both objects have been constructed.
extern const Provider<int> chickenProvider;
inline const auto eggProvider =
    Provider<int>("eggProvider", [](Ref &ref) { return ref.watch(chickenProvider) + 1; });
const Provider<int> chickenProvider("chickenProvider", [](Ref &ref) { return ref.watch(eggProvider) + 1; });
} // namespace

TEST_F(ProviderGraph, CycleIsReportedAsAnErrorNamingTheProviders)
{
    // Written as try and catch because the message is checked too. FAIL covers the case where the
    // read returns normally.
    try {
        container.read(chickenProvider);
        FAIL() << "expected a cycle error";
    } catch (const CircularDependencyError &error) {
        EXPECT_EQ(error.message(),
                  "Circular dependency between providers: chickenProvider -> eggProvider -> chickenProvider");
    }
    // A failed cycle must leave no half-finished build behind that would spoil later reads.
    const auto survivor =
        Provider<int>("survivorProvider", [](Ref &ref) { return ref.read(counterProvider); });
    EXPECT_EQ(container.read(survivor), 0); // the container is still usable
}

TEST_F(ProviderGraph, NotifierStateAndStateProviderShapes)
{
    auto &counter = container.notifier(counterNotifierProvider);
    // notifier() has already run build(), so the state is there without a prior read of the
    // provider.
    EXPECT_EQ(counter.state(), 10);
    counter.increment();
    EXPECT_EQ(container.read(counterNotifierProvider), 11);

    auto &plain = container.notifier(counterProvider);
    plain.set(5);
    // update() derives the new state from the current one: 5 * 3 = 15.
    plain.update([](int v) { return v * 3; });
    EXPECT_EQ(plain.get(), 15);
    EXPECT_TRUE(counter.mounted());
}

TEST_F(ProviderGraph, RefListenInsideABuilderLastsForThatBuild)
{
    const auto source = StateProvider<int>("sourceProvider", [](Ref &) { return 0; });
    const auto mode = StateProvider<int>("modeProvider", [](Ref &) { return 0; });
    std::vector<std::string> heard;
    const auto logger = Provider<int>("loggerProvider", [&heard, source, mode](Ref &ref) {
        // The callback keeps the mode of the build that opened it, so every entry shows which
        // build's listener heard the change.
        const int generation = ref.watch(mode);
        ref.listen(source, [&heard, generation](const std::optional<int> &, const int &next) {
            heard.push_back(std::to_string(generation) + ":" + std::to_string(next));
        });
        return generation;
    });
    auto keep = container.watch(logger);
    container.notifier(source).set(1);
    container.notifier(mode).set(1); // rebuild: the first listener is closed, a new one opens
    container.notifier(source).set(2);
    // Had the first listener stayed open after the rebuild, the second change of source would also
    // have added "0:2".
    EXPECT_EQ(heard, (std::vector<std::string>{"0:1", "1:2"}));
}

TEST_F(ProviderGraph, FamilyMembersAreKeyedByValueAndNamedWithTheirArgument)
{
    const auto lengthProvider =
        ProviderFamily<int, QString>("lengthProvider", [this](Ref &, const QString &text) {
            ++builds[text.toStdString()];
            return int(text.size());
        });
    EXPECT_EQ(lengthProvider(QStringLiteral("abc")).name(), "lengthProvider(abc)");
    // Every call of the family makes a separate member object. Equal arguments lead to the same
    // state, so the read below finds the value already built and the count for "abc" stays 1.
    auto a = container.watch(lengthProvider(QStringLiteral("abc")));
    EXPECT_EQ(container.read(lengthProvider(QStringLiteral("abc"))), 3);
    EXPECT_EQ(container.read(lengthProvider(QStringLiteral("hello"))), 5);
    EXPECT_EQ(builds["abc"], 1);
    EXPECT_TRUE(container.exists(lengthProvider(QStringLiteral("abc"))));
    // Asking whether a member exists does not build it.
    EXPECT_FALSE(container.exists(lengthProvider(QStringLiteral("zzz"))));
}

TEST_F(ProviderGraph, InvalidatingAFamilyRebuildsEveryLiveMember)
{
    // A plain variable that the container knows nothing about. Changing it triggers no rebuild, so
    // the new texts can come only from the invalidation.
    int version = 1;
    const auto itemProvider =
        ProviderFamily<QString, int>("itemProvider", [this, &version](Ref &, const int &id) {
            ++builds["item"];
            return QStringLiteral("%1@v%2").arg(id).arg(version);
        });
    std::vector<QString> updates;
    const auto record = [&](const std::optional<QString> &, const QString &next) { updates.push_back(next); };
    auto one = container.listen(itemProvider(1), record);
    auto two = container.listen(itemProvider(2), record);
    version = 2;
    container.invalidate(itemProvider);

    EXPECT_EQ(updates, (std::vector<QString>{"1@v2", "2@v2"}));
    // Two first builds plus one rebuild for each of the two listened members.
    EXPECT_EQ(builds["item"], 4);
    EXPECT_FALSE(container.exists(itemProvider(3)));
}

TEST_F(ProviderGraph, InvalidateRebuildsMountedProvidersOnlyAndRefreshReadsAtOnce)
{
    int value = 1;
    // KeepAlive::yes lets the state stay without a listener. The test can therefore look at a
    // mounted provider that nobody listens to.
    const auto snapshot = Provider<int>(
        "snapshotProvider",
        [this, &value](Ref &) {
            ++builds["snapshot"];
            return value;
        },
        KeepAlive::yes);
    container.invalidate(snapshot); // not mounted: nothing happens
    EXPECT_EQ(builds["snapshot"], 0);
    EXPECT_FALSE(container.exists(snapshot));

    EXPECT_EQ(container.read(snapshot), 1);
    value = 2;
    container.invalidate(snapshot); // unlistened: rebuilt on the next read
    EXPECT_EQ(builds["snapshot"], 1);
    EXPECT_EQ(container.read(snapshot), 2);
    value = 3;
    // refresh() invalidates and reads in one call, so the third build happens here and its new
    // value is returned.
    EXPECT_EQ(container.refresh(snapshot), 3);
    EXPECT_EQ(builds["snapshot"], 3);
}

TEST_F(ProviderGraph, OverridesReplaceProvidersMembersAndWholeFamilies)
{
    const auto baseUrl =
        Provider<QString>("baseUrlProvider", [](Ref &) { return QStringLiteral("https://prod"); });
    const auto endpoint =
        ProviderFamily<QString, QString>("endpointProvider", [baseUrl](Ref &ref, const QString &path) {
            return ref.watch(baseUrl) + "/" + path;
        });
    const auto greeting = ProviderFamily<QString, int>(
        "greetingProvider", [](Ref &, const int &n) { return QString("hi %1").arg(n); });

    // Mixes the override forms: a fixed value, one family member, a whole family, a notifier's
    // initial state and a replacement builder. They belong to this container only, though it
    // shares the scheduler with the fixture's container.
    ProviderContainer overridden(
        scheduler, {baseUrl.overrideWithValue("http://127.0.0.1"),
                    endpoint(QStringLiteral("special")).overrideWithValue("fixed"),
                    greeting.overrideWith([](Ref &, const int &n) { return QString("hello %1").arg(n); }),
                    counterNotifierProvider.overrideWithValue(100),
                    counterProvider.overrideWith([](Ref &) { return 7; })});

    // endpoint's own builder still runs for "tasks". It watches baseUrl through its Ref, so it
    // picks up the value replaced in this container.
    EXPECT_EQ(overridden.read(endpoint(QStringLiteral("tasks"))), "http://127.0.0.1/tasks");
    // Overriding one member leaves its siblings alone: "special" is fixed while "tasks" is built
    // as usual.
    EXPECT_EQ(overridden.read(endpoint(QStringLiteral("special"))), "fixed");
    EXPECT_EQ(overridden.read(greeting(2)), "hello 2");
    EXPECT_EQ(overridden.read(counterProvider), 7);
    auto &counter = overridden.notifier(counterNotifierProvider);
    // For a notifier the override value stands in for the result of build(), so the state starts
    // at 100 and not 10.
    EXPECT_EQ(counter.state(), 100);
    counter.increment(); // the notifier's methods still work on the injected state
    EXPECT_EQ(overridden.read(counterNotifierProvider), 101);

    // The same provider objects give their normal results in the fixture's container, so
    // overriding did not change the objects themselves.
    EXPECT_EQ(container.read(endpoint(QStringLiteral("tasks"))), "https://prod/tasks");
    EXPECT_EQ(container.read(greeting(2)), "hi 2");
}

TEST_F(ProviderGraph, DebugDescriptionNamesMountedProviders)
{
    const auto broken =
        Provider<int>("brokenProvider", [](Ref &) -> int { throw std::runtime_error("boom"); });
    auto a = container.watch(counterProvider);
    // The failed read still leaves the provider mounted with its stored error, which is why it
    // appears in the description with no listeners.
    EXPECT_THROW(container.read(broken), std::runtime_error);
    // The counter was mounted first and is listed first, although brokenProvider would come first
    // by name.
    EXPECT_EQ(container.debugDescription(), "counterProvider: value (listeners: 1, dependents: 0)\n"
                                            "brokenProvider: error: boom (listeners: 0, dependents: 0)");
}

// A listener of several providers does its work once for the changes of one turn, after they are
// all delivered (it sees the last values), or at once when flushed; a request whose owner went
// before the turn ended runs nothing.
TEST_F(ProviderGraph, OnceAfterChangesRunsOncePerTurnWithTheLastValues)
{
    const auto doubled =
        Provider<int>("doubledProvider", [](Ref &ref) { return ref.watch(counterProvider) * 2; });
    const auto tripled =
        Provider<int>("tripledProvider", [](Ref &ref) { return ref.watch(counterProvider) * 3; });
    std::vector<std::pair<int, int>> seen;
    // Held by pointer so that the test can destroy it while a request is still waiting.
    auto once = std::make_unique<OnceAfterChanges>(
        container, [&] { seen.emplace_back(container.read(doubled), container.read(tripled)); });
    // The three subscriptions stay open after the test resets once, so the callback checks the
    // pointer before using it.
    const auto request = [&](const auto &, const auto &) {
        if (once)
            once->request();
    };
    auto watchCounter = container.listen(counterProvider, request);
    auto watchDoubled = container.listen(doubled, request);
    auto watchTripled = container.listen(tripled, request);

    container.notifier(counterProvider).set(1);
    container.notifier(counterProvider).set(2);
    EXPECT_TRUE(seen.empty()) << "not before the turn ends";
    scheduler.runMicrotasks();
    // Two sets reach three listeners, yet one entry is recorded. It holds the values for counter
    // 2: 2 * 2 = 4 and 2 * 3 = 6.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{4, 6}}));

    container.notifier(counterProvider).set(3);
    scheduler.runMicrotasks();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{4, 6}, {6, 9}})) << "the next turn runs again";

    // A flush does the due work at once; the turn's end then finds none due.
    container.notifier(counterProvider).set(4);
    once->flush();
    scheduler.runMicrotasks();
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{4, 6}, {6, 9}, {8, 12}}));

    container.notifier(counterProvider).set(5);
    // Destroyed between the request and the microtask that would serve it, so the queued work must
    // not call the function any more.
    once.reset();
    scheduler.runMicrotasks();
    EXPECT_EQ(seen.size(), 3u) << "its owner went before the turn ended";
}
