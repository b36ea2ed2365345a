// The Today page's seams as a real main window binds them: the list preferences belong to the
// signed-in user, Today's "show completed" switch follows them, and "Add task" opens the quick-add
// composer.
#include "tests/app/wiring/stand_in_window.h"

#include "core/session/auth/auth_state_notifier.h"
#include "features/tasks/public/completed_views.h"
#include "features/tasks/public/list_preferences.h"
#include "features/tasks/public/today_screen_model.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;

TEST(TodayWiringWindowTest, ListPreferencesBelongToTheSignedInUserAndDriveShowCompleted)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ProviderContainer &providers = window.context->providers();
    EXPECT_EQ(providers.read(listPreferenceUserProvider), std::nullopt);
    ASSERT_TRUE(window.signIn());
    ProviderContainer &signedIn = window.context->providers();
    EXPECT_EQ(signedIn.read(listPreferenceUserProvider), std::optional<QString>(window.adaId));

    const std::pair<QString, bool> steps[] = {{QStringLiteral("today"), true},
                                              {QStringLiteral("next7days"), true},
                                              {QStringLiteral("today"), false}};
    std::map<QString, bool> expected;
    for (const auto &[view, on] : steps) {
        SCOPED_TRACE(view.toStdString());
        QCoro::waitFor(
            signedIn.notifier(listPreferencesProvider).set(QStringLiteral("show_completed_") + view, on));
        expected[view] = on;
        EXPECT_EQ(signedIn.read(showCompletedByViewProvider), expected);
    }
}

// Today offers "Add task" in its header, and its "Q" opens the quick-add composer with the title
// field taking the keys.
TEST(TodayWiringWindowTest, AddTaskAndItsShortcutOpenTheComposer)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    EXPECT_TRUE(window.context->providers().read(openQuickAddComposerProvider));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("todayStatus")) != nullptr; }));
    EXPECT_TRUE(window.shownItem(QStringLiteral("headerAddTask")));
    window.press(Qt::Key_Q);
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("composerTitle")) != nullptr; }));
    window.type(QStringLiteral("Milk"));
    EXPECT_TRUE(waitUntil([&] {
        return window.shownItem(QStringLiteral("composerTextEdit"))->property("text").toString() ==
               QStringLiteral("Milk");
    }));
}

// Today's Looking Back memory comes from the service: the stored memory's headline shows in its bar.
TEST(TodayWiringWindowTest, TheServicesMemoryOfTheDayShowsInTheLookingBackBar)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    window.service.entities().create(
        QStringLiteral("memories"), window.adaId,
        nlohmann::ordered_json::parse(R"({"local_date":"2026-12-19","tier":"one_year_ago",
            "headline":"A year ago you planned the garden","body":"B","tone":"warm",
            "hero":{"entity_type":"note","entity_id":"n1","title":"Garden","snippet":"Beds",
            "occurred_at":"2025-12-19T07:05:00Z"}})"));
    ASSERT_TRUE(window.signIn());
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("lookingBackStrip")) != nullptr; }));
    EXPECT_EQ(window.shownItem(QStringLiteral("lookingBackStrip"))->property("label").toString(),
              QStringLiteral("Looking Back: A year ago you planned the garden  ·  Garden"));
    window.photograph(QStringLiteral(QUELLORY_BINARY_DIR "/test-output/screenshots"), QStringLiteral("today_memory"));
}

} // namespace
} // namespace quellory
