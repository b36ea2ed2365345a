// What the user does with today's memory: seen once, hidden (this memory or its date) at once with a
// revert when the service refuses, feedback shown at once and put back on a refusal, and a write
// kept in the outbox counting as done.

#include "core/api/api_error.h"
#include "core/items/lookups/item_lookup_seams.h"
#include "features/tasks/public/looking_back_bar.h"
#include "tests/features/tasks/daysections/day_sections_fixtures.h"
#include "tests/support/run_task.h"

#include <gtest/gtest.h>

#include <array>

namespace quellory::testing {
namespace {

// A queued write reaches the caller as an error too, so the code under test has to tell the two
// failures apart by what the error carries.
enum class Answer { ok, refused, queued };

// Meant for the two failing answers; the callers check for ok first, as ok would come out here as
// the refusal.
std::exception_ptr failureFor(Answer answer)
{
    if (answer == Answer::queued)
        return std::make_exception_ptr(ApiError(QString::fromLatin1(ApiError::offlineQueuedCode)));
    ApiError refused(QStringLiteral("Server error"));
    refused.statusCode = 500;
    return std::make_exception_ptr(refused);
}

// The memory service as the actions see it: each call is counted and answered as told.
struct MemoryService {
    // Read at the moment of each call, so a test can change it between two actions on the same
    // container.
    Answer answer = Answer::ok;
    QStringList calls;
    Memory fetched;

    // Logs before it fails, so a refused call is counted as well. The error is rethrown inside the
    // coroutine and therefore reaches whoever awaits the task, not the line that made the call.
    // The text is taken by value so that the coroutine frame owns it.
    QCoro::Task<> write(QString call)
    {
        calls << call;
        if (answer != Answer::ok)
            std::rethrow_exception(failureFor(answer));
        co_return;
    }

    // Like write(), but a success hands back the memory, which the notifier then takes over as the
    // current one.
    QCoro::Task<Memory> feedback(QString call, Memory answered)
    {
        calls << call;
        if (answer != Answer::ok)
            std::rethrow_exception(failureFor(answer));
        co_return answered;
    }

    // What a fetch answers: the memory, none, or a failure.
    enum class Fetch { memory, none, failure } fetchAnswer = Fetch::memory;
    // Raised before the answer is chosen, so failed and empty fetches count as well.
    int fetches = 0;

    // A copy: a co_return of a value of another type moves from it.
    QCoro::Task<std::optional<Memory>> fetch()
    {
        ++fetches;
        if (fetchAnswer == Fetch::failure)
            std::rethrow_exception(failureFor(Answer::refused));
        co_return fetchAnswer == Fetch::memory ? std::optional<Memory>(fetched) : std::nullopt;
    }

    // Everything bound here points back to this service, so it must outlive the container that
    // receives the overrides.
    std::vector<Override> bindings()
    {
        TodayMemoryCalls bound;
        bound.markSeen = [this](QString id) { return write(QStringLiteral("seen ") + id); };
        bound.dismiss = [this](QString id) { return write(QStringLiteral("dismiss ") + id); };
        bound.hideDate = [this](QString day) { return write(QStringLiteral("hide date ") + day); };
        bound.setFeedback = [this](QString id, MemoryFeedbackValue value,
                                   std::optional<MemoryFeedbackReason> reason) {
            // Starts from the fetched memory and changes its headline, so a test can tell the
            // service's copy from the one the notifier changed on its own before the answer came.
            Memory answered = fetched;
            answered.headline = QStringLiteral("as the service keeps it");
            answered.feedback = MemoryFeedback{value, reason};
            // For example, a positive value sent without a reason for m1 is logged as "feedback m1
            // + reason:no".
            return feedback(QStringLiteral("feedback %1 %2 reason:%3")
                                .arg(id)
                                .arg(value == MemoryFeedbackValue::positive ? "+" : "-")
                                .arg(reason ? "yes" : "no"),
                            answered);
        };
        // Answers with the memory as first fetched, which has no feedback.
        bound.clearFeedback = [this](QString id) { return feedback(QStringLiteral("clear ") + id, fetched); };
        return {todayMemoryCallsProvider.overrideWithValue(bound),
                fetchTodayMemoryProvider.overrideWithValue(FetchTodayMemory([this] { return fetch(); }))};
    }
};

// The id and the date reappear in the logged calls: hiding the memory sends "m1", hiding its date
// sends "2024-03-05".
Memory sampleMemory()
{
    Memory memory;
    memory.id = QStringLiteral("m1");
    memory.localDate = QStringLiteral("2024-03-05");
    memory.headline = QStringLiteral("A year ago you planted the garden");
    return memory;
}

class TodayMemoryActionsTest : public ::testing::Test {
protected:
    // Only prepares the answer. Nothing is fetched until start(), so a test can still change the
    // service before the first look.
    TodayMemoryActionsTest() { service.fetched = sampleMemory(); }

    // May be called again for each case of a loop. The subscription goes first, as it belongs to
    // the old container, and the old fixture is released explicitly because assigning a new one
    // would build it before destroying the old. Listening then triggers the first fetch, and the
    // microtasks let it finish before the test goes on.
    void start()
    {
        watch.reset();
        fixture.reset();
        fixture = std::make_unique<DaySectionsFixture>(service.bindings());
        watch = std::make_unique<ProviderSubscription<AsyncValue<std::optional<Memory>>>>(
            fixture->container.listen(todayMemoryProvider, [](const auto &, const auto &) {}));
        fixture->scheduler.runMicrotasks();
    }
    TodayMemoryNotifier &notifier() { return fixture->container.notifier(todayMemoryProvider); }
    // Gives nothing both when there is no memory and when the state has no value, such as after a
    // failed fetch.
    std::optional<Memory> shown() const
    {
        const auto state = fixture->container.read(todayMemoryProvider);
        return state.hasValue() ? state.value() : std::nullopt;
    }

    // Declared first so that it is destroyed last: members go in reverse order, the subscription,
    // then the fixture, then the service its overrides point to.
    MemoryService service;
    std::unique_ptr<DaySectionsFixture> fixture;
    std::unique_ptr<ProviderSubscription<AsyncValue<std::optional<Memory>>>> watch;
};

TEST_F(TodayMemoryActionsTest, AMemoryIsReportedSeenOnceEvenWhenTheReportFailed)
{
    service.answer = Answer::refused;
    start();
    notifier().markSeen();
    // Lets the first report fail completely before the second attempt, so it is the remembered
    // report that stops the second one and not one still under way.
    fixture->scheduler.runMicrotasks();
    notifier().markSeen();
    fixture->scheduler.runMicrotasks();
    EXPECT_EQ(service.calls, QStringList{QStringLiteral("seen m1")});
}

TEST_F(TodayMemoryActionsTest, HidingTakesTheMemoryAwayAtOnceAndOnlyARefusalBringsItBack)
{
    struct Case {
        const char *name;
        bool date;
        Answer answer;
        bool done;
        bool back;
    };
    for (const Case &c : {Case{"hide, done", false, Answer::ok, true, false},
                          Case{"hide, kept in the outbox", false, Answer::queued, true, false},
                          Case{"hide, refused", false, Answer::refused, false, true},
                          Case{"hide date, done", true, Answer::ok, true, false},
                          Case{"hide date, refused", true, Answer::refused, false, true}}) {
        SCOPED_TRACE(c.name);
        // The service is shared by all cases, while start() gives each a fresh container.
        service.calls.clear();
        service.answer = c.answer;
        start();
        ASSERT_TRUE(shown());
        // Only hiding the date returns whether it worked, so the result is compared for those
        // cases alone.
        bool done = true;
        if (c.date)
            done = runToEnd(notifier().hideThisDate());
        else
            runToEnd(notifier().hideMemory());
        EXPECT_EQ(service.calls, QStringList{c.date ? QStringLiteral("hide date 2024-03-05")
                                                    : QStringLiteral("dismiss m1")});
        EXPECT_EQ(shown().has_value(), c.back);
        if (c.date)
            EXPECT_EQ(done, c.done);
        // Hidden, a resume never fetches it again (a reverted hide stays hidden too).
        fixture->scheduler.advance(std::chrono::minutes(30));
        // The service would answer with the same memory again, so a fetch after a successful hide
        // would make it reappear and fail the check below.
        notifier().refreshIfStale(true);
        fixture->scheduler.runMicrotasks();
        EXPECT_EQ(shown().has_value(), c.back);
    }
}

TEST_F(TodayMemoryActionsTest, FeedbackShowsAtOnceAndARefusalPutsTheOldOneBack)
{
    start();
    runToEnd(notifier().setFeedback(MemoryFeedbackValue::positive, MemoryFeedbackReason::dontShowTopic));
    EXPECT_EQ(service.calls.last(), QStringLiteral("feedback m1 + reason:no"))
        << "a positive value drops the reason";
    ASSERT_TRUE(shown() && shown()->feedback);
    EXPECT_EQ(shown()->headline, QStringLiteral("as the service keeps it"))
        << "the service's copy replaces it";

    // Same container as before, so the positive feedback just accepted is the old value that the
    // refusal has to bring back.
    service.answer = Answer::refused;
    runToEnd(notifier().setFeedback(MemoryFeedbackValue::negative, MemoryFeedbackReason::dontShowTopic));
    EXPECT_EQ(service.calls.last(), QStringLiteral("feedback m1 - reason:yes"));
    ASSERT_TRUE(shown()->feedback);
    EXPECT_EQ(shown()->feedback->value, MemoryFeedbackValue::positive) << "put back";

    // The clear also ends in an error here, but one that says the write is kept, so nothing is put
    // back.
    service.answer = Answer::queued;
    runToEnd(notifier().clearFeedback());
    EXPECT_FALSE(shown()->feedback) << "kept in the outbox: the cleared feedback stays";
    // Without feedback a second clear stops before it reaches the service, so the number of calls
    // must not grow.
    const qsizetype calls = service.calls.size();
    runToEnd(notifier().clearFeedback());
    EXPECT_EQ(service.calls.size(), calls) << "nothing to clear";
}

TEST_F(TodayMemoryActionsTest, TheBarCountsTheMemorySeenOnlyWhenMoreThanHalfOfItIsInView)
{
    start();
    LookingBackBarModel bar(fixture->container);
    // Ends exactly on the limit: 0.5 does not count yet, 0.51 does. The microtasks after each
    // value give a wrong report the chance to show up.
    for (const double fraction : {0.0, 0.2, 0.5}) {
        bar.reportVisibleFraction(fraction);
        fixture->scheduler.runMicrotasks();
    }
    EXPECT_TRUE(service.calls.isEmpty()) << "half in view is not seen";
    bar.reportVisibleFraction(0.51);
    // Above the limit a second time, yet the list below has one entry, since a memory is reported
    // once.
    bar.reportVisibleFraction(1.0);
    fixture->scheduler.runMicrotasks();
    EXPECT_EQ(service.calls, QStringList{QStringLiteral("seen m1")});
}

TEST_F(TodayMemoryActionsTest, TheFirstRunFormShowsOncePerInstallation)
{
    // Changed before start(), because the memory is fetched there.
    service.fetched.hero.title = QStringLiteral("  ");
    start();
    {
        LookingBackBarModel bar(fixture->container);
        fixture->scheduler.runMicrotasks();
        // Two queues have to be drained: the scheduler's microtasks and the events posted to Qt's
        // own loop.
        QCoreApplication::processEvents();
        EXPECT_TRUE(bar.firstRun());
        EXPECT_EQ(bar.spokenText(), QStringLiteral("Looking Back: A year ago you planted the garden"))
            << "a blank main title adds nothing";
        // Showing the form does not use it up by itself; this call stores the flag that the next
        // model finds.
        bar.firstRunShown();
        fixture->scheduler.runMicrotasks();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(fixture->device->values().at(QString::fromLatin1(kLookingBackFirstRunKey)), QVariant(true));
    // A new model, the first one being gone with its scope, so the answer has to come from what
    // was stored and not from the model's own state.
    LookingBackBarModel again(fixture->container);
    fixture->scheduler.runMicrotasks();
    QCoreApplication::processEvents();
    EXPECT_FALSE(again.firstRun());
}

// Back in the foreground, the bar looks again for a memory it lacks: never within 10 minutes of the
// last look; with no memory, once more on the same day; after a failure, every time it is stale. A new
// day looks again at once.
TEST_F(TodayMemoryActionsTest, AResumeLooksAgainOnlyWhenTheLastLookIsStale)
{
    using namespace std::chrono_literals;
    const struct {
        MemoryService::Fetch answer;
        // Fetches after resumes 5, 16 and 27 minutes after the first look, then after the new day.
        std::array<int, 4> fetches;
    } cases[] = {
        {MemoryService::Fetch::none, {1, 2, 2, 3}},
        {MemoryService::Fetch::failure, {1, 2, 3, 4}},
        {MemoryService::Fetch::memory, {1, 1, 1, 2}},
    };
    for (const auto &entry : cases) {
        // The service outlives the case, so its counter starts again here; the fetch made by
        // start() is then number 1.
        service.fetches = 0;
        service.fetchAnswer = entry.answer;
        start();
        LookingBackBarModel bar(fixture->container);
        fixture->scheduler.runMicrotasks();
        ASSERT_EQ(service.fetches, 1);
        auto &lifecycle = fixture->container.notifier(appLifecycleStateProvider);
        // Goes through paused and back, as the look is triggered by the change to resumed. Returns
        // the running total, not the fetches of this one resume.
        const auto resumeAfter = [&](Duration away) {
            lifecycle.set(AppLifecycleState::paused);
            fixture->scheduler.advance(away);
            lifecycle.set(AppLifecycleState::resumed);
            fixture->scheduler.runMicrotasks();
            return service.fetches;
        };
        // Braced initializers run from left to right, so the waits add up to 5, 16 and 27 minutes
        // before the day changes. With no memory: 5 is too early (1), 16 uses up the day's second
        // look (2), 27 adds none (2), the new day looks again (3). After a failure, 27 is 11
        // minutes after the last look and does fetch (3), and the new day makes it 4.
        const std::array<int, 4> seen{resumeAfter(5min), resumeAfter(11min), resumeAfter(11min),
                                      (fixture->setDay(QDate(2024, 3, 7)), service.fetches)};
        EXPECT_EQ(seen, entry.fetches) << "answer " << int(entry.answer);
    }
}

} // namespace
} // namespace quellory::testing
