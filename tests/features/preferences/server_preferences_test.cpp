/*
 * Covers how preference patches are merged, queued and saved. The first tests call the pure
 * functions: one merges a patch into a document, the other picks the patches out of the outbox
 * queue. The rest run the whole path over a fake transport: sign in, load the document, save a
 * patch through a provider's ref, then read the document again. Several of them hold an answer
 * back and release it later, to fix the order in which a patch, a refetch, a sign-out or the end
 * of the container meet.
 */
#include "core/sync/outbox/queued_operation.h"
#include "tests/features/preferences/preferences_fixture.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

TEST(PreferencePatchTest, OnlyTheSidebarConfigurationIsMergedAndOnlyOneLevelDeep)
{
    // Every row patches this same document, so each expected text is the whole document after one
    // patch alone.
    const Json document = Json::parse(R"({"theme_mode":"light","ai_enabled":true,
        "sidebar_config":{"item_notes":true,"collapsed_nodes":["a"]}})");
    struct Case {
        const char *name;
        const char *patch;
        const char *expected;
    };
    // Null is a value to store here, unlike in a JSON merge patch, where it would remove the key.
    // Depth counts too: section_tags joins item_notes inside sidebar_config, but the list one
    // level further down goes from ["a"] to ["b"], not to ["a","b"].
    const std::vector<Case> cases{
        {"a section key joins the item key", R"({"sidebar_config":{"section_tags":true}})",
         R"({"theme_mode":"light","ai_enabled":true,"sidebar_config":{"item_notes":true,"collapsed_nodes":["a"],"section_tags":true}})"},
        {"a top-level key replaces only itself", R"({"theme_mode":"dark"})",
         R"({"theme_mode":"dark","ai_enabled":true,"sidebar_config":{"item_notes":true,"collapsed_nodes":["a"]}})"},
        {"a nested list is replaced, not merged", R"({"sidebar_config":{"collapsed_nodes":["b"]}})",
         R"({"theme_mode":"light","ai_enabled":true,"sidebar_config":{"item_notes":true,"collapsed_nodes":["b"]}})"},
        {"null is stored", R"({"sidebar_config":{"item_notes":null},"ai_enabled":null})",
         R"({"theme_mode":"light","ai_enabled":null,"sidebar_config":{"item_notes":null,"collapsed_nodes":["a"]}})"},
        {"a configuration that is not an object replaces it", R"({"sidebar_config":[1]})",
         R"({"theme_mode":"light","ai_enabled":true,"sidebar_config":[1]})"},
        {"an unknown key passes through", R"({"future_key":{"x":1}})",
         R"({"theme_mode":"light","ai_enabled":true,"sidebar_config":{"item_notes":true,"collapsed_nodes":["a"]},"future_key":{"x":1}})"},
    };
    // Both sides are parsed before they are compared, so spacing in the texts does not count.
    for (const Case &c : cases)
        EXPECT_EQ(mergePreferencePatch(document, Json::parse(c.patch)), Json::parse(c.expected)) << c.name;
    // Over a configuration that is not an object, the patch's object replaces it.
    EXPECT_EQ(mergePreferencePatch(Json::parse(R"({"sidebar_config":"x"})"),
                                   Json::parse(R"({"sidebar_config":{"a":1}})")),
              Json::parse(R"({"sidebar_config":{"a":1}})"));
}

// A body of nullopt makes an operation without one, which differs from a body holding JSON null.
QueuedOperation operation(const char *id, const char *method, const char *endpoint, std::optional<Json> body)
{
    QueuedOperation op;
    op.opId = QString::fromLatin1(id);
    op.method = QString::fromLatin1(method);
    op.endpoint = QString::fromLatin1(endpoint);
    op.body = std::move(body);
    return op;
}

TEST(PreferencePatchTest, TheOutboxOverlayHoldsThePreferencePutsInQueueOrder)
{
    // Of six operations two patches remain. The method's case and a query string do not matter, so
    // b counts; c has another method, d another path and e no body. The second a has the id of the
    // first and takes over its place, which gives a with light, then b.
    const std::vector<QueuedOperation> queue{
        operation("a", "PUT", "/users/me/preferences", Json{{"theme_mode", "dark"}}),
        operation("b", "put", "/users/me/preferences?x=1", Json{{"ai_enabled", true}}),
        operation("c", "PATCH", "/users/me/preferences", Json{{"x", 1}}),
        operation("d", "PUT", "/users/me", Json{{"x", 1}}),
        operation("e", "PUT", "/users/me/preferences", std::nullopt),
        operation("a", "PUT", "/users/me/preferences", Json{{"theme_mode", "light"}}),
    };
    const PatchOverlay overlay = queuedPreferencePatches(queue, true);
    // An assertion, since the lines below index the overlay and must not run on a shorter one.
    ASSERT_EQ(overlay.size(), 2u);
    EXPECT_EQ(overlay[0], (std::pair<QString, Json>{QStringLiteral("a"), Json{{"theme_mode", "light"}}}));
    EXPECT_EQ(overlay[1].first, QStringLiteral("b"));
    // With false as the second argument the same queue gives no patches at all.
    EXPECT_TRUE(queuedPreferencePatches(queue, false).empty());
}

class ServerPreferencesTest : public ::testing::Test, protected PreferencesFixture {
protected:
    void SetUp() override { serveDocument(); }
    std::size_t puts() const { return transport->requestCount(HttpMethod::put, kPrefsPath); }
    std::size_t gets() const { return transport->requestCount(HttpMethod::get, kPrefsPath); }
    QCoro::Task<bool> save(Json patch)
    {
        return PreferencesSync::saveServerPreferences(container->notifier(probeProvider()).handle(), patch);
    }

    // A provider whose ref the saves go through, as a switch's would.
    class Handle final : public Notifier<int> {
    public:
        int build(Ref &) override { return 0; }
        // Hands the notifier's own ref to the test, because the save and fetch functions take a
        // ref and not a container.
        Ref handle() const { return ref(); }
    };
    static const NotifierProvider<Handle> &probeProvider()
    {
        // Static, so that each call names the same provider and the container finds the same
        // notifier again.
        static const NotifierProvider<Handle> provider(QStringLiteral("serverPreferencesProbe"), KeepAlive::yes);
        return provider;
    }
};

TEST_F(ServerPreferencesTest, SignedOutTheDocumentIsEmptyAndSavesSendNothing)
{
    signOut();
    // Signed out the document is known and empty. That is not the nullopt which stands for a
    // document still loading.
    EXPECT_EQ(document(), Json::object());
    auto saved = save(Json{{"ai_enabled", true}});
    settle();
    // A save without a user counts as done, although no request went out.
    EXPECT_TRUE(runToEnd(std::move(saved)));
    EXPECT_EQ(puts(), 0u);
    EXPECT_EQ(gets(), 0u);
}

TEST_F(ServerPreferencesTest, ConfirmedPatchesReplaceTheBaseAndRefusedOnesVanish)
{
    serverDocument = Json::parse(R"({"theme_mode":"light","sidebar_config":{"item_notes":true}})");
    signIn(QStringLiteral("U"));
    // Read before settle: the GET has not been answered yet, so there is no document to show.
    EXPECT_EQ(document(), std::nullopt); // loading
    settle();
    EXPECT_EQ(document(), serverDocument);

    auto saved = save(Json{{"sidebar_config", {{"section_tags", true}}}});
    settle();
    EXPECT_TRUE(runToEnd(std::move(saved)));
    // The patch named section_tags alone; item_notes comes from the loaded document.
    EXPECT_EQ(document()->at("sidebar_config"), Json::parse(R"({"item_notes":true,"section_tags":true})"));
    EXPECT_TRUE(transport->lastRequest().extras.flag(QStringLiteral("declineAppliedAnswer")));

    refusePuts = true;
    // Both keys of a refused patch go together: theme_mode shows light again, and the one log line
    // names the two.
    auto refused = save(Json{{"theme_mode", "dark"}, {"ai_enabled", true}});
    settle();
    EXPECT_FALSE(runToEnd(std::move(refused)));
    EXPECT_EQ(document()->at("theme_mode"), "light");
    EXPECT_TRUE(log.contains(QStringLiteral("[Preferences] Saving theme_mode, ai_enabled failed: ")));
}

TEST_F(ServerPreferencesTest, AnAnswerArrivingAfterSignOutIsIgnored)
{
    signIn(QStringLiteral("U"));
    settle();
    // Keeps the PUT's answer back, so that the sign-out falls between the request and its answer.
    holdPuts = true;
    auto saved = save(Json{{"theme_mode", "dark"}});
    settle();
    signOut();
    settle();
    transport->releaseAll();
    settle();
    // The released answer holds a document, but it belongs to the user who left, so the empty one
    // stays.
    EXPECT_EQ(document(), Json::object());
    // The save still ends, and reports success, even though its answer was not taken into the
    // document.
    EXPECT_TRUE(runToEnd(std::move(saved)));
}

TEST_F(ServerPreferencesTest, ARefetchStartedBeforeAPatchIsDropped)
{
    signIn(QStringLiteral("U"));
    settle();
    // This GET's answer is fixed now and delivered later, as if the service had read the document
    // before our patch reached it.
    transport->once(HttpMethod::get, kPrefsPath,
                    FakeTransport::Answer::json(Json{{"theme_mode", "stale"}}).held());
    auto refetch = preferences().refetch();
    settle();
    // The patch starts and is confirmed while the older GET is still on its way. Taking that GET's
    // answer afterwards would turn dark into stale.
    auto saved = save(Json{{"theme_mode", "dark"}});
    settle();
    transport->releaseAll();
    settle();
    runToEnd(std::move(refetch));
    EXPECT_EQ(document()->at("theme_mode"), "dark");

    // A refetch of its own is taken, and a failing one only logged.
    serverDocument["theme_mode"] = "light";
    // No patch comes in between this time, so the answer is taken and light replaces dark.
    auto fresh = preferences().refetch();
    settle();
    runToEnd(std::move(fresh));
    EXPECT_EQ(document()->at("theme_mode"), "light");
    // The 503 carries an empty object. It must not be mistaken for the document, so light is still
    // there at the end.
    transport->once(HttpMethod::get, kPrefsPath, FakeTransport::Answer::json(Json::object(), 503));
    auto failing = preferences().refetch();
    settle();
    runToEnd(std::move(failing));
    EXPECT_TRUE(log.contains(QStringLiteral("[Preferences] Refetch failed: ")));
    EXPECT_EQ(document()->at("theme_mode"), "light");
}

// Another device changes the document while a patch of ours is on its way; the service answered
// the patch before that change. The refetch the change's event asks for must still bring it, whether
// its GET would answer before the patch's answer or after it.
TEST_F(ServerPreferencesTest, AChangeFromElsewhereOutlivesAPatchAnsweredBeforeIt)
{
    for (const bool getHeld : {false, true}) {
        SCOPED_TRACE(getHeld ? "the GET answers after the patch" : "the GET answers at once");
        serverDocument = Json::object();
        // Each round has a user of its own, so the second does not lean on the document loaded in
        // the first.
        signIn(getHeld ? QStringLiteral("held") : QStringLiteral("prompt"));
        settle();
        holdPuts = true;
        auto saved = save(Json{{"theme_mode", "dark"}});
        settle();
        // The held PUT answer was made before this line, so it has theme_mode but not ai_enabled.
        // Were it the last word, the other device's change would be lost.
        serverDocument["ai_enabled"] = true; // the other device's change, after our patch was answered
        // Queued behind the held PUT, this GET answers second. Without it the GET is answered at
        // once, ahead of the PUT.
        if (getHeld)
            transport->once(HttpMethod::get, kPrefsPath, FakeTransport::Answer::json(serverDocument).held());
        auto refetch = preferences().refetch();
        settle();
        // One answer at a time, with the work it sets off finished before the next. The loop also
        // picks up answers that are held only after an earlier release, and ends when none is
        // left.
        while (transport->releaseNext())
            settle();
        settle();
        runToEnd(std::move(refetch));
        EXPECT_TRUE(runToEnd(std::move(saved)));
        // Both keys are needed: dark shows that our patch survived the refetch, ai_enabled that
        // the refetch survived the patch's answer.
        EXPECT_EQ(document(), Json::parse(R"({"theme_mode":"dark","ai_enabled":true})"));
        holdPuts = false;
    }
}

TEST_F(ServerPreferencesTest, AnOfflinePatchCountsAsSavedAndAFetchOfTheConfigurationFollowsTheUser)
{
    serverDocument = Json::parse(R"({"sidebar_config":{"onboarding_completed":true}})");
    signIn(QStringLiteral("U"));
    // Started before the document has come, so the fetch has to wait for it. It then gives the
    // value of sidebar_config, not the document around it.
    auto config = fetchSidebarConfigDocument(container->notifier(probeProvider()).handle(), QStringLiteral("Probe"));
    settle();
    EXPECT_EQ(runToEnd(std::move(config)), Json::parse(R"({"onboarding_completed":true})"));

    offlinePuts->offline = true;
    auto queued = patchSidebarConfigDocument(container->notifier(probeProvider()).handle(),
                                             Json{{"section_tags", true}}, QStringLiteral("SidebarConfig"));
    settle();
    // True although the service has not answered: offline, the patch is left to the queue, and the
    // caller must not treat that as a failure.
    EXPECT_TRUE(runToEnd(std::move(queued)));
    EXPECT_FALSE(log.contains(QStringLiteral("server sync failed")));

    // The user changes while the fetch waits: it answers none.
    transport->once(HttpMethod::get, kPrefsPath, FakeTransport::Answer::json(serverDocument).held());
    signIn(QStringLiteral("V"));
    (void)document();
    // This fetch begins for V and is still waiting when W signs in on the next line. The document
    // that comes later must not be passed to it as V's.
    auto switched = fetchSidebarConfigDocument(container->notifier(probeProvider()).handle(), QStringLiteral("Probe"));
    signIn(QStringLiteral("W"));
    (void)document();
    settle();
    transport->releaseAll();
    settle();
    EXPECT_EQ(runToEnd(std::move(switched)), std::nullopt);
}


// A reader of the first document is let go when the container goes before the document came: it
// ends with nothing rather than waiting (and holding its coroutine) for ever.
TEST_F(ServerPreferencesTest, AReaderOfTheFirstDocumentEndsWhenTheContainerGoesFirst)
{
    // With the answer held, the reader is sure to be waiting when the container goes.
    transport->on(HttpMethod::get, kPrefsPath, FakeTransport::Answer::json(serverDocument).held());
    signIn(QStringLiteral("U"));
    auto reading = fetchSidebarConfigDocument(container->notifier(probeProvider()).handle(), QStringLiteral("Test"));
    settle();
    // Shows that the GET really went out and is pending; otherwise the end of the reader below
    // would prove nothing.
    ASSERT_EQ(transport->heldCount(), 1u);
    EXPECT_FALSE(reading.isReady()) << "the document is still on its way";

    container.reset();
    settle();
    // Checked before the release, so it is the end of the container that frees the reader, not the
    // answer.
    EXPECT_TRUE(reading.isReady());
    // The late answer now arrives with the container gone. It must not touch the reader's result,
    // which stays nullopt.
    transport->releaseAll();
    settle();
    ASSERT_TRUE(reading.isReady());
    EXPECT_EQ(runToEnd(std::move(reading)), std::nullopt);
}

} // namespace
} // namespace quellory
