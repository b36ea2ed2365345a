/*
 * Drives the list preferences provider against the fixture's scripted service and an in-memory
 * store, and after each step compares up to three places: the provider's map, the cached entries
 * under "list_pref_u_U_", and the service's "sidebar_config" section. A test seeds the store or
 * the document first, then calls start() to sign in as U and load the map, and only then saves
 * through finish(). Time and queued work move on the virtual scheduler, so a test fixes the order
 * of requests and answers by settling, holding an answer or delaying the cache.
 */
#include "core/session/auth/auth_state_notifier.h"
#include "features/tasks/public/list_preferences.h"
#include "tests/features/preferences/preferences_fixture.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

class ListPreferencesSyncTest : public ::testing::Test, protected PreferencesFixture {
protected:
    void SetUp() override
    {
        // The handler goes in before any test signs in, because loading the preferences sends a
        // GET. The fixture's own container lacks the two overrides below, so it is replaced before
        // anything is read from it.
        serveDocument();
        container = makeContainer(
            {sessionPreferencesProvider.overrideWith([this](Ref &) -> std::shared_ptr<LocalPreferences> { return store; }),
             listPreferenceUserProvider.overrideWith(
                 [](Ref &ref) { return signedInPreferenceUser(ref.watch(authStateProvider)); })});
    }

    ListPreferenceMap map() { return container->read(listPreferencesProvider); }
    ListPreferences &prefs() { return container->notifier(listPreferencesProvider); }
    std::optional<PreferenceStore::Value> cached(const char *key)
    {
        // The map's "org_sort" is cached as "list_pref_u_U_org_sort". The user is fixed as U,
        // which is why start() signs in under that id.
        return store->value(QStringLiteral("list_pref_u_U_") + QString::fromLatin1(key));
    }
    bool finish(QCoro::Task<bool> task)
    {
        // The work queued on the scheduler has to run first, so that the request is answered by
        // the time the result is taken.
        settle();
        return runToEnd(std::move(task));
    }
    void start()
    {
        // Signing in comes before the first read, so the provider finds user U when it loads.
        signIn(QStringLiteral("U"));
        (void)map();
        settle();
    }
    // Returned by value, so looking up a missing key in the result adds nothing to the document's
    // own section.
    Json serverConfig() { return serverDocument["sidebar_config"]; }
};

TEST_F(ListPreferencesSyncTest, TheServiceCopyReplacesTheMapAndIsCachedButLocalKeysStay)
{
    // Cached before sign-in and missing from the document, this is the entry that has to leave the
    // map yet stay in the store.
    runToEnd(store->setValue(QStringLiteral("list_pref_u_U_task_sort_inbox"), QStringLiteral("dueDate")));
    // "list_org_sort" enters the map as "org_sort". "list_bad" holds a number and "item_notes"
    // lacks the "list_" prefix, so both are left out.
    serverDocument = Json{{"sidebar_config",
                           {{"list_show_completed_today", true}, {"list_org_sort", "dateAdded"}, {"list_bad", 3},
                            {"item_notes", true}}}};
    start();
    EXPECT_EQ(map(), (ListPreferenceMap{{QStringLiteral("show_completed_today"), true},
                                        {QStringLiteral("org_sort"), QStringLiteral("dateAdded")}}));
    EXPECT_EQ(cached("show_completed_today"), PreferenceStore::Value(true));
    // Entries only kept locally leave the map but not the store.
    EXPECT_EQ(cached("task_sort_inbox"), PreferenceStore::Value(QStringLiteral("dueDate")));
}

TEST_F(ListPreferencesSyncTest, AChangeIsSavedAsListKeysAndARefusedOneGoesBackInMapAndCache)
{
    start();
    EXPECT_TRUE(finish(prefs().setAll({{QStringLiteral("task_sort_inbox"), QStringLiteral("dueDate")}})));
    EXPECT_EQ(serverConfig()["list_task_sort_inbox"], "dueDate");
    // Unchanged: nothing sent, true.
    const std::size_t puts = transport->requestCount(HttpMethod::put, kPrefsPath);
    EXPECT_TRUE(finish(prefs().setAll({{QStringLiteral("task_sort_inbox"), QStringLiteral("dueDate")}})));
    EXPECT_EQ(transport->requestCount(HttpMethod::put, kPrefsPath), puts);

    refusePuts = true;
    // The batch covers both ways back: "show_completed_today" did not exist and is removed, while
    // "task_sort_inbox" goes from "manual" back to "dueDate".
    EXPECT_FALSE(finish(prefs().setAll({{QStringLiteral("show_completed_today"), true},
                                        {QStringLiteral("task_sort_inbox"), QStringLiteral("manual")}})));
    EXPECT_EQ(map(), (ListPreferenceMap{{QStringLiteral("task_sort_inbox"), QStringLiteral("dueDate")}}));
    EXPECT_EQ(cached("show_completed_today"), std::nullopt) << "absent before, so removed again";
    EXPECT_EQ(cached("task_sort_inbox"), PreferenceStore::Value(QStringLiteral("dueDate")));
    // The refusal is reported by the false result alone; no toast is raised.
    EXPECT_FALSE(container->read(toastControllerProvider));

    // Offline the change is queued and stays.
    refusePuts = false;
    // The interceptor now answers the PUT itself and the service never sees it. A change reported
    // as queued counts as saved, so setAll() gives true and nothing is taken back.
    offlinePuts->offline = true;
    EXPECT_TRUE(finish(prefs().setAll({{QStringLiteral("tags_sort"), QStringLiteral("name")}})));
    EXPECT_EQ(map().at(QStringLiteral("tags_sort")), QStringLiteral("name"));
}

TEST_F(ListPreferencesSyncTest, ARefusalAfterALaterSavedChangeLeavesItAndTakesBackTheRest)
{
    start();
    // Only the next PUT gets this 500, and it is held until releaseAll(). Later PUTs reach the
    // normal handler and are accepted.
    transport->once(HttpMethod::put, kPrefsPath, FakeTransport::Answer::json(Json{{"error", "x"}}, 500).held());
    auto refused = prefs().setAll({{QStringLiteral("task_view_today"), QStringLiteral("board")},
                                   {QStringLiteral("goals_view_mode"), QStringLiteral("grid")}});
    settle();
    // This save finishes while the first is still waiting, so the refusal arrives after a newer
    // value was accepted.
    EXPECT_TRUE(finish(prefs().setAll({{QStringLiteral("task_view_today"), QStringLiteral("calendar")}})));
    transport->releaseAll();
    EXPECT_FALSE(finish(std::move(refused)));
    // The refusal is undone key by key. "task_view_today" now holds the later "calendar" and is
    // left alone; "goals_view_mode" still holds the refused "grid" and is removed.
    EXPECT_EQ(map(), (ListPreferenceMap{{QStringLiteral("task_view_today"), QStringLiteral("calendar")}}));
    EXPECT_EQ(cached("task_view_today"), PreferenceStore::Value(QStringLiteral("calendar")));
    EXPECT_EQ(cached("goals_view_mode"), std::nullopt);
}

// The local cache whose listing waits until the test lets it go, as a slow disk does.
class SlowListingStore final : public LocalPreferences {
public:
    explicit SlowListingStore(std::shared_ptr<LocalPreferences> inner) : m_inner(std::move(inner)) {}
    QCoro::Task<std::optional<QVariant>> get(QString key) override { return m_inner->get(std::move(key)); }
    QCoro::Task<> set(QString key, QVariant value) override { return m_inner->set(std::move(key), std::move(value)); }
    QCoro::Task<> remove(QString key) override { return m_inner->remove(std::move(key)); }
    // Only the listing waits; reads, writes and removals pass straight through, so a choice can be
    // cached while the listing is still pending.
    QCoro::Task<QStringList> keys() override
    {
        co_await listed.future();
        co_return co_await m_inner->keys();
    }
    Completer<> listed;

private:
    std::shared_ptr<LocalPreferences> m_inner;
};

TEST_F(ListPreferencesSyncTest, AChoiceMadeBeforeTheServiceCopyIsAdoptedOutlivesIt)
{
    serverDocument = Json{{"sidebar_config", {{"list_task_view_today", "list"}, {"list_tags_sort", "name"}}}};
    auto slow = std::make_shared<SlowListingStore>(store);
    // Only the session preferences go through the slow wrapper. It forwards to the same store, so
    // cached() still sees what is written.
    container = makeContainer(
        {sessionPreferencesProvider.overrideWith([slow](Ref &) -> std::shared_ptr<LocalPreferences> { return slow; }),
         listPreferenceUserProvider.overrideWith(
             [](Ref &ref) { return signedInPreferenceUser(ref.watch(authStateProvider)); })});
    start();
    (void)document();
    settle();
    ASSERT_TRUE(document()) << "the service's document has arrived; the cache is still being read";
    // The user picks a layout before the list preferences have taken the service's copy in.
    EXPECT_TRUE(finish(prefs().setAll({{QStringLiteral("task_view_today"), QStringLiteral("board")}})));
    slow->listed.complete();
    settle();
    // The service's copy said "list" for "task_view_today", but the user's "board" is newer and
    // wins. "tags_sort" was not touched and is taken from the service.
    EXPECT_EQ(map(), (ListPreferenceMap{{QStringLiteral("task_view_today"), QStringLiteral("board")},
                                        {QStringLiteral("tags_sort"), QStringLiteral("name")}}));
    EXPECT_EQ(cached("task_view_today"), PreferenceStore::Value(QStringLiteral("board")));
    EXPECT_EQ(serverConfig()["list_task_view_today"], "board");
}

} // namespace
} // namespace quellory
