// The Today page's seams as a real main window binds them: the list preferences belong to the
// signed-in user, Today's "show completed" switch follows them, and "Add task" stays hidden while
// the window has no quick-add composer.
#include "tests/app/wiring/stand_in_window.h"

#include "core/session/auth/auth_state_notifier.h"
#include "features/tasks/completed/completed_views.h"
#include "features/tasks/listprefs/list_preferences.h"
#include "features/tasks/today/today_screen_model.h"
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

// The window has no quick-add composer yet: Today offers no "Add task" rather than a button that
// does nothing.
TEST(TodayWiringWindowTest, WithoutAComposerTodayOffersNoAddTask)
{
    StandInWindow window;
    ASSERT_TRUE(window.boot());
    ASSERT_TRUE(window.signIn());
    EXPECT_FALSE(window.context->providers().read(openQuickAddComposerProvider));
    ASSERT_TRUE(waitUntil([&] { return window.shownItem(QStringLiteral("todayStatus")) != nullptr; }));
    EXPECT_FALSE(window.shownItem(QStringLiteral("headerAddTask")));
    EXPECT_FALSE(window.shownItem(QStringLiteral("statusAction")));
    LogCapture log;
    window.press(Qt::Key_Q);
    EXPECT_FALSE(log.lines().join(u'\n').contains(QStringLiteral("quick-add")));
}

} // namespace
} // namespace quellory
