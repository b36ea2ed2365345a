/*
 * Runs the privacy switches against a fake service that keeps its settings in one JSON object, and
 * compares three places after each step: the value a provider shows, the local store and the
 * requests sent. A GET on the privacy path answers the object and a PUT merges into it, unless the
 * test has told the service to refuse. Tests sign in or stay signed out, read or set switches, and
 * let pending work settle before they look. The order matters: a read before settling shows the
 * local value or the default, a read after it shows what the service answered.
 */
#include "features/preferences/public/privacy_toggle.h"
#include "tests/features/preferences/preferences_fixture.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

const QString kPrivacyPath = QString::fromLatin1(kPrivacySettingsPath);

class PrivacyToggleTest : public ::testing::Test, protected PreferencesFixture {
protected:
    // The service's privacy settings: GET answers them, PUT merges its booleans in.
    Json settings = Json::object();
    // While true, a PUT gets a 500 before the merge is reached, so settings stays as it was. GETs
    // are still answered.
    bool refuse = false;

    void SetUp() override
    {
        // The handler reads settings and refuse afresh at each request, so a test can change them
        // halfway without installing it again.
        transport->setHandler([this](const RequestOptions &request) {
            if (request.path != kPrivacyPath)
                return FakeTransport::Answer::empty(404);
            if (request.method == HttpMethod::put) {
                if (refuse)
                    return FakeTransport::Answer::json(Json{{"error", "nope"}}, 500);
                // Key by key, so a PUT of include_notes leaves an include_tasks that is already
                // there alone.
                for (const auto &[key, value] : std::get<JsonBody>(request.body).value.items())
                    settings[key] = value;
            }
            return FakeTransport::Answer::json(settings);
        });
    }

    bool value(const PrivacyToggleProvider &provider) { return container->read(provider); }
    void set(const PrivacyToggleProvider &provider, bool v)
    {
        // The task is kept rather than awaited at once, so that settle can move the request along
        // before runToEnd collects its end.
        auto change = container->notifier(provider).set(v);
        settle();
        runToEnd(std::move(change));
    }
    std::optional<bool> local(const char *key) { return store->getBool(QString::fromLatin1(key)); }
    std::size_t requests(HttpMethod method) const { return transport->requestCount(method, kPrivacyPath); }
    std::optional<Toast> toast() { return container->read(toastControllerProvider); }
    // Compares the start of a line only, so the error text after the prefix does not matter.
    qsizetype logged(const QString &start) const
    {
        qsizetype count = 0;
        for (const QString &line : log.lines())
            count += line.startsWith(start) ? 1 : 0;
        return count;
    }
    void readAll()
    {
        for (const auto *provider : allPrivacyToggles())
            (void)value(*provider);
        settle();
    }
};

TEST_F(PrivacyToggleTest, FirstStartOfflineShowsTheDefaultsAndTheServiceValueReplacesThemWithItsCopy)
{
    readAll(); // signed out: nothing asked
    const std::vector<std::pair<const PrivacyToggleProvider *, bool>> defaults{
        {&aiIncludeTasksProvider, true},   {&aiIncludeNotesProvider, true},    {&aiIncludeKnowledgeProvider, true},
        {&aiIncludePeopleProvider, false}, {&aiIncludeCalendarProvider, true}};
    // Only the people switch starts off; the other four start on. A failing row names its field.
    for (const auto &[provider, expected] : defaults)
        EXPECT_EQ(value(*provider), expected) << container->notifier(*provider).toggle().field.toStdString();
    EXPECT_EQ(requests(HttpMethod::get), 0u);

    // Signing in fetches each switch once; a field the service lacks takes the default, and every
    // fetched value is kept locally, even one that equals the default.
    settings = Json{{"include_tasks", false}};
    signIn(QStringLiteral("U"));
    settle();
    // One GET for each of the five switches, although they share one path and one answer.
    EXPECT_EQ(requests(HttpMethod::get), 5u);
    EXPECT_FALSE(value(aiIncludeTasksProvider));
    // Compares an optional with a bool, so this fails both for a stored true and for no stored
    // value at all.
    EXPECT_EQ(local("ai_include_tasks"), false);
    EXPECT_EQ(local("ai_include_people"), false);
    EXPECT_EQ(local("ai_include_notes"), true);

    // A later start shows the local copies before the service answers.
    auto next = makeContainer({});
    // Read before settle, and the default is true, so this false can only come from the copy in
    // the store.
    EXPECT_FALSE(next->read(aiIncludeTasksProvider));
    settle();
}

TEST_F(PrivacyToggleTest, AnAnswerWithANonBooleanFailsEveryFetchAndKeepsTheValues)
{
    settings = Json{{"include_tasks", false}, {"include_notes", "yes"}};
    signIn(QStringLiteral("U"));
    readAll();
    // The answer holds a proper false for this field, yet the default true stays: the "yes" in
    // include_notes spoils the answer for all five switches.
    EXPECT_TRUE(value(aiIncludeTasksProvider));
    for (const char *field : {"include_tasks", "include_notes", "include_knowledge", "include_people", "include_calendar"})
        EXPECT_EQ(logged(QStringLiteral("[PrivacyToggle:") + QString::fromLatin1(field) +
                         QStringLiteral("] Server fetch failed: ")),
                  1)
            << field;
    // Tests that the optional is empty: nothing was stored. A stored false would fail here.
    EXPECT_FALSE(local("ai_include_tasks"));
}

TEST_F(PrivacyToggleTest, ARefusedOrUnsentChangeGoesBackOnScreenAndLocallyAndIsNeverQueued)
{
    struct Case {
        const char *name;
        bool offline;
        bool refused;
    };
    // The first row lets the PUT reach the service and get a 500; the second stops it before that.
    // Both must end the same way.
    for (const Case &row : {Case{"refused", false, true}, Case{"offline", true, false}}) {
        SCOPED_TRACE(row.name);
        // The container is new for each row, but the store is shared by both.
        container = makeContainer({});
        // Without include_notes the switch falls back to its default true, also in the second row,
        // where the first row's retry had saved false.
        settings = Json::object();
        signIn(QStringLiteral("U"));
        readAll();
        refuse = row.refused;
        offlinePuts->offline = row.offline;
        set(aiIncludeNotesProvider, false);
        EXPECT_TRUE(value(aiIncludeNotesProvider));
        EXPECT_EQ(local("ai_include_notes"), true);
        EXPECT_FALSE(settings.contains("include_notes"));
        EXPECT_EQ(offlinePuts->queued, 0);
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->message, QString::fromLatin1(saveFailedSentence));
        // A copy, because toast() returns a temporary and the pointer taken from the action below
        // must stay valid through the retry.
        const Toast shown = *toast();
        const auto *retry = std::get_if<ToastRetryAction>(&shown.action);
        ASSERT_TRUE(retry);
        EXPECT_TRUE(log.contains(QStringLiteral("[PrivacyToggle:include_notes] Server save failed: ")));

        // Retry once the service takes it again.
        refuse = false;
        offlinePuts->offline = false;
        const ToastCallback again = retry->callback;
        again();
        settle();
        EXPECT_FALSE(value(aiIncludeNotesProvider));
        EXPECT_EQ(settings["include_notes"], false);
        EXPECT_EQ(local("ai_include_notes"), false);
        // The retry left false in the store. The next row expects to start from true, so the local
        // copy is put back.
        runToEnd(store->setValue(QStringLiteral("ai_include_notes"), true));
    }
}

TEST_F(PrivacyToggleTest, SignedOutAChangeIsKeptLocallyAndNothingIsSent)
{
    readAll();
    set(aiIncludeCalendarProvider, false);
    EXPECT_FALSE(value(aiIncludeCalendarProvider));
    EXPECT_EQ(local("ai_include_calendar"), false);
    EXPECT_EQ(requests(HttpMethod::put), 0u);
    EXPECT_FALSE(toast());
}

TEST_F(PrivacyToggleTest, ARefusalAfterALaterSavedChangeLeavesTheLaterOne)
{
    signIn(QStringLiteral("U"));
    readAll();
    // The first PUT's refusal is held back; the two after it are answered by the handler at once.
    transport->once(HttpMethod::put, kPrivacyPath, FakeTransport::Answer::json(Json{{"error", "x"}}, 500).held());
    // The first and third changes ask for the same value. After true, false, true, the screen
    // shows just what the first change had set, so comparing values could not tell that a later
    // change has taken over; undoing the first would wrongly give false.
    auto first = container->notifier(aiIncludePeopleProvider).set(true);
    settle();
    auto second = container->notifier(aiIncludePeopleProvider).set(false);
    settle();
    auto third = container->notifier(aiIncludePeopleProvider).set(true);
    settle();
    runToEnd(std::move(second));
    runToEnd(std::move(third));
    // Released only after the second and third have ended, so the refusal is the last answer to
    // arrive.
    transport->releaseAll();
    settle();
    runToEnd(std::move(first));
    EXPECT_TRUE(value(aiIncludePeopleProvider));
    EXPECT_EQ(local("ai_include_people"), true);
    // The third PUT put this here. The refused one never got as far as the merge.
    EXPECT_EQ(settings["include_people"], true);
}

} // namespace
} // namespace quellory
