/*
 * Checks that the theme mode agrees in three places: on screen, in a local mirror and in the
 * account's preference document. At the start the mirror answers first, and the document's mode
 * replaces it once loaded. A change shows at once and is sent as a patch; if that is refused, both
 * screen and mirror go back and a toast offers a retry. A change that is queued offline or made
 * while signed out stays.
 */
#include "features/preferences/theme_mode_preference.h"
#include "tests/features/preferences/preferences_fixture.h"
#include "ui/toast/toast_controller.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

class ThemeModeTest : public ::testing::Test, protected PreferencesFixture {
protected:
    void SetUp() override { serveDocument(); }

    ThemeMode mode() { return container->read(themeModeProvider); }
    QCoro::Task<> set(ThemeMode next) { return container->notifier(themeModeProvider).set(next); }
    std::optional<QString> mirror() { return store->getString(QStringLiteral("theme_mode")); }
    std::optional<Toast> toast() { return container->read(toastControllerProvider); }
    // Takes a task already started, lets pending answers arrive, then waits for its end.
    void finish(QCoro::Task<> task)
    {
        settle();
        runToEnd(std::move(task));
    }
};

TEST_F(ThemeModeTest, TheDocumentsWordIsReadStrictly)
{
    // Three kinds of outcome: a known word gives its mode; a missing key, a null or an unknown
    // word gives system; a value that is not a string gives nothing. Case counts, so "Dark" is an
    // unknown word.
    const std::vector<std::pair<Json, std::optional<ThemeMode>>> rows{
        {Json::object(), ThemeMode::system},           {Json{{"theme_mode", nullptr}}, ThemeMode::system},
        {Json{{"theme_mode", "light"}}, ThemeMode::light}, {Json{{"theme_mode", "dark"}}, ThemeMode::dark},
        {Json{{"theme_mode", "Dark"}}, ThemeMode::system}, {Json{{"theme_mode", 1}}, std::nullopt},
    };
    for (const auto &[document, expected] : rows)
        EXPECT_EQ(readServerThemeMode(document), expected) << document.dump();
}

TEST_F(ThemeModeTest, TheMirrorShowsFirstAndTheAccountsModeFollows)
{
    // Written before the first read, as an earlier run would have left it.
    runToEnd(store->setValue(QStringLiteral("theme_mode"), QStringLiteral("dark")));
    serverDocument = Json{{"theme_mode", "light"}};
    signIn(QStringLiteral("U"));
    // The document is not loaded yet, so dark comes from the mirror.
    EXPECT_EQ(mode(), ThemeMode::dark);
    settle();
    EXPECT_EQ(mode(), ThemeMode::light);
    EXPECT_EQ(mirror(), QStringLiteral("light"));
}

TEST_F(ThemeModeTest, ARefusedChangeComesBackWithOneToastAndQueuedOrSignedOutItStays)
{
    signIn(QStringLiteral("U"));
    (void)mode();
    settle();
    refusePuts = true;
    finish(set(ThemeMode::dark));
    EXPECT_EQ(mode(), ThemeMode::system);
    // The mirror is written back too; a leftover dark would show at the next start.
    EXPECT_EQ(mirror(), QStringLiteral("system"));
    ASSERT_TRUE(toast());
    const Toast shown = *toast();
    EXPECT_EQ(shown.message, QString::fromLatin1(saveFailedSentence));
    ASSERT_TRUE(std::get_if<ToastRetryAction>(&shown.action));
    EXPECT_TRUE(log.contains(QStringLiteral("[Preferences] Saving theme_mode failed: ")));

    refusePuts = false;
    offlinePuts->offline = true;
    // The refusal's toast would otherwise still be there and fail the check that queuing shows
    // none.
    container->notifier(toastControllerProvider).clear();
    finish(set(ThemeMode::light));
    EXPECT_EQ(mode(), ThemeMode::light);
    EXPECT_FALSE(toast());

    signOut();
    settle();
    finish(set(ThemeMode::dark));
    EXPECT_EQ(mode(), ThemeMode::dark);
    EXPECT_EQ(mirror(), QStringLiteral("dark"));
    EXPECT_FALSE(toast());
}

TEST_F(ThemeModeTest, ARefusalAfterALaterSavedChangeLeavesTheLaterMode)
{
    signIn(QStringLiteral("U"));
    (void)mode();
    settle();
    // Held, so that the refusal of dark arrives after light has been saved.
    transport->once(HttpMethod::put, kPrefsPath, FakeTransport::Answer::json(Json{{"error", "x"}}, 500).held());
    auto refused = set(ThemeMode::dark);
    settle();
    finish(set(ThemeMode::light));
    transport->releaseAll();
    finish(std::move(refused));
    EXPECT_EQ(mode(), ThemeMode::light);
    // Undoing dark would have put system back here and on screen.
    EXPECT_EQ(mirror(), QStringLiteral("light"));
}

} // namespace
} // namespace quellory
