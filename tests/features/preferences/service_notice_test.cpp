/*
 * Follows a service notice from the fetch to the screen, with a virtual scheduler as the clock.
 * The fake service answers whatever the test put in notice, or fails to connect when offline. The
 * controller keeps a copy of the notice and the id of a dismissed one in the store, which outlives
 * the container, so a restart is a new container over the same store. A fetch needs a step of the
 * scheduler to finish; a read before that step shows the cached copy at most.
 */
#include "features/preferences/service_notice.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "tests/features/preferences/preferences_fixture.h"

#include <gtest/gtest.h>

namespace quellory {
namespace {

using namespace testing;
using namespace std::chrono_literals;

const QString kNoticePath = QString::fromLatin1(kServiceNoticePath);

class ServiceNoticeTest : public ::testing::Test, protected PreferencesFixture {
protected:
    // What the service answers: {"notice": notice}; `offline` makes the GET fail to connect.
    Json notice = nullptr;
    bool offline = false;

    void SetUp() override
    {
        transport->setHandler([this](const RequestOptions &request) {
            if (request.path != kNoticePath)
                return FakeTransport::Answer::empty(404);
            if (offline)
                return FakeTransport::Answer::fail(HttpErrorKind::connectionError);
            return FakeTransport::Answer::json(Json{{"notice", notice}});
        });
        signIn(QStringLiteral("U"));
    }

    // Without fromNow the notice gets no ends_at and so has no end. The id is what a dismissal is
    // remembered by.
    Json noticeEnding(std::optional<Duration> fromNow, const char *id = "n1")
    {
        Json made{{"id", id}, {"message", "Maintenance tonight"}, {"published_at", "2026-01-01T00:00:00Z"}};
        // Counted from the scheduler's clock and not the real one, so advancing the scheduler by
        // the same amount reaches the end.
        if (fromNow)
            made["ends_at"] = DateTime::fromTimePoint(scheduler.now() + *fromNow, true).toIso8601String().toStdString();
        return made;
    }
    std::optional<ServiceNotice> visible() { return container->read(serviceNoticeControllerProvider); }
    ServiceNoticeController &controller() { return container->notifier(serviceNoticeControllerProvider); }
    std::size_t gets() const { return transport->requestCount(HttpMethod::get, kNoticePath); }
    void step() { scheduler.advance(1ms); }
    // The task is dropped on purpose; the step after it is what lets the refresh run.
    void refresh()
    {
        (void)controller().refreshOnce();
        step();
    }
    // A new start of the application over the same store.
    void restart()
    {
        // Whatever the new container knows before its first fetch comes from the store.
        container = makeContainer({});
        signIn(QStringLiteral("U"));
    }
};

TEST_F(ServiceNoticeTest, ANoticeShowsUntilItsEndTimeAndHidesWithoutAnotherRequest)
{
    notice = noticeEnding(10min);
    (void)visible();
    step();
    ASSERT_TRUE(visible());
    EXPECT_EQ(visible()->message, QStringLiteral("Maintenance tonight"));
    EXPECT_EQ(gets(), 1u);
    // The notice ends at 10 min and the step above took 1 ms. This brings the clock to 9 min and 1
    // ms, still before the end; the next minute brings it 1 ms past it.
    scheduler.advance(9min);
    EXPECT_TRUE(visible());
    scheduler.advance(1min);
    EXPECT_FALSE(visible());
    // Still the first request alone, so it was the clock that hid the notice and not a new answer.
    EXPECT_EQ(gets(), 1u);

    // Its end has passed: the cached copy never shows again, even offline.
    offline = true;
    restart();
    // Before the step, when a cached copy that had not ended would already show.
    EXPECT_FALSE(visible());
    step();
    EXPECT_FALSE(visible());
    EXPECT_TRUE(log.contains(QStringLiteral("[ServiceNotice] fetch failed, keeping cached copy: ")));
}

TEST_F(ServiceNoticeTest, ADismissalSurvivesAnOfflineRestartAndIsForgottenWhenTheServiceStopsPublishing)
{
    notice = noticeEnding(std::nullopt);
    (void)visible();
    step();
    ASSERT_TRUE(visible());
    runToEnd(controller().dismiss());
    EXPECT_FALSE(visible());
    EXPECT_EQ(store->getString(QString::fromLatin1(kServiceNoticeDismissedKey)), QStringLiteral("n1"));

    offline = true;
    // The cached notice has no end, so only the stored id n1 can keep it hidden here.
    restart();
    step();
    EXPECT_FALSE(visible());

    // A new notice shows; no notice clears both keys, so the old one would show again.
    offline = false;
    notice = noticeEnding(std::nullopt, "n2");
    refresh();
    // The dismissal was for n1, so it does not hide n2.
    EXPECT_EQ(visible().value().id, QStringLiteral("n2"));
    notice = nullptr;
    refresh();
    EXPECT_FALSE(visible());
    EXPECT_FALSE(store->contains(QString::fromLatin1(kServiceNoticeCacheKey)));
    EXPECT_FALSE(store->contains(QString::fromLatin1(kServiceNoticeDismissedKey)));
    notice = noticeEnding(std::nullopt);
    refresh();
    // The same id that was dismissed above shows again, which proves that its dismissal was
    // forgotten.
    EXPECT_EQ(visible().value().id, QStringLiteral("n1"));
}

TEST_F(ServiceNoticeTest, TriggersDuringARefreshJoinItSoTwoForegroundReturnsAskOnce)
{
    (void)visible();
    step();
    // Counted after the first fetch, so that the test measures only what the foreground returns
    // add.
    const std::size_t before = gets();
    // Holding the answer keeps the first return's refresh under way while the second one comes.
    transport->once(HttpMethod::get, kNoticePath, FakeTransport::Answer::json(Json{{"notice", nullptr}}).held());
    auto &lifecycle = container->notifier(appLifecycleStateProvider);
    for (int round = 0; round < 2; ++round) {
        lifecycle.set(AppLifecycleState::paused);
        lifecycle.set(AppLifecycleState::resumed);
    }
    transport->releaseAll();
    step();
    EXPECT_EQ(gets(), before + 1);
}

TEST_F(ServiceNoticeTest, AnUnreadableCacheIsDroppedAndAnAnswerOfTheWrongShapeKeepsTheCopy)
{
    // Valid JSON, but the id is a number where a string is needed. It is stored before the first
    // read, since that is when the cache is loaded.
    runToEnd(store->setValue(QString::fromLatin1(kServiceNoticeCacheKey), QStringLiteral("{\"id\": 3}")));
    offline = true;
    EXPECT_FALSE(visible());
    EXPECT_TRUE(log.contains(QStringLiteral("[ServiceNotice] dropping unreadable cache: ")));
    // The read has already logged the drop; the key is checked after a step, once pending work has
    // run.
    step();
    EXPECT_FALSE(store->contains(QString::fromLatin1(kServiceNoticeCacheKey)));

    offline = false;
    notice = noticeEnding(std::nullopt);
    refresh();
    ASSERT_TRUE(visible());
    // The same wrong type, now from the service. Unlike a null notice, it clears nothing, and n1
    // stays.
    notice = Json{{"id", 5}};
    refresh();
    EXPECT_EQ(visible().value().id, QStringLiteral("n1"));
}

} // namespace
} // namespace quellory
