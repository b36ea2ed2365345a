// Opening a daily note: which day's note is asked for, the page it opens, and a refused fetch
// shown as a failure with nothing opened. The side panel's daily note: its placeholder delay, and
// the note, none or a failure that a retry loads again.

#include "core/store/entity_cache.h"
#include "features/notes/journal/daily_note_panel.h"
#include "features/notes/journal/journal_drafts.h"
#include "features/notes/data/note_repository.h"
#include "features/notes/journal/todays_daily_note.h"
#include "platform/http/fake_transport.h"
#include "platform/http/http_client.h"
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

// The panel asks for today's note without making one. A load shows no placeholder for 149 ms and
// shows it from 150 ms; the answer settles the view. A refused load shows the failure, a retry
// loads again, and a day without a note (404) gets its journal draft.
TEST_F(OpenDailyNoteTest, ThePanelShowsItsPlaceholderFrom150MsAndRetriesARefusedLoad)
{
    const QString path = QStringLiteral("/notes/daily/2026-03-05");
    transport->once(HttpMethod::get, path, FakeTransport::Answer::json(dailyRow("d5", "2026-03-05")).held());
    DailyNotePanelModel panel(container, scheduler, QDate(2026, 3, 5));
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
    ASSERT_FALSE(transport->requests().empty());
    EXPECT_EQ(transport->requests().front().query.value(QStringLiteral("create_if_missing")), QStringLiteral("false"));

    transport->once(HttpMethod::get, path, FakeTransport::Answer::json({{"error", "down"}}, 503));
    panel.retry();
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
    EXPECT_EQ(transport->requests().size(), 3u) << "nothing made on the service";
}

} // namespace
} // namespace quellory::testing
