// The main window's application links: a task link pushes its page once the session is ready, a
// link that came too early runs on the next retry, and links without a target here are dropped.
#include "app/pages/app_links.h"

#include "platform/log/log.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace quellory {
namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

const QString taskId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");

struct Fixture {
    bool ready = false;
    QStringList pushed;
    AppLinkRouter links{AppLinkWindow{[this](QString location) { pushed.append(location); },
                                      [this] { return ready; }, [] { return true; }, {}}};
};

TEST(AppLinkRouterTest, TaskLinkPushesTheTaskPageWhenTheSessionIsReady)
{
    Fixture window;
    window.ready = true;
    window.links.open(QUrl(QStringLiteral("quellory://tasks/") + taskId));
    settle();
    EXPECT_EQ(window.pushed, QStringList{QStringLiteral("/tasks/") + taskId});
    EXPECT_FALSE(window.links.hasWaitingLink());
}

TEST(AppLinkRouterTest, EarlyLinkWaitsAndOnlyTheLatestRunsOnRetry)
{
    Fixture window;
    const QString otherId = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    window.links.open(QUrl(QStringLiteral("quellory://tasks/") + taskId));
    window.links.open(QUrl(QStringLiteral("quellory://tasks/") + otherId));
    settle();
    EXPECT_TRUE(window.pushed.isEmpty());
    EXPECT_TRUE(window.links.hasWaitingLink());

    window.links.retry(); // still not ready: keeps waiting
    settle();
    EXPECT_TRUE(window.pushed.isEmpty());

    window.ready = true;
    window.links.retry();
    settle();
    EXPECT_EQ(window.pushed, QStringList{QStringLiteral("/tasks/") + otherId});
    EXPECT_FALSE(window.links.hasWaitingLink());
}

TEST(AppLinkRouterTest, LinksWithoutATargetAreLoggedAndDropped)
{
    const struct {
        const char *url;
        const char *logged;
    } cases[] = {
        {"https://example.com/tasks/x", "[AppLink] not an application link: https://example.com/tasks/x"},
        {"quellory://notes/new", "[AppLink] no handler for a session link"},
        {"quellory://auth/google/callback?code=c&state=s", "[AppLink] no handler for auth/google/callback"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        Fixture window;
        window.ready = true;
        LogCapture log;
        window.links.open(QUrl(QString::fromLatin1(c.url)));
        settle();
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.lines().join(u'\n').toStdString();
        EXPECT_TRUE(window.pushed.isEmpty());
    }
}

} // namespace
} // namespace quellory
