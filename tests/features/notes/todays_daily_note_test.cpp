// Opening a daily note: which day's note is asked for, the page it opens, and a refused fetch
// shown as a failure with nothing opened. The side panel's daily note: its placeholder delay, and
// the note, none or a failure that a retry loads again. Today's note follows the change of day, but
// not under the writer's hands.

#include "core/store/entity_cache.h"
#include "core/time/app_clock.h"
#include "features/notes/public/note_repository.h"
#include "features/notes/journal/daily_note_panel.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/journal/journal_state.h"
#include "features/notes/journal/todays_daily_note.h"
#include "core/items/lists/task_list_providers.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
#include "platform/providers/held_subscription.h"
#include "platform/providers/provider_container.h"
#include "tests/features/tasks/auxiliary/auxiliary_test_support.h"
#include "tests/support/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quellory::testing {
namespace {

class OpenDailyNoteTest : public ::testing::Test {
protected:
    Json dailyRow(const char *id, const char *day)
    {
        return Json{{"id", id},
                    {"title", "Daily"},
                    {"content", ""},
                    {"is_daily_note", true},
                    {"daily_note_date", day},
                    {"created_at", "2026-03-05T08:00:00.000Z"},
                    {"updated_at", "2026-03-05T08:00:00.000Z"},
                    {"version", 1}};
    }

    // Opens the note of `day` on 5 March 2026 and answers what was pushed.
    QStringList open(QDate day)
    {
        QStringList pushed;
        DailyNoteOpening opening;
        opening.go = [&pushed](const QString &location) { pushed << QStringLiteral("go ") + location; };
        opening.push = [&pushed](const QString &location) { pushed << location; };
        opening.showFailure = [this](std::exception_ptr) { ++failures; };
        runToEnd(openDailyNote(container, day, QDate(2026, 3, 5), std::move(opening)));
        return pushed;
    }

    VirtualScheduler scheduler;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<HttpClient> client =
        std::make_shared<HttpClient>(transport, BaseOptions{.baseUrl = "https://service.test"});
    ProviderContainer container{
        scheduler,
        std::vector<Override>{fakeAuthOverride(),
                              noteRepositoryProvider.overrideWithValue(std::make_shared<NoteRepository>(client))}};
    int failures = 0;
};

// The window closes (its container deleted) while the day's note is read and the service then
// fails to answer: the opening ends as a failure without touching the deleted container.
TEST_F(OpenDailyNoteTest, AnAnswerAfterTheContainerIsDeletedOpensNothing)
{
    transport->on(HttpMethod::get, "/notes/daily/2026-03-05",
                  FakeTransport::Answer::fail(HttpErrorKind::connectionError).held());
    auto closing = std::make_unique<ProviderContainer>(
        scheduler, std::vector<Override>{fakeAuthOverride(), noteRepositoryProvider.overrideWithValue(
                                                                 std::make_shared<NoteRepository>(client))});
    QStringList pushed;
    DailyNoteOpening opening;
    opening.go = [&pushed](const QString &location) { pushed << QStringLiteral("go ") + location; };
    opening.push = [&pushed](const QString &location) { pushed << location; };
    opening.showFailure = [this](std::exception_ptr) { ++failures; };
    auto opened = openDailyNote(*closing, QDate(2026, 3, 5), QDate(2026, 3, 5), std::move(opening));
    for (int turn = 0; turn < 100 && transport->heldCount() == 0; ++turn) {
        scheduler.runMicrotasks();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(transport->heldCount(), 1u);
    closing.reset();
    transport->releaseAll();
    runToEnd(std::move(opened));
    EXPECT_TRUE(pushed.isEmpty()) << pushed.join(u',').toStdString();
    EXPECT_EQ(failures, 1);
}

TEST_F(OpenDailyNoteTest, APastDayOpensItsOwnNoteAndTodayOrLaterOpensTodays)
{
    transport->on(HttpMethod::get, "/notes/daily/2026-03-04", FakeTransport::Answer::json(dailyRow("d4", "2026-03-04")));
    transport->on(HttpMethod::get, "/notes/daily/2026-03-05", FakeTransport::Answer::json(dailyRow("d5", "2026-03-05")));
    struct Case {
        QDate day;
        const char *opened;
    };
    for (const Case &c : {Case{QDate(2026, 3, 4), "/notes/d4"}, Case{QDate(2026, 3, 5), "/notes/d5"},
                          Case{QDate(2026, 3, 9), "/notes/d5"}}) {
        EXPECT_EQ(open(c.day), QStringList{QString::fromLatin1(c.opened)}) << c.day.toString(Qt::ISODate).toStdString();
    }
    for (const RequestOptions &request : transport->requests())
        EXPECT_EQ(request.query.value(QStringLiteral("create_if_missing")), QStringLiteral("false"))
            << "opening a day never makes its note";
    EXPECT_EQ(failures, 0);
}

TEST_F(OpenDailyNoteTest, ADayTheServiceHasNoNoteForOpensItsDraft)
{
    transport->on(HttpMethod::get, "/notes/daily/2026-03-05", FakeTransport::Answer::empty(404));
    const QStringList pushed = open(QDate(2026, 3, 5));
    ASSERT_EQ(pushed.size(), 1);
    const QString id = pushed.front().section(QLatin1Char('/'), 2);
    EXPECT_TRUE(container.read(isJournalDraftProvider(id))) << pushed.front().toStdString();
    EXPECT_EQ(open(QDate(2026, 3, 5)), pushed) << "the same draft the next time";
    EXPECT_EQ(failures, 0);
}

TEST_F(OpenDailyNoteTest, ARefusedFetchIsShownAndOpensNothing)
{
    transport->on(HttpMethod::get, "/notes/daily/2026-03-05", FakeTransport::Answer::json({{"error", "down"}}, 503));
    EXPECT_TRUE(open(QDate(2026, 3, 5)).isEmpty());
    EXPECT_EQ(failures, 1);
}

// The panel shows today's daily note as the daily-note state holds it, never making one. A load
// shows no placeholder for 149 ms and shows it from 150 ms; the answer settles the view. A refused
// load shows the failure, a retry loads again, and a day without a note (404) gets its journal draft.
TEST_F(OpenDailyNoteTest, ThePanelShowsItsPlaceholderFrom150MsAndRetriesARefusedLoad)
{
    const AppClock::Override clock(scheduler.clock());
    transport->on(HttpMethod::post, "/notes/daily-rollover", FakeTransport::Answer::json(Json::array()));
    setAuth(container, signedInAs(testUser(QStringLiteral("u1"), QStringLiteral("UTC"))));
    const QString day = container.read(todayAnchorProvider).toString(Qt::ISODate);
    const QString path = QStringLiteral("/notes/daily/") + day;
    const auto dailyReads = [&] {
        int count = 0;
        for (const RequestOptions &request : transport->requests())
            count += request.method == HttpMethod::get && request.path == path ? 1 : 0;
        return count;
    };
    transport->once(HttpMethod::get, path,
                    FakeTransport::Answer::json(dailyRow("d5", day.toUtf8().constData())).held());
    DailyNotePanelModel panel(container, scheduler);
    const auto pump = [&] {
        for (int turn = 0; turn < 20; ++turn) {
            scheduler.runMicrotasks();
            QCoreApplication::processEvents();
        }
    };
    pump();
    EXPECT_EQ(panel.state(), QStringLiteral("loading"));
    scheduler.advance(std::chrono::milliseconds(149));
    EXPECT_FALSE(panel.loadingShown());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(panel.loadingShown());
    ASSERT_TRUE(transport->releaseNext());
    pump();
    EXPECT_EQ(panel.state(), QStringLiteral("note"));
    EXPECT_EQ(panel.noteId(), QStringLiteral("d5"));
    EXPECT_FALSE(panel.loadingShown());
    for (const RequestOptions &request : transport->requests())
        if (request.path == path)
            EXPECT_EQ(request.query.value(QStringLiteral("create_if_missing")), QStringLiteral("false"));

    transport->once(HttpMethod::get, path, FakeTransport::Answer::json({{"error", "down"}}, 503));
    container.invalidate(dailyNoteProvider);
    pump();
    EXPECT_EQ(panel.state(), QStringLiteral("failed"));
    EXPECT_TRUE(panel.noteId().isEmpty());

    // A day the service has no note for yet is written in the day's journal draft.
    transport->once(HttpMethod::get, path, FakeTransport::Answer::empty(404));
    panel.retry();
    pump();
    EXPECT_EQ(panel.state(), QStringLiteral("note"));
    ASSERT_FALSE(panel.noteId().isEmpty());
    EXPECT_TRUE(container.read(isJournalDraftProvider(panel.noteId())));
    EXPECT_EQ(dailyReads(), 3) << "nothing made on the service";
}

// Midnight while the user writes in today's note: the note stays under the writer's hands until a
// minute after the last edit, then the new day's note takes its place; with no recent edit it
// switches at once.
TEST_F(OpenDailyNoteTest, ANewDayWaitsAMinuteAfterTheLastEditOfTheHeldNote)
{
    struct Case {
        const char *what;
        std::optional<std::chrono::seconds> editedBeforeMidnight;
        std::vector<std::chrono::seconds> editsAfter;
        std::chrono::seconds switchesAfter;
    };
    using std::chrono::seconds;
    const Case cases[] = {
        {"no edit", std::nullopt, {}, seconds(0)},
        {"an edit 70 s before", seconds(70), {}, seconds(0)},
        {"an edit 20 s before", seconds(20), {}, seconds(60)},
        {"edits 20 s before and 30 s after", seconds(20), {seconds(30)}, seconds(90)},
    };
    for (const Case &c : cases) {
        // 23:59:00 local time on the virtual clock's first day.
        const QDateTime localStart(QDate(2026, 3, 5), QTime(23, 59));
        VirtualScheduler clockScheduler(TimePoint(std::chrono::milliseconds(localStart.toMSecsSinceEpoch())));
        const AppClock::Override clock(clockScheduler.clock());
        ProviderContainer daily{
            clockScheduler,
            std::vector<Override>{fakeAuthOverride(), noteRepositoryProvider.overrideWithValue(
                                                          std::make_shared<NoteRepository>(client))}};
        transport->on(HttpMethod::post, "/notes/daily-rollover", FakeTransport::Answer::json(Json::array()));
        transport->on(HttpMethod::get, "/notes/daily/2026-03-05",
                      FakeTransport::Answer::json(dailyRow("d5", "2026-03-05")));
        transport->on(HttpMethod::get, "/notes/daily/2026-03-06",
                      FakeTransport::Answer::json(dailyRow("d6", "2026-03-06")));
        setAuth(daily, signedInAs(testUser(QStringLiteral("u1"), QStringLiteral("UTC"))));
        const auto watch =
            holdSubscription(daily.listen(dailyNoteProvider, [](const auto &, const auto &) {}));
        const auto heldId = [&]() -> QString {
            for (int turn = 0; turn < 20; ++turn) {
                clockScheduler.runMicrotasks();
                QCoreApplication::processEvents();
            }
            const auto state = daily.read(dailyNoteProvider);
            const auto *note = state.valueOrNull();
            return note && *note ? (*note)->id : QString();
        };
        ASSERT_EQ(heldId(), QStringLiteral("d5")) << c.what;
        const seconds untilMidnight(60);
        if (c.editedBeforeMidnight) {
            clockScheduler.advance(untilMidnight - *c.editedBeforeMidnight);
            daily.notifier(dailyNoteProvider).applyLocalEdit();
            clockScheduler.advance(*c.editedBeforeMidnight);
        } else {
            clockScheduler.advance(untilMidnight);
        }
        seconds elapsed(0);
        for (const seconds edit : c.editsAfter) {
            clockScheduler.advance(edit - elapsed);
            elapsed = edit;
            EXPECT_EQ(heldId(), QStringLiteral("d5")) << c.what << ": still while writing";
            daily.notifier(dailyNoteProvider).applyLocalEdit();
        }
        if (c.switchesAfter > seconds(0)) {
            clockScheduler.advance(c.switchesAfter - elapsed - seconds(1));
            EXPECT_EQ(heldId(), QStringLiteral("d5")) << c.what << ": a second before the switch";
            clockScheduler.advance(seconds(1));
        }
        EXPECT_EQ(heldId(), QStringLiteral("d6")) << c.what;
    }
}

} // namespace
} // namespace quellory::testing
