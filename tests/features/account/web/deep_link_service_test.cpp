// The process's link hub and the root views' link services: which service receives a link, the
// one link held while none listens, the launch link acted on once, and what reaches the log.
#include "features/account/public/deep_link_service.h"

#include "platform/async/shared_future.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace quellory {
namespace {

const QString firstTask = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString secondTask = QStringLiteral("7c9e6679-7425-40de-944b-e07fc1f90ae7");

QUrl taskLink(const QString &id)
{
    return QUrl(QStringLiteral("quellory://tasks/") + id);
}

// The desktop's launch link, answered when the test says so.
struct LaunchLink {
    Completer<std::optional<QString>> answer;
    int asked = 0;

    DeepLinkHub::LaunchLinkQuery query()
    {
        return [this] {
            ++asked;
            return awaited(answer.future());
        };
    }

    static QCoro::Task<std::optional<QString>> awaited(SharedFuture<std::optional<QString>> future)
    {
        co_return co_await future;
    }
};

// A root view's handler: what reached it.
struct Received {
    std::vector<AppLink> links;
    DeepLinkService::Handler handler()
    {
        return [this](const AppLink &link) { links.push_back(link); };
    }
    std::vector<QString> taskIds() const
    {
        std::vector<QString> ids;
        for (const AppLink &link : links)
            ids.push_back(link.taskId);
        return ids;
    }
};

TEST(DeepLinkServiceTest, OfTheLinksBeforeTheStartOnlyTheLatestIsHandledThenLinksGoStraightThrough)
{
    auto hub = std::make_shared<DeepLinkHub>();
    hub->receive(taskLink(firstTask));
    hub->receive(taskLink(secondTask));
    EXPECT_TRUE(hub->hasHeldLink());

    Received received;
    DeepLinkService service(hub);
    service.start(received.handler());
    EXPECT_EQ(received.taskIds(), std::vector<QString>{secondTask});
    EXPECT_FALSE(hub->hasHeldLink());

    hub->receive(taskLink(firstTask));
    EXPECT_EQ(received.taskIds(), (std::vector<QString>{secondTask, firstTask}));

    // A second start changes nothing: the first handler stays.
    Received other;
    service.start(other.handler());
    hub->receive(taskLink(secondTask));
    EXPECT_TRUE(other.links.empty());
    EXPECT_EQ(received.links.size(), 3u);
}

TEST(DeepLinkServiceTest, AfterTheCurrentServiceIsDisposedLinksAreHeldForTheNextOne)
{
    auto hub = std::make_shared<DeepLinkHub>();
    Received first;
    auto service = std::make_unique<DeepLinkService>(hub);
    service->start(first.handler());

    // A sign-out: the old root view goes, a new one starts after its first frame.
    Received second;
    DeepLinkService next(hub);
    service.reset();
    hub->receive(taskLink(firstTask));
    EXPECT_TRUE(first.links.empty());
    EXPECT_TRUE(hub->hasHeldLink());
    next.start(second.handler());
    EXPECT_EQ(second.taskIds(), std::vector<QString>{firstTask});

    // Disposing a service that is no longer the current one leaves the current one listening.
    DeepLinkService stale(hub);
    stale.dispose();
    hub->receive(taskLink(secondTask));
    EXPECT_EQ(second.taskIds(), (std::vector<QString>{firstTask, secondTask}));
}

TEST(DeepLinkServiceTest, TheLaunchLinkIsActedOnOncePerProcess)
{
    LaunchLink launch;
    auto hub = std::make_shared<DeepLinkHub>(launch.query());
    Received first;
    Received second;
    DeepLinkService a(hub);
    DeepLinkService b(hub);
    a.start(first.handler());
    b.start(second.handler());
    EXPECT_EQ(launch.asked, 2) << "both ask while the answer is outstanding";
    launch.answer.complete(taskLink(firstTask).toString());
    EXPECT_EQ(first.links.size() + second.links.size(), 1u) << "only the first answer is acted on";
    EXPECT_TRUE(hub->launchLinkTaken());

    // A later root view (after a sign-out) does not ask again.
    Received later;
    DeepLinkService c(hub);
    c.start(later.handler());
    EXPECT_EQ(launch.asked, 2);
    EXPECT_TRUE(later.links.empty());
}

TEST(DeepLinkServiceTest, AServiceDisposedWhileAskingLeavesTheLaunchLinkToTheNext)
{
    LaunchLink launch;
    auto hub = std::make_shared<DeepLinkHub>(launch.query());
    Received gone;
    auto service = std::make_unique<DeepLinkService>(hub);
    service->start(gone.handler());
    service.reset();
    launch.answer.complete(taskLink(firstTask).toString());
    EXPECT_TRUE(gone.links.empty());
    EXPECT_FALSE(hub->launchLinkTaken());
}

TEST(DeepLinkServiceTest, TheLogNamesNoLinkAndAFailedLaunchQueryLeavesRunningLinks)
{
    const struct {
        const char *url;
    } unhandled[] = {
        {"quellory://calendar/google/callback?code=s3cr3t-c0de"},
        {"quellory:///notes/new"},
        {"https://example.com/tasks/x?token=s3cr3t-c0de"},
        {"quellory://tasks/123"},
    };
    LogCapture log;
    auto hub = std::make_shared<DeepLinkHub>(
        []() -> QCoro::Task<std::optional<QString>> { throw std::runtime_error("no launch link source"); });
    Received received;
    DeepLinkService service(hub);
    service.start(received.handler());
    for (const auto &c : unhandled)
        hub->receive(QUrl(QString::fromLatin1(c.url)));
    hub->receive(taskLink(firstTask));
    EXPECT_EQ(received.taskIds(), std::vector<QString>{firstTask});
    QStringList expected{QStringLiteral("DeepLinkService: initial link failed: no launch link source")};
    for (std::size_t i = 0; i < std::size(unhandled); ++i)
        expected << QStringLiteral("DeepLinkService: ignoring unhandled link");
    EXPECT_EQ(log.lines(), expected);
}

} // namespace
} // namespace quellory
