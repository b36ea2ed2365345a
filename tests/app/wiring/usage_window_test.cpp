// The main window over the stand-in service: the session's usage events and the link clicks reach
// the service before a quit lets the application go.
#include "tests/app/wiring/stand_in_window.h"

#include "app/desktop/quit/quit_coordinator.h"
#include "core/services/usage/interactions_logger.h"
#include "features/tasks/auxiliary/auxiliary_providers.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace quellory {
namespace {

using testing::StandInWindow;
using testing::waitUntil;

QCoro::Task<> quitRun(QuitCoordinator *quit)
{
    co_await quit->run();
}

class UsageWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.shellServices.quit = &quit;
        ASSERT_TRUE(app.boot());
        app.context->window()->requestActivate();
        ASSERT_TRUE(waitUntil([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }));
        ASSERT_TRUE(app.signIn());
    }

    SystemScheduler scheduler;
    QuitCoordinator quit{scheduler, {}, ApplicationExit{[](AppExitType) {}, {}}};
    StandInWindow app;
};

TEST_F(UsageWindowTest, QuitSendsTheSessionsEndAndThePendingClicksBeforeItFinishes)
{
    ProviderContainer &providers = app.context->providers();
    const auto clicks = providers.read(interactionsLoggerProvider);
    ASSERT_TRUE(clicks);
    logLinkClick(*clicks, QStringLiteral("link-1"));
    EXPECT_TRUE(app.service.usage().eventTypes().isEmpty()) << "nothing is sent before its batch is due";

    QCoro::waitFor(quitRun(&quit));
    // No waiting here: the quit run itself waited for both uploads.
    EXPECT_EQ(app.service.usage().eventTypes(),
              (QStringList{QStringLiteral("session_started"), QStringLiteral("session_ended")}));
    EXPECT_EQ(app.service.usage().clickedLinks(), QStringList{QStringLiteral("link-1")});
    ASSERT_FALSE(app.service.usage().eventUploads.empty());
    EXPECT_EQ(app.service.usage().eventUploads.front().userId, app.adaId);
}

} // namespace
} // namespace quellory
