/*
 * Exercises the helpers that read and write preferences under a per-user key, and the unscoped
 * mirrors of flags and texts. The helpers need a Ref, so probe() builds a container in which a
 * small provider runs the test's body, and returns that provider's ref for writes. A read result
 * lands in a local variable captured by the body, so a test has to make the probe build again
 * before it looks at a changed value. Replacing the store has to come before probe(), since the
 * container takes the pointer when it is made.
 */
#include "tests/features/preferences/preferences_fixture.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Runs what a test gives it inside a provider's build, as a real reader would.
const Provider<int> scopeProbeProvider(QStringLiteral("scopeProbeProvider"), [](Ref &) { return 0; });

// Holds the probe's subscription and its latest ref, both tied to the current container. They are
// released before the container is replaced and again at the end of each test.
class PreferenceScopeTest : public ::testing::Test, protected PreferencesFixture {
protected:
    // A fresh container whose probe runs `body` with its ref; the ref stays usable for writes.
    // The ref of the probe's latest build, which writes go through.
    Ref &probe(std::function<void(Ref &)> body, std::vector<Override> extra = {})
    {
        // The body is copied into the override and runs on every build of the probe, so variables
        // it captures by reference must still exist whenever a rebuild can happen.
        extra.push_back(scopeProbeProvider.overrideWith([this, body](Ref &ref) {
            // Each build puts its ref into the same optional, so the reference returned by probe()
            // leads to the newest one.
            lastRef.emplace(ref);
            body(ref);
            return 0;
        }));
        keep.reset();
        lastRef.reset();
        container = makeContainer(std::move(extra));
        // Listening builds the probe right away. That fills lastRef, which would otherwise be
        // empty when it is dereferenced below.
        keep.emplace(container->listen(scopeProbeProvider, [](std::optional<int>, int) {}));
        return *lastRef;
    }
    void TearDown() override
    {
        keep.reset();
        lastRef.reset();
    }
    std::optional<ProviderSubscription<int>> keep;
    std::optional<Ref> lastRef;
};

TEST_F(PreferenceScopeTest, TheScopeFollowsTheSessionAndTheLastActiveUserOnlyWhileItIsUnknown)
{
    // This user is signed in but has an empty id. The case has to end with no scope, not with a
    // key such as "sidebar_cfg_u__config" or the last active user's.
    User nameless = testUser(QStringLiteral("x"));
    nameless.id.clear();
    struct Case {
        const char *name;
        AuthState auth;
        std::optional<QString> lastActive;
        std::optional<QString> expectedKey; // of item "config" under "sidebar_cfg_"
    };
    // A key is the prefix, "u_", the user's id, "_" and the item: U and "config" give
    // "sidebar_cfg_u_U_config". L is stored in four of the cases but used only while the session
    // is being restored.
    const std::vector<Case> cases{
        {"signed in", signedInAs(testUser(QStringLiteral("U"))), QStringLiteral("L"),
         QStringLiteral("sidebar_cfg_u_U_config")},
        {"restoring, last user known", AuthState::initial(), QStringLiteral("L"), QStringLiteral("sidebar_cfg_u_L_config")},
        {"restoring, last user empty", AuthState::initial(), QString(), std::nullopt},
        {"restoring, no last user", AuthState::initial(), std::nullopt, std::nullopt},
        {"signed out despite a last user", AuthState::signedOut(), QStringLiteral("L"), std::nullopt},
        {"a user without an identifier", signedInAs(nameless), QStringLiteral("L"), std::nullopt},
    };
    for (const Case &c : cases) {
        store = std::make_shared<PreferenceStore>();
        // Stored before the container exists, so the probe's first build can already find it.
        if (c.lastActive)
            runToEnd(store->setValue(QString::fromLatin1(kLastActiveUserKey), *c.lastActive));
        std::optional<QString> read;
        Ref &ref = probe([&](Ref &r) {
            read = readScopedPreferenceString(r, QStringLiteral("config"), QStringLiteral("SidebarConfig"),
                                              QStringLiteral("sidebar_cfg_"));
        });
        // The probe was first built before this state was set; reading it again lets it follow the
        // change before anything is written.
        setAuth(*container, c.auth);
        (void)container->read(scopeProbeProvider);
        // Without a scope the write still completes normally and simply stores nothing.
        runToEnd(writeScopedPreferenceString(ref, QStringLiteral("config"), QStringLiteral("SidebarConfig"),
                                             QStringLiteral("sidebar_cfg_"), QStringLiteral("{}")));
        // Listing by prefix leaves the seeded last active user out of the count.
        const auto written = store->withPrefix(QStringLiteral("sidebar_cfg_"));
        if (c.expectedKey) {
            ASSERT_EQ(written.size(), 1u) << c.name;
            EXPECT_EQ(written[0].first, *c.expectedKey) << c.name;
            // Invalidating forces the body to run again, because the value in `read` dates from
            // before the write.
            container->invalidate(scopeProbeProvider);
            (void)container->read(scopeProbeProvider);
            EXPECT_EQ(read, QStringLiteral("{}")) << c.name;
        } else {
            EXPECT_TRUE(written.empty()) << c.name;
            EXPECT_EQ(read, std::nullopt) << c.name;
        }
    }
    // Having no scope is an ordinary outcome in these cases and leaves no log line; only a failure
    // to resolve it does, as a later test shows.
    EXPECT_FALSE(log.contains(QStringLiteral("[PreferenceScope]")));
}

TEST_F(PreferenceScopeTest, ASwitchOfUsersReadsNothingUntilTheNewUserWrites)
{
    std::optional<QString> read;
    Ref &ref = probe([&](Ref &r) {
        read = readScopedPreferenceString(r, QStringLiteral("config"), QStringLiteral("SidebarConfig"),
                                          QStringLiteral("sidebar_cfg_"));
    });
    signIn(QStringLiteral("U"));
    runToEnd(writeScopedPreferenceString(ref, QStringLiteral("config"), QStringLiteral("SidebarConfig"),
                                         QStringLiteral("sidebar_cfg_"), QStringLiteral("{\"a\":1}")));
    container->invalidate(scopeProbeProvider);
    (void)container->read(scopeProbeProvider);
    EXPECT_EQ(read, QStringLiteral("{\"a\":1}"));
    // No invalidation is needed here: the scoped read follows the session, so the change of user
    // rebuilds the probe. It now looks for "sidebar_cfg_u_V_config", which nobody has written.
    signIn(QStringLiteral("V"));
    (void)container->read(scopeProbeProvider);
    EXPECT_EQ(read, std::nullopt);
}

TEST_F(PreferenceScopeTest, WithoutTheStoreReadsGiveNoneAndMirrorsTheirDefaultEachWithOneLine)
{
    // Both start with a value the reads below must not give, so a body that never ran would fail
    // the checks.
    std::optional<QString> scoped = QStringLiteral("unset");
    bool mirror = false;
    // A container whose store was never bound.
    container = std::make_unique<ProviderContainer>(
        scheduler, std::vector<Override>{fakeAuthOverride(),
                                         scopeProbeProvider.overrideWith([&](Ref &r) {
                                             scoped = readScopedPreferenceString(
                                                 r, QStringLiteral("config"), QStringLiteral("SidebarConfig"),
                                                 QStringLiteral("sidebar_cfg_"));
                                             // The default is true and `mirror` starts as false,
                                             // so a true can only come from the fallback.
                                             mirror = readBoolMirror(r, QStringLiteral("ai_enabled"), true);
                                             return 0;
                                         })});
    log.clear();
    // The restoring state matters, because only then is the last active user looked up in the
    // store. That lookup fails as well and gives the scope line its own entry.
    setAuth(*container, AuthState::initial());
    (void)container->read(scopeProbeProvider);
    EXPECT_EQ(scoped, std::nullopt);
    EXPECT_TRUE(mirror);
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.filter(QStringLiteral("SidebarConfig: preferences store unavailable: ")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("[PreferenceScope] Could not resolve the scope: ")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("[Preferences] Mirror read failed for ai_enabled: ")).size(), 1);
}

TEST_F(PreferenceScopeTest, MirrorsOfAnotherTypeFallBackAndAreLeftInPlace)
{
    runToEnd(store->setValue(QStringLiteral("ai_enabled"), QStringLiteral("yes")));
    bool read = false;
    // The stored text "yes" is not converted to a flag; the read falls back to the given default,
    // true.
    Ref &ref = probe([&](Ref &r) { read = readBoolMirror(r, QStringLiteral("ai_enabled"), true); });
    EXPECT_TRUE(read);
    EXPECT_TRUE(log.contains(QStringLiteral("[Preferences] Mirror read failed for ai_enabled: ")));
    // The write ends without an exception although it fails. The log line is the only sign of it,
    // and the text stays as it was.
    runToEnd(writeBoolMirror(ref, QStringLiteral("ai_enabled"), false));
    EXPECT_TRUE(log.contains(QStringLiteral("[Preferences] Mirror write failed for ai_enabled: ")));
    EXPECT_EQ(store->getString(QStringLiteral("ai_enabled")), QStringLiteral("yes"));
}

TEST_F(PreferenceScopeTest, AMirrorWriteSkipsAnUnchangedValueButWritesAnAbsentKeyEvenWithFalse)
{
    int writes = 0;
    // The persister counts one call per batch of changes, not one per change, so the test settles
    // between the steps it wants to tell apart.
    store = std::make_shared<PreferenceStore>(
        PreferenceStore::Values{}, [&writes](const PreferenceStore::Values &) { ++writes; }, scheduler);
    Ref &ref = probe([](Ref &) {});
    // The tasks are kept in variables because they cannot finish before settle() runs the
    // scheduler.
    auto absent = writeBoolMirror(ref, QStringLiteral("badge_includes_habits"), false);
    settle();
    EXPECT_EQ(writes, 1);
    // An absent flag has to be stored even when it is false, so that a later read finds a real
    // value instead of its caller's default.
    EXPECT_EQ(store->getBool(QStringLiteral("badge_includes_habits")), false);
    auto unchanged = writeBoolMirror(ref, QStringLiteral("badge_includes_habits"), false);
    auto sameText = writeStringPreference(ref, QStringLiteral("theme_mode"), QStringLiteral("dark"));
    settle();
    // "dark" was already written by the previous turn. If this repeat were stored again, the count
    // would be 3 instead of 2.
    auto again = writeStringPreference(ref, QStringLiteral("theme_mode"), QStringLiteral("dark"));
    settle();
    EXPECT_EQ(writes, 2);
}

TEST_F(PreferenceScopeTest, ScopedJsonThatIsNotJsonOrNotAnObjectReadsAsNone)
{
    signIn(QStringLiteral("U"));
    struct Case {
        const char *stored;
        bool json;
        bool map;
    };
    // "[1,2]" and "3" are valid JSON but not objects, so the JSON read gives them and the map read
    // gives none. "{oops" does not parse, and both reads give none.
    const std::vector<Case> cases{{"{\"a\":1}", true, true}, {"[1,2]", true, false}, {"3", true, false},
                                  {"{oops", false, false}};
    for (const Case &c : cases) {
        runToEnd(store->setValue(QStringLiteral("bottom_bar_cfg_u_U_enabled_order"), QString::fromLatin1(c.stored)));
        std::optional<Json> json;
        std::optional<Json> map;
        // The log is checked per case, so lines from the previous case must not remain.
        log.clear();
        probe([&](Ref &r) {
            json = readScopedPreferenceJson(r, QStringLiteral("enabled_order"), QStringLiteral("BottomBarConfig"),
                                            QStringLiteral("bottom_bar_cfg_"));
            map = readScopedPreferenceMap(r, QStringLiteral("enabled_order"), QStringLiteral("BottomBarConfig"),
                                          QStringLiteral("bottom_bar_cfg_"));
        });
        // probe() has made a new container that knows nothing of the earlier sign-in. Without this
        // the scope would not be U's and the stored text would not be found.
        setAuth(*container, signedInAs(testUser(QStringLiteral("U"))));
        (void)container->read(scopeProbeProvider);
        EXPECT_EQ(json.has_value(), c.json) << c.stored;
        EXPECT_EQ(map.has_value(), c.map) << c.stored;
        // Only text that fails to parse is logged this way; a list where an object was wanted is
        // left out without this line.
        EXPECT_EQ(log.lines().filter(QStringLiteral("BottomBarConfig: cache parse failed: ")).isEmpty(), c.json)
            << c.stored;
    }
}

} // namespace
} // namespace quellory
