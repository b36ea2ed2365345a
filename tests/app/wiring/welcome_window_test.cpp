// A new user's first sign-in in a real main window over the stand-in: the welcome instead of Today,
// its layout at a few window sizes, and "Look around first" completing the onboarding here and in
// the account's document.

#include "tests/app/wiring/stand_in_window.h"

#include "core/session/auth/auth_state_notifier.h"
#include "core/session/preference_store.h"

#include <QDate>
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

bool shown(StandInWindow &window, const char *name)
{
    return window.shownItem(QString::fromLatin1(name)) != nullptr;
}

TEST(WelcomeWindowTest, ANewUserMeetsTheWelcomeAndLookingAroundCompletesTheOnboarding)
{
    StandInWindow window;
    window.service.preferences().setDocument(window.adaId, Json::object()); // never onboarded anywhere
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(window.submitSignIn(kAdaEmail, kAdaPassword));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/onboarding") && shown(window, "welcomePage"); }))
        << window.location().toStdString();
    EXPECT_FALSE(window.context->shellShown());
    EXPECT_TRUE(shown(window, "welcomeLogo"));
    EXPECT_TRUE(shown(window, "welcomeFeatures"));
    EXPECT_TRUE(window.shownItem(QStringLiteral("welcomeTitle"))->property("text").toString().contains(u'\n'));

    const QString dir = QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots");
    QDir().mkpath(dir);
    window.photograph(dir, QStringLiteral("welcome"));

    // Narrow but tall keeps the logo and the features; narrow and short drops both.
    window.context->window()->resize(700, 800);
    const auto oneLineTitle = [&] {
        return !window.shownItem(QStringLiteral("welcomeTitle"))->property("text").toString().contains(u'\n');
    };
    ASSERT_TRUE(waitUntil(oneLineTitle));
    EXPECT_TRUE(shown(window, "welcomeLogo"));
    EXPECT_TRUE(shown(window, "welcomeFeatures"));
    window.context->window()->resize(700, 700);
    EXPECT_TRUE(waitUntil([&] { return !shown(window, "welcomeLogo") && !shown(window, "welcomeFeatures"); }));

    window.context->window()->resize(1280, 800);
    QTest::qWait(400);
    window.click(window.shownItem(QStringLiteral("lookAroundButton")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today") && window.context->shellShown(); }));
    const auto store = std::dynamic_pointer_cast<PreferenceStore>(
        window.context->providers().read(sessionPreferencesProvider));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getBool(QStringLiteral("onboarding_completed_") + window.adaId), true);
    EXPECT_TRUE(waitUntil([&] {
        const Json document = window.service.preferences().document(window.adaId);
        return document.contains("sidebar_config") && document["sidebar_config"].value("onboarding_completed", false);
    }));
}

// A user never onboarded anywhere (with the preferences of `document`) signs in at 1280 by 800 and,
// once the welcome's sections have risen, clicks the start card of `choice`.
void chooseOnTheWelcome(StandInWindow &window, const QString &choice, Json document = Json::object())
{
    window.service.preferences().setDocument(window.adaId, std::move(document));
    ASSERT_TRUE(window.boot());
    window.context->window()->resize(1280, 800);
    ASSERT_TRUE(window.submitSignIn(kAdaEmail, kAdaPassword));
    const QString card = QStringLiteral("startCard-") + choice;
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(card) != nullptr; }));
    QTest::qWait(400); // the sections have risen
    window.click(window.shownItem(card));
}

TEST(WelcomeWindowTest, OrganizingCreatesTheStarterChecklistAndOpensIt)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(chooseOnTheWelcome(window, QStringLiteral("organize")));
    QString starterId;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
            if (row.value("title", "") == "Set up your projects")
                starterId = QString::fromStdString(row.at("id").get<std::string>());
        }
        return !starterId.isEmpty();
    }));
    EXPECT_TRUE(waitUntil([&] {
        int subtasks = 0;
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId)) {
            if (row.value("parent_id", nlohmann::ordered_json()) == starterId.toStdString())
                ++subtasks;
        }
        return subtasks == 2;
    }));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/") + starterId; }))
        << window.location().toStdString();
    const Json document = window.service.preferences().document(window.adaId);
    EXPECT_EQ(document["sidebar_config"]["starter_actions"].size(), 2u);
}

// "Add a task" completes the onboarding, goes to Today and opens the composer there; what is typed
// and submitted is saved as a task.
TEST(WelcomeWindowTest, AddingATaskOpensTheComposerOverToday)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(chooseOnTheWelcome(window, QStringLiteral("task")));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }))
        << window.location().toStdString();
    ASSERT_TRUE(waitUntil([&] { return shown(window, "composerTitle"); }));
    EXPECT_TRUE(waitUntil([&] {
        const Json document = window.service.preferences().document(window.adaId);
        return document.contains("sidebar_config") && document["sidebar_config"].value("onboarding_completed", false);
    }));
    window.type(QStringLiteral("Say hello"));
    window.press(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &row : window.service.entities().all(QStringLiteral("tasks"), window.adaId))
            if (row.value("title", "") == "Say hello")
                return true;
        return false;
    }));
    EXPECT_TRUE(waitUntil([&] { return !shown(window, "composerTitle"); }));
}

// Writing today's note opens the day's daily note as a page, the journal draft titled with the day
// while the service has none for it; Back leads to Today beneath it.
TEST(WelcomeWindowTest, WritingTodaysNoteOpensTheDaysDailyNote)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(chooseOnTheWelcome(window, QStringLiteral("note")));
    ASSERT_TRUE(waitUntil([&] { return window.location().startsWith(QStringLiteral("/notes/")); }))
        << window.location().toStdString();
    const QString title = QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("MMMM d, yyyy"));
    EXPECT_TRUE(waitUntil([&] {
        const QQuickItem *field = window.shownItem(QStringLiteral("noteTitleField"));
        return field && field->property("text").toString() == title;
    }));
    for (const auto &row : window.service.entities().all(QStringLiteral("notes"), window.adaId))
        EXPECT_FALSE(row.value("is_daily_note", false)) << "opening the day made a note on the service";
    EXPECT_TRUE(waitUntil([&] {
        const Json document = window.service.preferences().document(window.adaId);
        return document.contains("sidebar_config") && document["sidebar_config"].value("onboarding_completed", false);
    }));
    window.click(window.shownItem(QStringLiteral("notePageBack")));
    EXPECT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/tasks/today"); }))
        << window.location().toStdString();
}

// With daily notes switched off the same card leads to the journal and makes no note.
TEST(WelcomeWindowTest, WritingTodaysNoteWithDailyNotesOffGoesToTheJournal)
{
    StandInWindow window;
    ASSERT_NO_FATAL_FAILURE(chooseOnTheWelcome(window, QStringLiteral("note"), Json{{"daily_note_enabled", false}}));
    ASSERT_TRUE(waitUntil([&] { return window.location() == QStringLiteral("/journal"); }))
        << window.location().toStdString();
    EXPECT_TRUE(window.service.entities().all(QStringLiteral("notes"), window.adaId).empty());
}

} // namespace
} // namespace quellory
