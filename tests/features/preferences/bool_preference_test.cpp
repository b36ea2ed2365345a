/*
 * Checks the on/off preferences that live both in the server document and in a local mirror under
 * a key of their own. A switch starts from its mirror or its default, takes the document's value
 * once that has loaded, and applies a change at once before the PUT is answered. The tests steer
 * that answer through the fixture: refused, held back, queued offline or not sent when signed out.
 * settle() separates the moments, so checks before it see the immediate state and checks after it
 * see the result.
 */
#include "features/preferences/public/bool_preference.h"
#include "tests/features/preferences/preferences_fixture.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

// Gives the tests short names for the fixture's container, store and transport. The helpers read
// the current state on each call, so the same expression can be compared before and after a step.
class BoolPreferenceTest : public ::testing::Test, protected PreferencesFixture {
protected:
    void SetUp() override { serveDocument(); }

    bool value(const BoolPreferenceProvider &provider) { return container->read(provider); }
    QCoro::Task<> set(const BoolPreferenceProvider &provider, bool v) { return container->notifier(provider).set(v); }
    std::optional<Toast> toast() { return container->read(toastControllerProvider); }
    // Empty when nothing is stored under the key, which keeps "not mirrored" apart from a mirrored
    // false.
    std::optional<bool> mirror(const QString &key) { return store->getBool(key); }
    std::size_t puts() const { return transport->requestCount(HttpMethod::put, kPrefsPath); }
};

TEST_F(BoolPreferenceTest, TheTableKeepsEachSwitchsTwoSpellingsAndDefault)
{
    struct Row {
        const BoolPreferenceProvider *provider;
        const char *server;
        const char *local;
        bool fallback;
    };
    // The two spellings are not interchangeable: habit tracking is stored locally with a _v2
    // suffix, the tray switch drops "desktop_", and several server keys begin with "notify_" where
    // the local ones begin with "notif_". Changing a local key would lose the values already
    // mirrored under it.
    const std::vector<Row> rows{
        {&aiEnabledProvider, "ai_enabled", "ai_enabled", false},
        {&habitTrackingSwitchProvider, "habit_tracking_enabled", "habit_tracking_enabled_v2", true},
        {&riseEnabledProvider, "gamification_enabled", "gamification_enabled", true},
        {&memorySwitchProvider, "memory_enabled", "memory_enabled", true},
        {&dailyNoteEnabledProvider, "daily_note_enabled", "daily_note_enabled", true},
        {&systemTraySwitchProvider, "desktop_system_tray_enabled", "system_tray_enabled", true},
        {&taskReminderSwitchProvider, "notify_task_reminders", "notif_task_reminders", true},
        {&overdueTaskAlertsProvider, "notify_overdue_alerts", "notif_overdue_alerts", true},
        {&badgeIncludesHabitsProvider, "badge_includes_habits", "badge_includes_habits", false},
        {&completionSoundsProvider, "completion_sounds", "notif_completion_sounds", true},
    };
    // Ties the table to the registered list, so adding a preference without a row here fails the
    // test.
    ASSERT_EQ(allBoolPreferences().size(), rows.size());
    for (const Row &row : rows) {
        const BoolPreference &preference = container->notifier(*row.provider).preference();
        EXPECT_EQ(preference.serverKey, QString::fromLatin1(row.server));
        EXPECT_EQ(preference.localKey, QString::fromLatin1(row.local));
        // Signed out, nothing mirrored: the default; a loaded document without the key gives it too.
        EXPECT_EQ(value(*row.provider), row.fallback) << row.server;
        EXPECT_EQ(preference.readServerValue(Json::object()), row.fallback) << row.server;
        EXPECT_EQ(preference.readServerValue(Json{{row.server, nullptr}}), row.fallback) << row.server;
        // A wrong type gives no value instead of the fallback, which lets the caller keep what it
        // already shows.
        EXPECT_EQ(preference.readServerValue(Json{{row.server, "on"}}), std::nullopt) << row.server;
    }
}

TEST_F(BoolPreferenceTest, TheMirrorShowsFirstThenTheDocumentWinsAndIsMirrored)
{
    runToEnd(store->setValue(QStringLiteral("habit_tracking_enabled_v2"), false));
    // Three situations in one document: a value that contradicts the mirror, a value of the wrong
    // type, and no entry at all for ai_enabled.
    serverDocument = Json{{"habit_tracking_enabled", true}, {"completion_sounds", "loud"}};
    runToEnd(store->setValue(QStringLiteral("notif_completion_sounds"), false));
    signIn(QStringLiteral("U"));
    // Signed in but not settled, so the document has not arrived: the mirrored false is shown
    // although the server says true.
    EXPECT_FALSE(value(habitTrackingSwitchProvider));
    EXPECT_TRUE(value(aiEnabledProvider) == false);
    EXPECT_FALSE(value(completionSoundsProvider));
    settle();
    EXPECT_TRUE(value(habitTrackingSwitchProvider));
    EXPECT_EQ(mirror(QStringLiteral("habit_tracking_enabled_v2")), true);
    // Absent from the document: the default, mirrored even though it is false.
    EXPECT_FALSE(value(aiEnabledProvider));
    EXPECT_EQ(mirror(QStringLiteral("ai_enabled")), false);
    // A value of the wrong type is ignored: switch and mirror keep theirs.
    EXPECT_FALSE(value(completionSoundsProvider));
    EXPECT_EQ(mirror(QStringLiteral("notif_completion_sounds")), false);

    // A provider built after the document loaded starts from the document.
    auto other = makeContainer({});
    // Only the preferences are read before settling. Reading the switch here already would build
    // it too early and test the mirror path a second time.
    setAuth(*other, signedInAs(testUser(QStringLiteral("U"))));
    (void)other->read(serverPreferencesProvider);
    settle();
    EXPECT_TRUE(other->read(habitTrackingSwitchProvider));
}

TEST_F(BoolPreferenceTest, ARefusedChangeComesBackWithItsMirrorAndOneToastWhoseRetrySavesIt)
{
    signIn(QStringLiteral("U"));
    (void)value(taskReminderSwitchProvider);
    settle();
    refusePuts = true;
    // Holding the 500 answer keeps the PUT open, so the new value and its mirror can be seen
    // before the refusal rolls them back.
    transport->once(HttpMethod::put, kPrefsPath, FakeTransport::Answer::json(Json{{"error", "x"}}, 500).held());
    auto change = set(taskReminderSwitchProvider, false);
    settle();
    EXPECT_FALSE(value(taskReminderSwitchProvider)); // shown at once
    EXPECT_EQ(mirror(QStringLiteral("notif_task_reminders")), false);
    transport->releaseAll();
    settle();
    runToEnd(std::move(change));
    // The document has no such key, so the value restored is the default, true, in the switch and
    // in the mirror alike.
    EXPECT_TRUE(value(taskReminderSwitchProvider));
    EXPECT_EQ(mirror(QStringLiteral("notif_task_reminders")), true);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QString::fromLatin1(saveFailedSentence));
    EXPECT_EQ(toast()->tone, ToastTone::error);
    // The toast is copied because the retry pointer below points into it. Taking the pointer from
    // the temporary that toast() returns would leave it dangling.
    const Toast shown = *toast();
    const auto *retry = std::get_if<ToastRetryAction>(&shown.action);
    ASSERT_TRUE(retry);
    EXPECT_EQ(shown.duration, std::chrono::seconds(4));

    // The server has to accept again before the callback runs, otherwise the retry would be
    // refused as well.
    refusePuts = false;
    const ToastCallback again = retry->callback;
    again();
    settle();
    EXPECT_FALSE(value(taskReminderSwitchProvider));
    EXPECT_EQ(serverDocument["notify_task_reminders"], false);
    EXPECT_EQ(mirror(QStringLiteral("notif_task_reminders")), false);
}

TEST_F(BoolPreferenceTest, OfflineTheChangeStaysWithoutAToastAndSignedOutItIsKeptLocally)
{
    signIn(QStringLiteral("U"));
    (void)value(riseEnabledProvider);
    settle();
    // Queued for later is not a failure: the switch keeps the new value and the user is told
    // nothing.
    offlinePuts->offline = true;
    auto queued = set(riseEnabledProvider, false);
    settle();
    runToEnd(std::move(queued));
    EXPECT_FALSE(value(riseEnabledProvider));
    EXPECT_FALSE(toast());

    signOut();
    settle();
    // Counted after the sign-out has settled, so the comparison below sees just the requests
    // caused by the local change.
    const std::size_t before = puts();
    auto local = set(memorySwitchProvider, false);
    settle();
    runToEnd(std::move(local));
    EXPECT_FALSE(value(memorySwitchProvider));
    EXPECT_EQ(mirror(QStringLiteral("memory_enabled")), false);
    EXPECT_EQ(puts(), before);
    EXPECT_FALSE(toast());

    // Signing in to an account whose document says otherwise turns it back on.
    offlinePuts->offline = false;
    // The next account says true against a mirrored false left from the signed-out change, so the
    // result shows which of the two wins.
    serverDocument = Json{{"memory_enabled", true}};
    signIn(QStringLiteral("V"));
    (void)container->read(serverPreferencesProvider);
    settle();
    EXPECT_TRUE(value(memorySwitchProvider));
}

TEST_F(BoolPreferenceTest, ARefusalArrivingAfterLaterChangesLeavesThemInPlace)
{
    signIn(QStringLiteral("U"));
    (void)value(overdueTaskAlertsProvider);
    settle();
    // The first change's PUT is slow and refused; the two after it are saved meanwhile.
    transport->once(HttpMethod::put, kPrefsPath, FakeTransport::Answer::json(Json{{"error", "x"}}, 500).held());
    // Takes the one held answer, so this PUT stays open while the later two go through.
    auto first = set(overdueTaskAlertsProvider, false);
    settle();
    auto second = set(overdueTaskAlertsProvider, true);
    settle();
    // The third change sets the same value as the first. Comparing the current value with the
    // refused one would therefore not reveal that newer changes exist, and a rollback on that
    // basis would wrongly bring back true.
    auto third = set(overdueTaskAlertsProvider, false);
    settle();
    // Makes sure the third change is already saved before the refusal is let through; without that
    // the test would not show a late refusal.
    ASSERT_EQ(serverDocument["notify_overdue_alerts"], false);
    transport->releaseAll();
    settle();
    runToEnd(std::move(first));
    EXPECT_FALSE(value(overdueTaskAlertsProvider));
    EXPECT_EQ(mirror(QStringLiteral("notif_overdue_alerts")), false);
    // The refusal is still told, once.
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message, QString::fromLatin1(saveFailedSentence));
}

} // namespace
} // namespace quellory
